// `sniper replay FILE [--window] [--until FRAME] [--report OUT.json]`: plays a recording made
// by `sniper play --record` or `sniper auto --record` and checks it ends as recorded.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/WindowPlay.h"
#include "engine/core/Debug.h"
#include "frontend/ScenarioRunner.h"

namespace app {
namespace {

// Registers the replay subcommand and turns its parsed options into one call of the scenario
// runner. Parsing fills a shared options object and the callback only stores a job; the replay
// itself happens when that job is called. The runner's outcome then drives the optional JSON
// report, the printed message and the exit code.
struct ReplayOptions {
    std::string file;
    std::string report;
    // Stays -1 when --until is absent; the option's check admits only 0 and up, so no user can
    // pass it.
    int until = -1;
    bool window = false;
};
// Static because the parser writes into these fields after the registering function has returned.
ReplayOptions g_replay;

int RunReplay(const GlobalOptions& options, const ReplayOptions& replay) {
    engine::Debug::SetMinimumLevel(options.verbose ? engine::LogLevel::Verbose
                                                   : engine::LogLevel::Warning);
    frontend::ScenarioOptions scenario;
    std::unique_ptr<ReplayWindow> window;
    if (replay.window) {
        std::string whyNot;
        window = ReplayWindow::Open(whyNot);
        // Returns before the replay starts, so no report file is written in this case.
        if (!window) {
            std::fprintf(stderr, "sniper: cannot replay in a window: %s\n", whyNot.c_str());
            return 2;
        }
        // The raw pointer holds because `window` lives until after Replay returns.
        scenario.afterFrame = [w = window.get()] { return w->Show(); };
    }
    const frontend::ScenarioOutcome out =
        frontend::ScenarioRunner::Replay(replay.file, replay.until, scenario);
    int code = out.exitCode;
    if (!replay.report.empty()) {
        std::ofstream file(replay.report);
        if (file)
            file << out.report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                 << "\n";
        // Tested anew rather than with an else, so a failed open and a write error the stream has
        // noticed both end here.
        if (!file) {
            std::fprintf(stderr, "sniper: cannot write the report %s\n", replay.report.c_str());
            // Only success is overridden: a replay that ended with 1 still exits 1 when its report
            // cannot be written.
            if (code == 0) code = 2;
        }
    }
    std::fprintf(out.exitCode == 0 ? stdout : stderr, "sniper: %s\n", out.message.c_str());
    // A replay stopped early prints no hash: with frames 100 and recordedFrames 500 the comparison
    // fails.
    if (out.exitCode == 0 && out.report.contains("hash") &&
        out.report["frames"] == out.report["recordedFrames"])
        std::printf("sniper: game hash %s\n", out.report["hash"].get<std::string>().c_str());
    return code;
}

Registrar reg("replay", [](CLI::App& root, const GlobalOptions& options,
                           std::function<int()>& run) {
    CLI::App* cmd = root.add_subcommand(
        "replay", "play a recording (`play --record`, `auto --record`) and check it ends alike");
    cmd->add_option("recording", g_replay.file, "the recording file")
        ->type_name("FILE")
        ->required();
    cmd->add_flag("--window", g_replay.window, "show the replay in a window, at the game's pace");
    cmd->add_option("--until", g_replay.until, "stop after this frame (default: the end)")
        ->type_name("FRAME")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()))
        ->default_str("");
    cmd->add_option("--report", g_replay.report,
                    "write the JSON report (frames, hashes, the first differing frame) here")
        ->type_name("FILE");
    cmd->footer(
        "Exit codes: 0 the replay agrees with the recording, 1 it differs (the message names the "
        "first frame that differs), 2 the recording is refused (not a recording, a newer "
        "version, cut short or damaged) or no window can open.\n"
        "A replay keeps its store and event log in a temporary folder: the player's data is "
        "never read or changed.");
    cmd->callback([&options, &run] { run = [&options] { return RunReplay(options, g_replay); }; });
});

}  // namespace
}  // namespace app
