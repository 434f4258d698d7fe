// bench-deps: sniper_frontend engine_nav
// `sniper auto`'s whole run as a scripted scenario plays it: start-up with the simulated
// services, then the bot through every mission of the shipped campaign. The goals: at least
// 1,000 simulated seconds per wall second, and below 200 MB resident at the peak (ru_maxrss of
// the process).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentFiles.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "frontend/ScenarioRunner.h"

namespace {

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int CampaignLength() {
    engine::content::ContentErrors errors;
    auto missions = engine::content::ReadJsonFile(engine::content::ContentPath("missions.json"),
                                                  errors, "missions.json");
    if (!missions || !missions->contains("campaign")) return 0;
    return static_cast<int>((*missions)["campaign"].size());
}

void BM_AutoCampaign(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    const int missions = CampaignLength();
    if (missions == 0) {
        state.SkipWithError("cannot read the campaign from missions.json");
        return;
    }
    const nlohmann::json autoplay = {{"do", "autoplay"}, {"timeout", 900}};
    nlohmann::json steps = nlohmann::json::array();
    for (int i = 0; i < missions; ++i)
        steps.push_back(autoplay);
    steps.push_back({{"do", "snapshot"}, {"name", "end"}});
    const nlohmann::json scenario = {{"seed", 1}, {"steps", steps}};
    // Cold: the map's navigation mesh is built in the run, as on a first start. Warm: it comes
    // from the cache, as on every later start (`sniper auto` keeps it in the data folder).
    const bool cold = state.range(0) == 0;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        if (cold) engine::NavMeshBuilder::ClearCache_();
        const auto t0 = std::chrono::steady_clock::now();
        const frontend::ScenarioOutcome out = frontend::ScenarioRunner::Run(scenario, "bench");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (out.exitCode != 0) {
            state.SkipWithError(out.message.c_str());
            return;
        }
        simulated += out.report["snapshots"][0]["unscaledTime"].get<double>();
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["missions"] = missions;
    state.counters["peak_rss_mb"] = PeakResidentMB();
}
BENCHMARK(BM_AutoCampaign)
    ->ArgName("warm_navmesh")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
