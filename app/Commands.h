#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace app {

// Options every command shares (parsed before the sub-command runs).
struct GlobalOptions {
    std::string dataDir;   // --data-dir; empty: $SNIPER_DATA_DIR, else the XDG data home
    std::string profile;   // --profile FILE; empty: the built-in simulation profile
    unsigned seed = 1;     // --seed
    bool verbose = false;  // --verbose
};

// A sub-command adds itself to the parser and returns the code to run when it is chosen.
// Register one from its own file with a static Registrar:
//   static app::Registrar reg("prefs", [](CLI::App& root, const app::GlobalOptions& g) {...});
using CommandSetup =
    std::function<void(CLI::App& root, const GlobalOptions& options, std::function<int()>& run)>;

struct CommandEntry {
    std::string name;
    CommandSetup setup;
};

std::vector<CommandEntry>& CommandRegistry();

struct Registrar {
    Registrar(std::string name, CommandSetup setup) {
        CommandRegistry().push_back(CommandEntry{std::move(name), std::move(setup)});
    }
};

}  // namespace app
