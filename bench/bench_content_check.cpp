// bench-deps: sniper_scenes engine_nav
// `sniper content check` on the shipped content: every file loaded and validated as the game
// loads it, then every scene built (the three maps with their navigation meshes and the checks
// of every mission's points against them). The goal is half a second for the campaign,
// so an author can run it after every edit.
#include <benchmark/benchmark.h>

#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "scenes/ContentValidation.h"

namespace {

void BM_ContentCheck(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        // A fresh program has no meshes yet: each check builds them all.
        engine::NavMeshBuilder::ClearCache_();
        engine::content::ContentErrors errors;
        scenes::CheckGameContent(errors);
        if (errors.ok()) scenes::CheckSceneBuilds(errors);
        if (!errors.ok()) {
            state.SkipWithError(errors.ToString().c_str());
            return;
        }
    }
    state.counters["goal_s"] = 0.5;
}
BENCHMARK(BM_ContentCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
