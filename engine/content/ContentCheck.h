#pragma once

#include <filesystem>

#include "engine/content/ContentError.h"

namespace engine::content {

struct ContentCheckReport {
    int files = 0;      // JSON files read
    int validated = 0;  // of which some registered validator checked the contents
    ContentErrors errors;
};

// Reads every *.json below `root`: each must parse, and each is passed to the validators
// registered for its path (ContentValidators). For folders of loose files; the game's own
// content is checked by loading it as the game does. Problems are collected, never thrown, so one
// run reports all of them. Files are visited in path order, so reports compare between runs.
ContentCheckReport CheckContentFolder(const std::filesystem::path& root);

}  // namespace engine::content
