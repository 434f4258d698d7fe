#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace app {

// Options every command shares; given before or after the sub-command, all parsed before it
// runs.
struct GlobalOptions {
    std::string dataDir;           // --data-dir; empty: $SNIPER_DATA_DIR, else the XDG data home
    std::string profile;           // --profile FILE; empty: the built-in simulation profile
    unsigned seed = 1;             // --seed
    double fps = 60.0;             // simulated frames per second of headless runs (`auto --fps`)
    bool verbose = false;          // --verbose
    std::string quality = "high";  // --quality low|high: the window's and screenshots' look
};

// A sub-command adds itself to the parser; when it is chosen on the command line, its callback
// sets `run` to the code that does the work and returns the exit code. Register one from its
// own file with a static Registrar:
//   static app::Registrar reg("hello", [](CLI::App& root, const app::GlobalOptions& options,
//                                         std::function<int()>& run) {
//       root.add_subcommand("hello", "say hello")->callback([&options, &run] {
//           run = [&options] { return std::printf("seed %u\n", options.seed) < 0; };
//       });
//   });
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
