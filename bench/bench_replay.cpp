// bench-deps: sniper_frontend engine_nav sniper_scenes sniper_bench_mission
// Recorded play: campaign missions played by the bot with and without its input recorded, the
// recorder's own work in a frame, and the recording replayed headless. The goals: recording
// adds at most 2 % to a frame and at most 1 KB per minute of play, with no allocation once
// warm; a replay runs at least as fast as the bot's own run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMission.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "frontend/InputRecording.h"
#include "frontend/ScenarioRunner.h"
#include "game/player/ControllerManager.h"

namespace {

using Clock = std::chrono::steady_clock;

const nlohmann::json kMission = {
    {"seed", 1},
    {"steps", {{{"do", "autoplay"}, {"timeout", 900}}, {{"do", "snapshot"}, {"name", "end"}}}}};

std::filesystem::path RecordingFile() {
    return std::filesystem::temp_directory_path() / "sniper-bench-replay.rec";
}

// This thread's processor time: other work on a shared machine stretches it far less than the
// wall clock, which a 2 % difference needs.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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

// The campaign's first three missions, the bot playing, in pairs: one run recorded, one not,
// which goes first alternating, so a machine whose load changes slows both alike. The overhead
// is the median of the pairs' ratios of processor time per frame.
const nlohmann::json kThreeMissions = {{"seed", 1},
                                       {"steps",
                                        {{{"do", "autoplay"}, {"timeout", 900}},
                                         {{"do", "autoplay"}, {"timeout", 900}},
                                         {{"do", "autoplay"}, {"timeout", 900}},
                                         {{"do", "snapshot"}, {"name", "end"}}}}};

void BM_RecordingCost(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    WarmUp();
    frontend::ScenarioOptions recorded;
    recorded.record = RecordingFile();
    std::vector<double> ratios;
    double plainWall = 0, recordedWall = 0, frames = 0, simulated = 0;
    for (auto _ : state) {
        double perFrame[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const bool record = (k == 0) == (ratios.size() % 2 == 0);
            const double t0 = ThreadSeconds();
            const frontend::ScenarioOutcome out = frontend::ScenarioRunner::Run(
                kThreeMissions, "bench", record ? recorded : frontend::ScenarioOptions());
            const double wall = ThreadSeconds() - t0;
            if (out.exitCode != 0) {
                state.SkipWithError(out.message.c_str());
                return;
            }
            const double f = out.report["snapshots"][0]["frame"].get<double>();
            perFrame[record ? 1 : 0] = wall / f;
            (record ? recordedWall : plainWall) += wall;
            if (record) {
                frames += f;
                simulated += out.report["snapshots"][0]["unscaledTime"].get<double>();
            }
        }
        ratios.push_back(perFrame[1] / perFrame[0]);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    state.counters["overhead_pct"] = (median - 1.0) * 100.0;
    state.counters["plain_cpu_us_per_frame"] = plainWall * 1e6 / frames;
    state.counters["recorded_cpu_us_per_frame"] = recordedWall * 1e6 / frames;
    // The spread of the pairs: the middle half of them lies within.
    state.counters["pct_q1"] = (ratios[ratios.size() / 4] - 1.0) * 100.0;
    state.counters["pct_q3"] = (ratios[ratios.size() * 3 / 4] - 1.0) * 100.0;
    std::error_code ec;
    const double bytes = static_cast<double>(std::filesystem::file_size(RecordingFile(), ec));
    state.counters["bytes_per_sim_minute"] =
        bytes / (simulated / static_cast<double>(state.iterations()) / 60.0);
}
BENCHMARK(BM_RecordingCost)->Unit(benchmark::kMillisecond)->Iterations(21);

// The recorder's own work in a mission frame, without the game's: the look axes sampled (set
// to a new value every frame, as the bot's aim does), a tap every second, the digest after a
// frame that took input and a checkpoint every 300 frames. Its allocations once warm must be 0.
void BM_RecorderFrame(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    std::string error;
    if (!bench_support::InstallBenchMission(bench_support::StreetWithCrates(60), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    bench_support::StartBenchMission(world);
    std::unique_ptr<frontend::InputRecorder> recorder = frontend::InputRecorder::Open(
        RecordingFile(), {{"seed", 1}, {"frameTime", 1.0 / 60}, {"store", nlohmann::json::array()}},
        error);
    if (!recorder) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frame = [&](int i, uint64_t& allocations, double& seconds) {
        engine::Input::SetAxis("Mouse X", 0.37f * static_cast<float>(i % 97) - 17.3f);
        engine::Input::SetAxis("Mouse Y", 1.0f / static_cast<float>(i + 3));
        bench_support::AllocationWindow window;
        auto t0 = Clock::now();
        if (i % 60 == 0) {
            recorder->Add('D', 20 + i % 10, 640, 170);
            recorder->Add('U', 20 + i % 10, 640, 170);
        }
        recorder->SampleAxes();
        seconds += Seconds(t0);
        allocations += window.count();
        world.Step();
        bench_support::AllocationWindow after;
        t0 = Clock::now();
        recorder->FrameDone();
        seconds += Seconds(t0);
        allocations += after.count();
    };
    uint64_t allocations = 0;
    double seconds = 0;
    int i = 0;
    // Warm: the buffer's first growth, the axes' names, the first checkpoint.
    for (; i < 700; ++i)
        frame(i, allocations, seconds);
    allocations = 0;
    seconds = 0;
    int64_t measured = 0;
    for (auto _ : state) {
        frame(i++, allocations, seconds);
        ++measured;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(measured);
    state.counters["recorder_ns_per_frame"] = seconds * 1e9 / static_cast<double>(measured);
    // Its two readings of the state, each on its own.
    auto t0 = Clock::now();
    uint64_t sink = 0;
    for (int k = 0; k < 1000; ++k)
        sink += frontend::RunFingerprint::FrameDigest();
    state.counters["digest_ns"] = Seconds(t0) * 1e6;
    t0 = Clock::now();
    for (int k = 0; k < 100; ++k)
        sink += frontend::RunFingerprint::StateHash();
    state.counters["checkpoint_ns"] = Seconds(t0) * 1e7;
    benchmark::DoNotOptimize(sink);
    std::string finish;
    recorder->Finish(finish);
}
BENCHMARK(BM_RecorderFrame)->Iterations(6000);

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
