// bench-deps: sniper_scenes sniper_window
// Drawing one frame at 1280x720 with the window renderer: the main menu, and a mission with
// 20 agents on a street. Needs a display: run under
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/bench_render
// (Mesa's software renderer there). Without one the benchmarks report the reason and skip.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/window/Offscreen.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace {

constexpr int kW = 1280, kH = 720;

mapfile::Map Street() {
    mapfile::Map map;
    map.file = "bench";
    map.name = "Bench";
    mapfile::Geometry ground;
    ground.name = "Ground";
    ground.layer = "Ground";
    ground.pose.position = engine::Vector3(0, -0.5f, 100);
    ground.size = engine::Vector3(24, 1, 220);
    map.geometry.push_back(ground);
    for (int i = 0; i < 10; ++i) {
        mapfile::Geometry crate;
        crate.name = "Crate" + std::to_string(i);
        crate.pose.position = engine::Vector3(i % 2 ? 4.0f : -4.0f, 0.5f, 20.0f + 16.0f * i);
        crate.size = engine::Vector3(2, 1, 1);
        map.geometry.push_back(crate);
    }
    mapfile::Mission m;
    mapfile::RoutePoint far;
    far.pose.position = engine::Vector3(0, 0, 190);
    far.enemies = 20;
    m.playerRoute = {far};
    m.cameraStart.position = engine::Vector3(1, 1.8f, -2);
    m.cameraRoute = {
        mapfile::CameraSegment::Straight(m.cameraStart.position, engine::Vector3(1, 1.8f, 187))};
    for (int i = 0; i < 20; ++i) {
        mapfile::SpawnPoint s;
        s.pose.position = engine::Vector3(-8.0f + static_cast<float>(i % 5) * 4.0f, 0,
                                          30.0f + 6.0f * static_cast<float>(i / 5));
        s.pose.rotation = engine::Vector3(0, 180, 0);
        s.checkId = 0;
        m.soldiers.points.push_back(s);
    }
    m.soldiers.healthMin = m.soldiers.healthMax = 100;
    map.missions.push_back(m);
    return map;
}

bool LoadContent(benchmark::State& state, bool street) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    engine::PlayerPrefs::UseFreshMemoryStore();
    engine::content::ContentErrors errors;
    if (!GameContent::Load(errors)) {
        state.SkipWithError(errors.ToString().c_str());
        return false;
    }
    if (street) {
        auto content = std::make_unique<GameContent>(*GameContent::Current());
        content->maps[0] = Street();
        auto asset = std::make_shared<MissionDataScriptable>();
        asset->name = "Bench";
        content->missions.campaign = {asset};
        content->missions.repeating = {asset};
        GameContent::Install(std::move(content));
    }
    return true;
}

// Times the draw of the world's current frame, waiting for the GPU (llvmpipe: the CPU) to
// finish it, since the figure that matters is the frame the player sees.
void MeasureFrames(benchmark::State& state, frontend::OffscreenRenderer& shots) {
    std::string error;
    std::vector<uint8_t> pixels;
    // Warm: buffers, the font atlas, the framebuffer.
    if (!shots.Render(kW, kH, pixels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        shots.Draw(kW, kH, error);
        allocations += window.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["meshes"] = shots.renderer().meshesDrawn();
    state.counters["widgets"] = shots.renderer().widgetsDrawn();
}

std::unique_ptr<frontend::OffscreenRenderer> OpenRenderer(benchmark::State& state) {
    std::string error;
    auto shots = frontend::OffscreenRenderer::Open(error);
    if (!shots) state.SkipWithError(("no OpenGL here: " + error).c_str());
    return shots;
}

void BM_RenderMenuFrame(benchmark::State& state) {
    auto shots = OpenRenderer(state);
    if (!shots || !LoadContent(state, false)) return;
    engine::Screen::SetResolution(kW, kH);
    engine::World world;
    scenes::RegisterScenes();
    engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
    for (int i = 0; i < 120; ++i)
        world.Step();
    MeasureFrames(state, *shots);
}
BENCHMARK(BM_RenderMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RenderMissionFrameWith20Agents(benchmark::State& state) {
    auto shots = OpenRenderer(state);
    if (!shots || !LoadContent(state, true)) return;
    engine::Screen::SetResolution(kW, kH);
    engine::World world;
    scenes::RegisterScenes();
    world.BeginBuild(nullptr);
    engine::GameObject::Create("GameDataHandler")->AddComponent<GameDataHandler>();
    auto* missions =
        engine::GameObject::Create("MissionDataManager")->AddComponent<MissionDataManager>();
    missions->AllMissionsSet = GameContent::Current()->missions.campaign;
    missions->AllRepatingMissionsSet = GameContent::Current()->missions.repeating;
    world.EndBuild();
    world.Step();
    missions->ActivateLevel();
    int frames = 0;
    while (!(ControllerManager::instance && ControllerManager::instance->Moving) && frames++ < 2000)
        world.Step();
    for (int i = 0; i < 60; ++i)
        world.Step();
    if (!ControllerManager::instance) {
        state.SkipWithError("the mission did not start");
        return;
    }
    MeasureFrames(state, *shots);
}
BENCHMARK(BM_RenderMissionFrameWith20Agents)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
