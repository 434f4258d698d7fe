// `sniper run SCENARIO.json [--report OUT.json]`: the scripted QA run (docs/scenarios.md).
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "app/Commands.h"
#include "engine/core/Debug.h"
#include "frontend/ScenarioRunner.h"

namespace app {
namespace {

struct RunOptions {
    std::string scenario;
    std::string report;
};
RunOptions g_run;

int RunScenario(const GlobalOptions& options, const RunOptions& run) {
    engine::Debug::SetMinimumLevel(options.verbose ? engine::LogLevel::Verbose
                                                   : engine::LogLevel::Warning);
    // The run keeps its store and log in --data-dir when one is given, else in a folder of its
    // own; it never touches the player's saved progress.
    const frontend::ScenarioOutcome out =
        frontend::ScenarioRunner::RunFile(run.scenario, options.dataDir);
    if (!run.report.empty()) {
        std::ofstream file(run.report);
        file << out.report.dump(2) << "\n";
        if (!file) {
            std::fprintf(stderr, "sniper: cannot write the report %s\n", run.report.c_str());
            return out.exitCode == 0 ? 2 : out.exitCode;
        }
    }
    std::fprintf(out.exitCode == 0 ? stdout : stderr, "sniper: %s\n", out.message.c_str());
    return out.exitCode;
}

Registrar reg("run", [](CLI::App& root, const GlobalOptions& options, std::function<int()>& run) {
    CLI::App* cmd = root.add_subcommand("run", "play a scripted scenario (QA) and report");
    cmd->add_option("scenario", g_run.scenario, "the scenario file (JSON)")
        ->type_name("FILE")
        ->required();
    cmd->add_option("--report", g_run.report, "write the JSON report (steps, snapshots) here")
        ->type_name("FILE");
    cmd->footer(
        "Exit codes: 0 every step held, 1 an until or expect step failed, 2 the scenario cannot "
        "be run.");
    cmd->callback([&options, &run] { run = [&options] { return RunScenario(options, g_run); }; });
});

}  // namespace
}  // namespace app
