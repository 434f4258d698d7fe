/*
 * Gathers the .json files below a folder, sorts them, then parses each one and runs the matching
 * validators on it. Parse failures, validator findings and exceptions derived from std::exception
 * land in one shared report, so a bad file costs only its own checks. Validators must be
 * registered before the call, since they are looked up file by file.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentValidators.h"
#include "engine/content/JsonReader.h"

namespace engine::content {

namespace fs = std::filesystem;

ContentCheckReport CheckContentFolder(const fs::path& root) {
    ContentCheckReport report;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        report.errors.Add(root.string(), "$", "not a content folder (no such directory)");
        return report;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    // A listing error ends the walk, but the files found before it are still checked.
    if (ec) report.errors.Add(root.string(), "$", "cannot list the folder: " + ec.message());
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        // Counted before parsing, so files that fail to parse are included.
        ++report.files;
        const std::string name = file.string();
        auto doc = ReadJsonFile(file, report.errors, name);
        if (!doc) continue;
        // Patterns are written relative to the root with '/', so the path is brought to that form
        // before matching.
        const std::string relative = file.lexically_relative(root).generic_string();
        const auto validators = ContentValidators::For(relative);
        if (!validators.empty()) ++report.validated;
        for (const auto* entry : validators) {
            JsonReader reader(*doc, report.errors, name);
            // A validator with a bug must not stop the check of the other files.
            try {
                entry->validator(reader);
            } catch (const std::exception& e) {
                report.errors.Add(name, "$",
                                  "validator for \"" + entry->pattern + "\" failed: " + e.what());
            }
        }
    }
    return report;
}

}  // namespace engine::content
