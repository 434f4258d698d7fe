/*
 * Turns the chest room's JSON into checked tables, step lists and durations, recording each
 * problem with its place and reading on after a value that fails a check. Load parses the file and
 * hands it to Read, which replaces the earlier lists. Resolve then needs those tables and the item
 * catalogue to turn best-item names into indices. Tables belongs after Resolve, because it copies
 * the indices along with the rest.
 */
#include "scenes/ChestAndKeyFile.h"

#include <algorithm>

#include "common/ItemCatalogue.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/ui/SpriteTable.h"
#include "meta/ChestAndKeyManager.h"

using engine::content::JsonReader;

namespace {

// A value out of range is reported but still appended, so an entry's index stays its step number
// and the length check below counts what the file holds. With a range of 1 to 1000, a 0 passes as
// entry 0 and is an error as entry 2.
void ReadSteps(const JsonReader& root, const char* key, int minValue, int maxValue,
               const char* what, std::vector<int>& out) {
    root.ForEach(key, [&](const JsonReader& e, size_t i) {
        const int v = e.AsInt();
        // Entry 0 is never used: a room starts at x1 without any keys from a video.
        if (i > 0 && (v < minValue || v > maxValue))
            e.Error(std::string(what) + " must be " + std::to_string(minValue) + " to " +
                    std::to_string(maxValue));
        out.push_back(v);
    });
    // Six entries cover only steps 0 to 5 and fail; seven or more pass. An absent list is not
    // judged here.
    if (root.isObject() && root.Has(key) && out.size() < ChestAndKeyFile::kSteps)
        root.ErrorAt(key, "has " + std::to_string(out.size()) +
                              " entries; a room can reach step 6, so it needs entries 0 to 6");
}

}  // namespace

void ChestAndKeyFile::Read(const JsonReader& root) {
    // The lists are filled by appending, so reading twice into the same object would otherwise
    // keep the old entries.
    tables.clear();
    MultiplierValues.clear();
    KeysToAddOnReward.clear();
    root.OnlyFields({"showTargetAfterLevels", "newAddKeyMoveDuration", "keysUsedMoveDuration",
                     "showIconToMoveSpeed", "multiplierValues", "keysToAddOnReward", "tables"});
    // Testing for the field first makes it optional, with 3 as its value when absent.
    ShowTargetAfterLevels = root.isObject() && root.Has("showTargetAfterLevels")
                                ? root.Int("showTargetAfterLevels", 1, 1000)
                                : 3;
    NewAddKeyMoveDuration = root.OptFloat("newAddKeyMoveDuration", 0.98f, 0.0f, 10.0f);
    KeysUsedMoveDuration = root.OptFloat("keysUsedMoveDuration", 0.3f, 0.0f, 10.0f);
    ShowIconToMoveSpeed = root.OptFloat("showIconToMoveSpeed", 0.65f, 0.0f, 10.0f);
    ReadSteps(root, "multiplierValues", 1, 1000, "a multiplier", MultiplierValues);
    ReadSteps(root, "keysToAddOnReward", 1, ChestAndKeyManager::kMaxKeys, "an extra-key reward",
              KeysToAddOnReward);

    root.ForEach("tables", [&](const JsonReader& t, size_t) {
        t.OnlyFields({"name", "items", "bestItem"});
        Table table;
        table.data.name = t.String("name");
        t.ForEach("items", [&](const JsonReader& e, size_t) {
            e.OnlyFields({"type", "amount"});
            ChestAndKeyInfo info;
            // The position of the matched name is cast straight to the enum, so this list must
            // keep the order of ChestAndKeyType; the best item's type below depends on
            // ShopItemTypes in the same way.
            info.ItemType =
                static_cast<ChestAndKeyType>(e.EnumIndex("type", {"Gold", "Gold_Pro", "Med"}));
            info.ItemAmount = e.Int("amount");
            if (e.isObject() && e.Has("amount") && info.ItemAmount <= 0)
                e.ErrorAt("amount", "a prize must pay more than 0");
            table.data.Items.push_back(info);
        });
        if (t.isObject() && t.Has("items") &&
            table.data.Items.size() != static_cast<size_t>(ChestAndKeyScriptable::kPrizes))
            t.ErrorAt("items", "has " + std::to_string(table.data.Items.size()) +
                                   " prizes; a room opens 8 before its best item, so it needs "
                                   "exactly 8");
        const JsonReader best = t.Child("bestItem");
        best.OnlyFields({"type", "item", "image"});
        table.data.BestItemType =
            static_cast<ShopItemTypes>(best.EnumIndex("type", {"Character", "Pistol", "Sniper"}));
        table.item = best.String("item");
        table.data.BestItemImage = best.String("image");
        if (best.isObject() && best.Has("image") &&
            !engine::SpriteTable::Default().Contains(table.data.BestItemImage))
            best.ErrorAt("image", "unknown reference: no sprite named \"" +
                                      table.data.BestItemImage + "\" in ui/sprites.json");
        // A table with errors is kept too, so its position still matches the file when Resolve
        // names it, and a file with only faulty tables is not also reported as having none.
        tables.push_back(std::move(table));
    });
    if (root.isObject() && root.Has("tables") && tables.empty())
        root.ErrorAt("tables", "the chest room needs at least one reward table");
}

void ChestAndKeyFile::Resolve(const ItemCatalogue& items, engine::content::ContentErrors& errors,
                              const std::string& relative) {
    for (size_t i = 0; i < tables.size(); ++i) {
        Table& t = tables[i];
        const int index = items.ResolveItem(t.data.BestItemType, t.item, errors, relative,
                                            "$.tables[" + std::to_string(i) + "].bestItem.item");
        // A negative index means the name was not resolved; BestItemIndex then keeps its previous
        // value. For the second table the error path is $.tables[1].bestItem.item.
        if (index >= 0) t.data.BestItemIndex = index;
    }
}

std::vector<std::shared_ptr<const ChestAndKeyScriptable>> ChestAndKeyFile::Tables() const {
    std::vector<std::shared_ptr<const ChestAndKeyScriptable>> out;
    out.reserve(tables.size());
    // Each table is copied, so a later Read or Resolve does not change tables already handed out.
    for (const Table& t : tables)
        out.push_back(std::make_shared<const ChestAndKeyScriptable>(t.data));
    return out;
}

bool ChestAndKeyFile::Load(engine::content::ContentErrors& errors, const std::string& relative) {
    // The list may already hold errors from other files, so success means that none were added:
    // three before and three after is a pass.
    const size_t before = errors.size();
    auto json =
        engine::content::ReadJsonFile(engine::content::ContentPath(relative), errors, relative);
    // Read has not run at this point, so the fields keep their earlier values.
    if (!json) return false;
    Read(JsonReader(*json, errors, relative));
    return errors.size() == before;
}
