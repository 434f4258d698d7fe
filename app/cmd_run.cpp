// `sniper run SCENARIO.json [--report OUT.json]`: the scripted QA run (docs/scenarios.md).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Commands.h"
#include "engine/core/Debug.h"
#include "frontend/ScenarioRunner.h"
#include "frontend/window/OffscreenCamera.h"

namespace app {
namespace {

struct RunOptions {
    std::string scenario;
    std::string report;
    std::string record;
};
RunOptions g_run;

int RunScenario(const GlobalOptions& options, const RunOptions& run) {
    engine::Debug::SetMinimumLevel(options.verbose ? engine::LogLevel::Verbose
                                                   : engine::LogLevel::Warning);
    // The run keeps its store and log in --data-dir when one is given, else in a folder of its
    // own; it never touches the player's saved progress.
    frontend::ScenarioOptions scenario(options.dataDir);
    scenario.openCamera = frontend::OffscreenCamera::Open;
    scenario.record = run.record;
    const frontend::ScenarioOutcome out = frontend::ScenarioRunner::RunFile(run.scenario, scenario);
    int code = out.exitCode;
    if (!run.report.empty()) {
        std::error_code ec;
        std::ofstream file;
        if (!std::filesystem::is_directory(run.report, ec)) file.open(run.report);
        // The report quotes what the scenario held; never let one bad byte lose all of it.
        if (file)
            file << out.report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                 << "\n";
        if (!file) {
            std::fprintf(stderr, "sniper: cannot write the report %s%s\n", run.report.c_str(),
                         std::filesystem::is_directory(run.report, ec) ? ": it is a folder" : "");
            if (code == 0) code = 2;
        }
    }
    std::fprintf(out.exitCode == 0 ? stdout : stderr, "sniper: %s\n", out.message.c_str());
    return code;
}

Registrar reg("run", [](CLI::App& root, const GlobalOptions& options, std::function<int()>& run) {
    CLI::App* cmd = root.add_subcommand("run", "play a scripted scenario (QA) and report");
    cmd->add_option("scenario", g_run.scenario, "the scenario file (JSON)")
        ->type_name("FILE")
        ->required();
    cmd->add_option("--report", g_run.report, "write the JSON report (steps, snapshots) here")
        ->type_name("FILE");
    cmd->add_option("--record", g_run.record,
                    "write the run's pointer, look and dialog input to this recording file")
        ->type_name("FILE");
    cmd->footer(
        "Exit codes: 0 every step held, 1 an until or expect step failed, 2 the scenario cannot "
        "be run (or a screenshot step finds neither a display nor Xvfb).");
    cmd->callback([&options, &run] { run = [&options] { return RunScenario(options, g_run); }; });
});

}  // namespace
}  // namespace app
