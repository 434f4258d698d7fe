#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "game/core/WinScreenRewardsScript.h"

class ItemCatalogue;
namespace engine::content {
class JsonReader;
}

// The win screen's reward box (content/rewards/win_screen.json): the rewards in the order they
// are offered, each naming a shop item, and the box's fill animation.
struct WinRewardsFile {
    static inline const char* kPath = "rewards/win_screen.json";

    struct Entry {
        WinScreenRewardsItemsData data;
        std::string item;  // shop item name, resolved to data.RewardsId
    };
    std::vector<Entry> rewards;
    float fillAmountInc = 0.01f;
    float fillSoundLengthMulti = 0.5f;

    bool Load(engine::content::ContentErrors& errors, const std::string& relative = kPath);
    void Read(const engine::content::JsonReader& root);
    // Resolves item names against the catalogue; an unknown name is an error naming the entry,
    // and the entry keeps RewardsId -1 so the reward box passes over it.
    void Resolve(const ItemCatalogue& items, engine::content::ContentErrors& errors,
                 const std::string& relative = kPath);
    std::vector<WinScreenRewardsItemsData> Items() const;
};
