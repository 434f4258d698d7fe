#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "meta/ChestAndKeyScriptable.h"

class ItemCatalogue;
namespace engine::content {
class JsonReader;
}

// The chest room's authored values (content/rewards/chest_and_key.json): the reward tables, the
// multiplier steps with the extra keys a video gives at each step, and the flight times.
struct ChestAndKeyFile {
    static inline const char* kPath = "rewards/chest_and_key.json";
    // A room reaches multiplier steps 1 to 6 (three chests before the first, one more per
    // extra-key video), so both step arrays need entries up to index 6.
    static constexpr int kSteps = 7;

    struct Table {
        ChestAndKeyScriptable data;
        std::string item;  // best item's name, resolved to data.BestItemIndex
    };
    std::vector<Table> tables;
    std::vector<int> MultiplierValues;
    std::vector<int> KeysToAddOnReward;
    int ShowTargetAfterLevels = 3;
    float NewAddKeyMoveDuration = 0.98f;
    float KeysUsedMoveDuration = 0.3f;
    float ShowIconToMoveSpeed = 0.65f;

    bool Load(engine::content::ContentErrors& errors, const std::string& relative = kPath);
    void Read(const engine::content::JsonReader& root);
    // Best items against the catalogue; an unknown one is an error naming its table.
    void Resolve(const ItemCatalogue& items, engine::content::ContentErrors& errors,
                 const std::string& relative = kPath);
    std::vector<std::shared_ptr<const ChestAndKeyScriptable>> Tables() const;
};
