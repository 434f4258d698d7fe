#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/content/ContentError.h"

namespace engine {

// Which model each thing of the game draws, read from "models/models.json":
//
//   { "files": { "soldier": "models/soldier.gltf", ... },
//     "uses":  { "Enemy": "soldier", "Viper 9": "pistol_viper9", "BuildingLeft": "office" } }
//
// A "uses" key names a thing as the game knows it: a prefab, a shop item by its name, a piece
// of map geometry by its name without the trailing number. Reading the table opens no model
// file, so the headless game pays nothing for it; the front end and the content check load
// the files (engine/model).
class ModelTable {
    // Lookups by string_view without building a string: the renderer asks every frame.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

public:
    // Replaces the table with the file's (content-relative name); false when it had errors.
    // A content folder without the file has no models (every thing draws its shape).
    bool LoadFile(const std::string& file, content::ContentErrors& errors);
    void Clear() {
        files_.clear();
        uses_.clear();
    }

    // The content-relative model file a thing draws, or null when it draws its shape.
    const std::string* FileFor(std::string_view thing) const;
    // The key a map piece or a pooled copy is known by: its name without a trailing number
    // ("BuildingLeft3" is "BuildingLeft").
    static std::string_view ThingOf(std::string_view objectName);
    bool Has(std::string_view thing) const { return FileFor(thing) != nullptr; }

    const Map& files() const { return files_; }
    const Map& uses() const { return uses_; }

    // The table the scene builders and the front end use; GameContent::Load fills it.
    static ModelTable& Default();
    static constexpr const char* kPath = "models/models.json";

private:
    Map files_;  // model name -> file
    Map uses_;   // thing -> file
};

}  // namespace engine
