#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/CharacterDataScriptable.h"
#include "common/GameEnums.h"
#include "common/WeaponDataScriptable.h"
#include "engine/content/ContentError.h"

namespace engine::content {
class JsonReader;
}

// Every shop item record, loaded from content/items/*.json, and the shop's three categories
// with their item order (content/progress.json). Records are shared: a mission's weapon and the
// shop's button point at the same record.
class ItemCatalogue {
public:
    std::vector<std::shared_ptr<WeaponDataScriptable>> weapons;
    std::vector<std::shared_ptr<CharacterDataScriptable>> characters;

    // Progress store defaults and shop layout.
    int startingGold = 0;
    int startingGoldPro = 0;
    int startingHealthKit = 0;
    struct Category {
        std::string name;                // "Characters", "Pistols", "Snipers"
        std::vector<std::string> items;  // item names; position is the item index
    };
    std::array<Category, 3> categories;  // indexed by ShopItemTypes

    // Reads the three files; every problem is recorded with file and JSON path.
    bool Load(engine::content::ContentErrors& errors);
    // The same from parsed JSON (tests, content check).
    void ReadWeapons(const engine::content::JsonReader& root);
    void ReadCharacters(const engine::content::JsonReader& root);
    void ReadProgress(const engine::content::JsonReader& root);

    // Reads every record's upgrade level from the store. A mission calls it when it is built, so
    // that it plays with the upgrades bought even when the shop was not opened this run.
    void LoadStoredLevels() const;

    std::shared_ptr<WeaponDataScriptable> FindWeapon(const std::string& name) const;
    std::shared_ptr<CharacterDataScriptable> FindCharacter(const std::string& name) const;
    // Item of a category by its index; null when out of range.
    std::shared_ptr<WeaponDataScriptable> WeaponAt(ShopItemTypes category, int index) const;
    std::shared_ptr<CharacterDataScriptable> CharacterAt(int index) const;
    // The index of a named item in its category, or -1 with "unknown reference" recorded at
    // `file`, `path`: how reward tables resolve the items they name.
    int ResolveItem(ShopItemTypes category, const std::string& name,
                    engine::content::ContentErrors& errors, const std::string& file,
                    const std::string& path) const;
    int CategorySize(ShopItemTypes category) const {
        return static_cast<int>(categories[static_cast<size_t>(category)].items.size());
    }

    static inline const char* kCategoryNames[3] = {"Characters", "Pistols", "Snipers"};
};
