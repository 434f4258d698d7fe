#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Sprites by name, read from a content file such as "ui/sprites.json":
//
//   { "sprites": [ { "name": "coin", "size": [64, 64], "file": "ui/images/coin.png",
//                    "border": [0, 0, 0, 0], "pixelsPerUnit": 100 } ] }
//
// "file" is optional and content-relative; when the file does not exist the sprite is a
// placeholder (not an error: pictures are added late). Names must be unique.
class SpriteTable {
public:
    // Adds the sprites of a file (content-relative name); false when it had errors.
    bool LoadFile(const std::string& file, content::ContentErrors& errors);
    bool LoadJson(const nlohmann::json& json, const std::string& displayName,
                  content::ContentErrors& errors);
    void Add(Sprite sprite);
    void Clear() {
        sprites_.clear();
        ++version_;
    }
    // Changes whenever the set of sprites does: a layout checked against one version of the
    // table need not be checked again while it holds.
    uint64_t version() const { return version_; }

    // None when the name is unknown.
    Sprite Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return static_cast<bool>(Find(name)); }
    size_t size() const { return sprites_.size(); }
    const std::unordered_map<std::string, Sprite>& all() const { return sprites_; }

    // The table widget files resolve sprite names in. The first use reads "ui/sprites.json"
    // from the content folder when it exists (errors are logged).
    static SpriteTable& Default();

    // Checks a sprite-table document without building it.
    // The content check's demand on top of the loader's: every sprite names a picture file
    // that is there (the game itself draws a placeholder for a missing one).
    static void CheckPictures(const std::string& file, content::ContentErrors& errors);
    static void Validate(const nlohmann::json& json, const std::string& file,
                         content::ContentErrors& errors);

private:
    std::unordered_map<std::string, Sprite> sprites_;
    uint64_t version_ = 0;
};

}  // namespace engine
