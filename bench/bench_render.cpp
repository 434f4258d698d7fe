// bench-deps: sniper_scenes sniper_window sniper_bench_mission
// Drawing one frame at 1280x720 with the window renderer: the main menu, and a mission with
// 20 agents on a street, each at the low (argument 0) and high (1) picture quality. Needs a
// display: run under
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/bench_render
// (Mesa's software renderer there). Without one the benchmarks report the reason and skip.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMission.h"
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

// The shipped content, with the street as the only mission when `street` is set.
bool LoadContent(benchmark::State& state, bool street) {
    std::string error;
    if (street) {
        if (bench_support::InstallBenchMission(bench_support::StreetWithCrates(31), error))
            return true;
    } else {
        engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
        engine::PlayerPrefs::UseFreshMemoryStore();
        engine::content::ContentErrors errors;
        if (GameContent::Load(errors)) return true;
        error = errors.ToString();
    }
    state.SkipWithError(error.c_str());
    return false;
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
    state.counters["shadows"] = shots.renderer().shadowsDrawn() ? 1 : 0;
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
    shots->renderer().SetQuality(state.range(0) != 0 ? frontend::GlRenderer::Quality::High
                                                     : frontend::GlRenderer::Quality::Low);
    engine::Screen::SetResolution(kW, kH);
    engine::World world;
    scenes::RegisterScenes();
    engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
    for (int i = 0; i < 120; ++i)
        world.Step();
    MeasureFrames(state, *shots);
}
BENCHMARK(BM_RenderMenuFrame)
    ->ArgName("high")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_RenderMissionFrameWith20Agents(benchmark::State& state) {
    auto shots = OpenRenderer(state);
    if (!shots || !LoadContent(state, true)) return;
    shots->renderer().SetQuality(state.range(0) != 0 ? frontend::GlRenderer::Quality::High
                                                     : frontend::GlRenderer::Quality::Low);
    engine::Screen::SetResolution(kW, kH);
    engine::World world;
    bench_support::StartBenchMission(world);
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
BENCHMARK(BM_RenderMissionFrameWith20Agents)
    ->ArgName("high")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
