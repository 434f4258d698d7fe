#pragma once

#include <filesystem>
#include <functional>
#include <memory>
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

// What a screenshot step draws with. The runner knows nothing of OpenGL; a front end that can
// render hands one in.
class ScenarioCamera {
public:
    virtual ~ScenarioCamera() = default;
    // Writes a PNG of what the window would show now, at the screen's size.
    virtual bool Shoot(const std::filesystem::path& file, bool overlay, std::string& error) = 0;
};

struct ScenarioOptions {
    ScenarioOptions(std::filesystem::path folder = {}) : dataFolder(std::move(folder)) {}
    // Where the run keeps its event log; empty: a folder of its own under the system's
    // temporary folder, removed afterwards. The store is always in memory.
    std::filesystem::path dataFolder;
    // Opened at the first screenshot step. Unset, or null with a reason: the scenario cannot be
    // run here (exit 2), since a missing picture must never pass for a taken one.
    std::function<std::unique_ptr<ScenarioCamera>(std::string& error)> openCamera;
    // Records the run's input (the pointer, look and dialog input of its steps and bots) to this
    // file, for `sniper replay`. Pause, resume and network steps are not input and are not
    // kept, so a scenario with them does not replay alike.
    std::filesystem::path record;
    // After every frame (a window shows it); false ends a replay there.
    std::function<bool()> afterFrame;
};

class ScenarioRunner {
public:
    static ScenarioOutcome Run(const nlohmann::json& scenario, const std::string& source,
                               const ScenarioOptions& options = {});
    // Reads the file first: anything that is not a readable JSON object (a folder, bytes that
    // are not UTF-8, a number beyond the double range) is a scenario that cannot be run.
    static ScenarioOutcome RunFile(const std::filesystem::path& file,
                                   const ScenarioOptions& options = {});
    // Plays a recording (see InputRecording.h) from its start, headless on the simulated
    // clock, to its end or to frame `until` (-1: the end). Exit 0 when every digest, every
    // checkpoint and the end agree with the recording, 1 when the replay differs (the message
    // names the first frame it differs at), 2 when the file is refused (not a recording, a
    // newer version, cut short or damaged). Nothing of the player's data folder is read or
    // written.
    static ScenarioOutcome Replay(const std::filesystem::path& file, int until,
                                  const ScenarioOptions& options = {});
    // Text made safe for a JSON report: bytes that are not UTF-8 become "\xNN".
    static std::string Printable(const std::string& text);
};

}  // namespace frontend
