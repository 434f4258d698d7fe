#include "engine/content/ContentFiles.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine::content {

namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}
}  // namespace

void SetContentRootOverride(std::optional<std::filesystem::path> root) {
    Override() = std::move(root);
}

std::filesystem::path ContentRoot() {
    if (Override()) return *Override();
    if (const char* env = std::getenv("SNIPER_CONTENT_DIR"); env != nullptr && *env != '\0')
        return std::filesystem::path(env);
    std::error_code ec;
    // Installed layout first, then walk up from the build folder to the source tree.
    for (auto dir = ExecutableDir(); !dir.empty(); dir = dir.parent_path()) {
        auto candidate = dir / "content";
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        if (dir == dir.parent_path()) break;
    }
#ifdef SNIPER_SOURCE_CONTENT_DIR
    return std::filesystem::path(SNIPER_SOURCE_CONTENT_DIR);
#else
    return ExecutableDir() / "content";
#endif
}

std::filesystem::path ContentPath(const std::string& relative) {
    std::filesystem::path rel(relative);
    // Content names come from content files; keep them inside the content folder.
    for (const auto& part : rel)
        if (part == "..") return {};
    if (rel.is_absolute()) return {};
    return ContentRoot() / rel;
}

std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& displayName,
                                        ContentErrors& errors) {
    try {
        return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries line and column.
        errors.Add(displayName, "$", std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, ContentErrors& errors,
                                           const std::string& displayName) {
    const std::string name = displayName.empty() ? file.string() : displayName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.Add(name, "$", "cannot open file " + file.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), name, errors);
}

}  // namespace engine::content
