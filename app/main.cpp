// The `sniper` command: plays the game (window when a display exists, headless bot otherwise)
// and hosts the tools (content check, store maintenance, scripted runs).
#include <cstdio>
#include <functional>

#include <CLI/CLI.hpp>

#include "app/Commands.h"

namespace app {
std::vector<CommandEntry>& CommandRegistry() {
    static std::vector<CommandEntry> registry;
    return registry;
}

// Set by the play command once the game's scenes exist; until then `sniper` says so.
std::function<int(const GlobalOptions&)>& DefaultPlay() {
    static std::function<int(const GlobalOptions&)> play;
    return play;
}
}  // namespace app

int main(int argc, char** argv) {
    CLI::App root{"sniper: a single-player 3D sniper game"};
    app::GlobalOptions options;
    root.add_option("--data-dir", options.dataDir, "folder of the saved progress and event log");
    root.add_option("--profile", options.profile, "simulation profile (JSON) for device and SDKs");
    root.add_option("--seed", options.seed, "seed of the game's random numbers");
    root.add_flag("--verbose", options.verbose, "log state changes");
    root.require_subcommand(0, 1);

    std::function<int()> run;
    for (auto& entry : app::CommandRegistry())
        entry.setup(root, options, run);

    try {
        root.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return root.exit(e);
    }
    if (run) return run();
    if (auto& play = app::DefaultPlay()) return play(options);
    std::puts(
        "sniper: the game's scenes are not built yet, so there is nothing to play.\n"
        "Today the engine layer is in place; `make test` runs its tests and `make bench` its\n"
        "benchmarks. Run `sniper --help` for the available tools.");
    return 0;
}
