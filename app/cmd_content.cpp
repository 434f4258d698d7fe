// `sniper content check`: validates the content folder the way the game loads it.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "engine/content/ContentFiles.h"
#include "engine/platform/SimulationProfile.h"
#include "scenes/ContentValidation.h"

namespace {

// The check loads the folder exactly as the game does when it starts (every file it reads, the
// references between them, the interface layouts), so a folder passes only if the game would
// run it.
int Check(const app::GlobalOptions& options, const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) {
        if (!std::filesystem::is_directory(dir, ec)) {
            std::printf("%s: $: not a content folder (no such directory)\n", dir.c_str());
            return 1;
        }
        engine::content::SetContentRootOverride(std::filesystem::path(dir));
    }
    const auto root = engine::content::ContentRoot();
    engine::content::ContentErrors errors;
    scenes::CheckContent(errors);
    // A --profile is content of this run too; the game refuses to start on its errors.
    engine::LoadSimulationProfile(options.profile, errors);
    for (const auto& e : errors.all())
        std::printf("%s\n", e.message().c_str());
    std::printf("%s: %zu error%s\n", root.c_str(), errors.size(), errors.size() == 1 ? "" : "s");
    return errors.ok() ? 0 : 1;
}

app::Registrar reg("content", [](CLI::App& root, const app::GlobalOptions& options,
                                 std::function<int()>& run) {
    auto* content = root.add_subcommand("content", "authored data tools");
    content->require_subcommand(1);
    auto* check = content->add_subcommand(
        "check", "validate every content file; exits non-zero on any error");
    auto dir = std::make_shared<std::string>();
    check->add_option("--dir", *dir, "content folder to check (default: the game's content folder)")
        ->type_name("DIR");
    check->callback(
        [&options, &run, dir] { run = [&options, dir] { return Check(options, *dir); }; });
});

}  // namespace
