#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"

namespace engine::content {

// The content folder: $SNIPER_CONTENT_DIR when set, else the first `share/sniper/content/` or
// `content/` in the executable's folder or one above it (an installed prefix, or the source
// tree above a build folder), else the source tree's `content/`.
std::filesystem::path ContentRoot();
void SetContentRootOverride(std::optional<std::filesystem::path> root);

// A path inside the content folder; `relative` must not climb out of it.
std::filesystem::path ContentPath(const std::string& relative);

// Deeper nesting than any authored file needs; documents past it are refused.
inline constexpr size_t kMaxJsonDepth = 64;

// Parses a JSON file. A missing file or a syntax error is recorded (with line and column) and
// gives nothing; `displayName` is how the file is named in errors (defaults to the path).
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, ContentErrors& errors,
                                           const std::string& displayName = "");
std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& displayName,
                                        ContentErrors& errors);

}  // namespace engine::content
