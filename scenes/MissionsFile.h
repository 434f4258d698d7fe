#pragma once

#include <string>
#include <vector>

#include "common/MissionDataScriptable.h"
#include "engine/content/ContentError.h"

namespace engine {
class SpriteTable;
namespace content {
class JsonReader;
}
}  // namespace engine

// The mission assets in campaign order and the repeating list (content/missions.json).
struct MissionsFile {
    std::vector<MissionAsset> campaign;
    std::vector<MissionAsset> repeating;

    bool Load(engine::content::ContentErrors& errors,
              const std::string& relative = "missions.json");
    // Picture names are resolved in `sprites` (null: the default sprite table).
    void Read(const engine::content::JsonReader& root,
              const engine::SpriteTable* sprites = nullptr);
};
