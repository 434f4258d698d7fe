/*
 * Loads the win screen's rewards in two stages. Load parses the JSON and Read turns it into
 * entries that know their shop item only by name; Resolve then looks each name up in the catalogue
 * and stores its id. Items copies out the plain data, so it should be called after Resolve.
 * Problems are added to the caller's error list.
 */
#include "scenes/WinRewardsFile.h"

#include <algorithm>

#include "common/ItemCatalogue.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"

using engine::content::JsonReader;

void WinRewardsFile::Read(const JsonReader& root) {
    // Reading again replaces the earlier rewards instead of adding to them.
    rewards.clear();
    root.OnlyFields({"fillAmountInc", "fillSoundLengthMulti", "rewards"});
    fillAmountInc = root.OptFloat("fillAmountInc", 0.01f);
    // A tick waits its sound's length times this; below 0 the wait would be negative.
    fillSoundLengthMulti = root.OptFloat("fillSoundLengthMulti", 0.5f, 0.0f, 100.0f);
    if (root.isObject() && root.Has("fillAmountInc") && fillAmountInc <= 0.0f)
        root.ErrorAt("fillAmountInc", "must be above 0, or the box never fills");
    root.ForEach("rewards", [&](const JsonReader& r, size_t) {
        r.OnlyFields({"name", "type", "item", "image", "fillPerWin"});
        Entry e;
        e.data.RewardName = r.String("name");
        // The position in this list is cast straight to ShopItemTypes, so the names must keep the
        // enum's order.
        e.data.RewardTypeIs =
            static_cast<ShopItemTypes>(r.EnumIndex("type", {"Character", "Pistol", "Sniper"}));
        e.item = r.String("item");
        e.data.RewardImage = r.OptString("image", "");
        e.data.FillAmountValueIncPerWin = r.Float("fillPerWin", 0.01f, 1.0f);
        rewards.push_back(std::move(e));
    });
    if (root.isObject() && rewards.empty())
        root.ErrorAt("rewards", "the reward box needs at least one reward");
}

void WinRewardsFile::Resolve(const ItemCatalogue& items, engine::content::ContentErrors& errors,
                             const std::string& relative) {
    for (size_t i = 0; i < rewards.size(); ++i) {
        Entry& e = rewards[i];
        // The path names the entry at fault: the second reward reports $.rewards[1].item.
        e.data.RewardsId = items.ResolveItem(e.data.RewardTypeIs, e.item, errors, relative,
                                             "$.rewards[" + std::to_string(i) + "].item");
    }
}

std::vector<WinScreenRewardsItemsData> WinRewardsFile::Items() const {
    std::vector<WinScreenRewardsItemsData> out;
    out.reserve(rewards.size());
    for (const Entry& e : rewards)
        out.push_back(e.data);
    return out;
}

bool WinRewardsFile::Load(engine::content::ContentErrors& errors, const std::string& relative) {
    // The list may already hold errors from other files, so success means that it has not grown.
    // Three errors before and four after return false.
    const size_t before = errors.size();
    auto json =
        engine::content::ReadJsonFile(engine::content::ContentPath(relative), errors, relative);
    if (!json) return false;
    Read(JsonReader(*json, errors, relative));
    return errors.size() == before;
}
