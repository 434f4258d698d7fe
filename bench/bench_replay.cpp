// bench-deps: sniper_frontend engine_nav
// Recorded play: a campaign mission played by the bot with and without its input recorded,
// and the recording replayed headless. The goals: recording adds at most 2 % to a frame and
// at most 1 KB per minute of play; a replay runs at least as fast as the bot's own run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "frontend/ScenarioRunner.h"

namespace {

using Clock = std::chrono::steady_clock;

const nlohmann::json kMission = {
    {"seed", 1},
    {"steps", {{{"do", "autoplay"}, {"timeout", 900}}, {{"do", "snapshot"}, {"name", "end"}}}}};

std::filesystem::path RecordingFile() {
    return std::filesystem::temp_directory_path() / "sniper-bench-replay.rec";
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The first run of a process builds the map's navigation mesh and reads the content: not what
// is measured.
void WarmUp() {
    static bool warm = false;
    if (warm) return;
    warm = true;
    frontend::ScenarioRunner::Run(kMission, "bench");
}

// Arg 0: the bot plays; arg 1: the same with its input recorded.
void BM_BotMission(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    WarmUp();
    frontend::ScenarioOptions options;
    if (state.range(0) == 1) options.record = RecordingFile();
    double frames = 0, wall = 0, simulated = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const frontend::ScenarioOutcome out =
            frontend::ScenarioRunner::Run(kMission, "bench", options);
        wall += Seconds(t0);
        if (out.exitCode != 0) {
            state.SkipWithError(out.message.c_str());
            return;
        }
        frames += out.report["snapshots"][0]["frame"].get<double>();
        simulated += out.report["snapshots"][0]["unscaledTime"].get<double>();
    }
    state.counters["us_per_frame"] = frames > 0 ? wall * 1e6 / frames : 0;
    if (state.range(0) == 1) {
        std::error_code ec;
        const double bytes = static_cast<double>(std::filesystem::file_size(RecordingFile(), ec));
        state.counters["recording_bytes"] = bytes;
        state.counters["bytes_per_sim_minute"] =
            simulated > 0 ? bytes / (simulated / static_cast<double>(state.iterations()) / 60.0)
                          : 0;
    }
}
BENCHMARK(BM_BotMission)
    ->ArgName("record")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The recording of the mission above, replayed: no bot reads the screen, so it should be faster.
void BM_ReplayMission(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    WarmUp();
    frontend::ScenarioOptions record;
    record.record = RecordingFile();
    if (frontend::ScenarioRunner::Run(kMission, "bench", record).exitCode != 0) {
        state.SkipWithError("the mission did not play");
        return;
    }
    double frames = 0, wall = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const frontend::ScenarioOutcome out = frontend::ScenarioRunner::Replay(RecordingFile(), -1);
        wall += Seconds(t0);
        if (out.exitCode != 0) {
            state.SkipWithError(out.message.c_str());
            return;
        }
        frames += out.report["frames"].get<double>();
    }
    state.counters["us_per_frame"] = frames > 0 ? wall * 1e6 / frames : 0;
}
BENCHMARK(BM_ReplayMission)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
