// The `sniper` command: plays the game (window when a display exists, headless bot otherwise)
// and hosts the tools (content check, store maintenance, scripted runs).
#include <cstdio>
#include <functional>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "frontend/window/GlRenderer.h"
#include "frontend/window/WindowFrontEnd.h"

namespace app {
std::vector<CommandEntry>& CommandRegistry() {
    static std::vector<CommandEntry> registry;
    return registry;
}

// Set by the play command: what a bare `sniper` runs.
std::function<int(const GlobalOptions&)>& DefaultPlay() {
    static std::function<int(const GlobalOptions&)> play;
    return play;
}
}  // namespace app

int main(int argc, char** argv) {
    CLI::App root{"sniper: a single-player 3D sniper game"};
    app::GlobalOptions options;
    // Every option shows its default in --help.
    root.option_defaults()->always_capture_default();
    root.formatter(std::make_shared<app::HelpFormatter>(&root));
    root.add_option("--data-dir", options.dataDir,
                    "folder of the saved progress and event log (default: $SNIPER_DATA_DIR, "
                    "else $XDG_DATA_HOME/sniper, else ~/.local/share/sniper)")
        ->type_name("DIR");
    root.add_option("--profile", options.profile,
                    "simulation profile (JSON) for device and SDKs (default: the built-in one)")
        ->type_name("FILE");
    root.add_option("--seed", options.seed, "seed of the game's random numbers")
        ->type_name("N")
        ->check(app::WholeNumber(0, 4294967295LL));
    root.add_flag("--verbose", options.verbose, "log state changes");
    CLI::Option* quality =
        root.add_option("--quality", options.quality,
                        "picture quality of the window and screenshots: high (sun shadows, "
                        "multisampling) or low, for a weak machine; for this run only, over the "
                        "settings screen's choice")
            ->type_name("high|low")
            ->check(app::OneOf({"high", "low"}));
    // Sub-commands hand the options they do not know (the ones above) back to this level.
    root.fallthrough();
    root.require_subcommand(0, 1);

    std::function<int()> run;
    for (auto& entry : app::CommandRegistry())
        entry.setup(root, options, run);

    try {
        root.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app::ReportParseError(root, e);
    }
    frontend::GlRenderer::defaultQuality = options.quality == "low"
                                               ? frontend::GlRenderer::Quality::Low
                                               : frontend::GlRenderer::Quality::High;
    frontend::WindowFrontEnd::qualityFromCommandLine = quality->count() > 0;
    if (run) return run();
    return app::DefaultPlay()(options);
}
