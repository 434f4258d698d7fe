#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace frontend {

// The scripted QA run: a scenario (JSON, see docs/scenarios.md) seeds the store, remote values,
// the simulation profile, the random seed and the frame time, then runs its steps against the
// real game, headless on the simulated clock. The report holds every step's outcome and the
// snapshots taken.
struct ScenarioOutcome {
    // 0 every step held; 1 an `until` or `expect` failed; 2 the scenario cannot be run.
    int exitCode = 0;
    std::string message;  // why it failed, naming the step, what was expected and what was seen
    nlohmann::json report;
};

class ScenarioRunner {
public:
    // Runs in `dataFolder` (its store and event log start fresh there); empty: a folder of its
    // own under the system's temporary folder, removed afterwards.
    static ScenarioOutcome Run(const nlohmann::json& scenario, const std::string& source,
                               const std::filesystem::path& dataFolder = {});
    static ScenarioOutcome RunFile(const std::filesystem::path& file,
                                   const std::filesystem::path& dataFolder = {});
};

}  // namespace frontend
