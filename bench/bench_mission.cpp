// bench-deps: sniper_scenes sniper_bench_mission
// One frame of a mission: the player walking the route on the navigation mesh with 20 spawned
// agents, the session controller, the camera rig and the whole in-mission interface.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMission.h"
#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace {

void BM_MissionFrameWalkingWith20Agents(benchmark::State& state) {
    std::string error;
    if (!bench_support::InstallBenchMission(bench_support::StreetWithCrates(60), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    bench_support::StartBenchMission(world);
    int frames = 0;
    while (!(ControllerManager::instance && ControllerManager::instance->Moving) && frames++ < 2000)
        world.Step();
    for (int i = 0; i < 60; ++i)
        world.Step();  // warm: pools, caches, first path corners
    if (!ControllerManager::instance || !ControllerManager::instance->Moving) {
        state.SkipWithError("the player is not walking");
        return;
    }

    uint64_t allocations = 0;
    uint64_t measured = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        world.Step();
        allocations += window.count();
        ++measured;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(measured);
    state.counters["still_walking"] = ControllerManager::instance->Moving ? 1 : 0;
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
// A fixed number of frames, all inside the walk (about 1,100 frames long).
BENCHMARK(BM_MissionFrameWalkingWith20Agents)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
