// bench-deps: sniper_scenes sniper_window sniper_bench_mission
// Drawing one frame at 1280x720 with the window renderer: the main menu, and a mission with
// 20 agents on a street seen from its firing position (the program fails when they are not all
// in the frame), each at the low (argument 0) and high (1) picture quality. Needs a
// display: run under
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/bench_render
// (Mesa's software renderer there). Without one the benchmarks report the reason and skip.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/window/Offscreen.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kAgents = 20;

// A scene that is not what the benchmark claims to measure fails the program, not only the
// one benchmark, so `make bench` cannot pass over it.
bool g_failed = false;
void Fail(benchmark::State& state, const std::string& why) {
    g_failed = true;
    state.SkipWithError(why.c_str());
}

// The shipped content, with the street as the only mission when `street` is set.
bool LoadContent(benchmark::State& state, bool street) {
    std::string error;
    if (street) {
        if (bench_support::InstallBenchMission(bench_support::StreetFight(), error)) return true;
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
// `minMeshes` is what the frame must draw at least (the agents' meshes); a frame with fewer
// fails the program. With BENCH_RENDER_PICTURES set to a folder, each benchmark's frame is also
// written there as a PNG, to look at what was measured.
void MeasureFrames(benchmark::State& state, frontend::OffscreenRenderer& shots, const char* scene,
                   int minMeshes = 0) {
    std::string error;
    std::vector<uint8_t> pixels;
    // Warm: buffers, the font atlas, the framebuffer.
    if (!shots.Render(kW, kH, pixels, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (const char* folder = std::getenv("BENCH_RENDER_PICTURES")) {
        const std::string file =
            std::string(folder) + "/" + scene + (state.range(0) != 0 ? "-high" : "-low") + ".png";
        if (!frontend::WritePng(file, kW, kH, pixels, error))
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    }
    if (shots.renderer().meshesDrawn() < minMeshes) {
        Fail(state, "the agents have " + std::to_string(minMeshes) +
                        " meshes in view but the frame drew " +
                        std::to_string(shots.renderer().meshesDrawn()) + " in all");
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
    MeasureFrames(state, *shots, "menu");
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
    if (!bench_support::StepUntilAtFiringPosition(world, 4000)) {
        Fail(state, "the player never reached the firing position");
        return;
    }
    for (int i = 0; i < 60; ++i)
        world.Step();
    // The figure is only worth having for the fight it is named for: every soldier alive in
    // the player's view and drawn, not an empty street.
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        Fail(state, "the mission has no main camera");
        return;
    }
    const bench_support::AgentsInView seen = bench_support::CountAgentsInView(world, *camera);
    if (seen.alive != kAgents || seen.inView != kAgents) {
        Fail(state, std::to_string(seen.alive) + " agents alive and " +
                        std::to_string(seen.inView) + " in view, not " + std::to_string(kAgents));
        return;
    }
    MeasureFrames(state, *shots, "mission", seen.renderers);
    state.counters["agents"] = seen.inView;
}
BENCHMARK(BM_RenderMissionFrameWith20Agents)
    ->ArgName("high")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
