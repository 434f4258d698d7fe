#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonReader.h"

namespace engine::content {

// Checks one parsed content file, recording problems through the reader (which names the file
// and the JSON path).
using ContentValidator = std::function<void(const JsonReader& root)>;

// Per-file validators of loose content files, matched by path. `sniper content check` does not
// use them: it loads the folder exactly as the game does, so that the
// check and the game cannot disagree. A module registers its validator from a function called
// explicitly (no static initialisers: a library's unused object files would silently drop out
// of the link).
class ContentValidators {
public:
    struct Entry {
        std::string pattern;  // relative to the content folder, '/' separated
        ContentValidator validator;
    };

    // `pattern` is a glob ("maps/*.json", "ui/**.json": '*' stays within a folder, '**' does
    // not, '?' is one character) or, without wildcards, a prefix ("missions/").
    static void Register(std::string pattern, ContentValidator validator);
    static bool Matches(std::string_view pattern, std::string_view relativePath);
    // Every validator whose pattern matches, in registration order.
    static std::vector<const Entry*> For(std::string_view relativePath);
    static size_t size();
    static void Clear();
};

}  // namespace engine::content
