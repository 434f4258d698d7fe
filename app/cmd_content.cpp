// `sniper content check`: validates every authored file of the content folder.
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Commands.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentValidators.h"
#include "engine/platform/SimulationProfile.h"
#include "scenes/ContentValidation.h"
#include "services/ServicesContent.h"

namespace {

// Every module that owns a kind of content registers its validator here.
void RegisterContentValidators() {
    engine::content::ContentValidators::Clear();
    engine::RegisterSimulationProfileValidator();
    NorvaneMediation::RegisterServicesContentValidator();
    scenes::RegisterContentValidators();
}

int Check(const app::GlobalOptions& options, const std::string& dir) {
    RegisterContentValidators();
    const auto root = dir.empty() ? engine::content::ContentRoot() : std::filesystem::path(dir);
    auto report = engine::content::CheckContentFolder(root);
    // A --profile outside the content folder is checked too: it is content of this run.
    if (!options.profile.empty()) {
        ++report.files;
        if (engine::SimulationProfile::Load(options.profile, report.errors)) ++report.validated;
    }
    // References between files mean something only once every file reads well on its own,
    // and only for the game's own content folder.
    if (report.errors.ok() && dir.empty()) scenes::CheckContentReferences(report.errors);
    for (const auto& e : report.errors.all())
        std::printf("%s\n", e.message().c_str());
    std::printf("%s: %d files checked (%d by a validator), %zu error%s\n", root.c_str(),
                report.files, report.validated, report.errors.size(),
                report.errors.size() == 1 ? "" : "s");
    return report.errors.ok() ? 0 : 1;
}

app::Registrar reg("content", [](CLI::App& root, const app::GlobalOptions& options,
                                 std::function<int()>& run) {
    auto* content = root.add_subcommand("content", "authored data tools");
    content->require_subcommand(1);
    auto* check = content->add_subcommand(
        "check", "validate every content file; exits non-zero on any error");
    auto dir = std::make_shared<std::string>();
    check->add_option("--dir", *dir,
                      "content folder to check (default: the game's content folder)");
    check->callback(
        [&options, &run, dir] { run = [&options, dir] { return Check(options, *dir); }; });
});

}  // namespace
