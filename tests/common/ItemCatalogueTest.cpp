/*
 * Checks weapon and character records, which keep their upgrade level in the player prefs under a
 * key made from their name, and the catalogue that reads such records from JSON. Level 0 uses the
 * base values and level n uses upgrade entry n - 1. The catalogue test reads weapons and
 * characters before progress, because the shop lists refer to them by name. It then reads broken
 * shop lists against the same catalogue and looks for the exact place and reason in the collected
 * errors.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/ItemCatalogue.h"
#include "engine/content/JsonReader.h"
#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;
using engine::content::ContentErrors;
using engine::content::JsonReader;

namespace {

// Makes a weapon whose numbers show which entry was used: step i costs 100 * i and has a head shot
// damage of 50 + 10 * i, so step 2 gives 200 and 70 against 50 at the base.
WeaponDataScriptable Weapon(int steps) {
    WeaponDataScriptable w;
    w.WeaponName = "Test Gun";
    w.BaseInfo = WeaponInfoData{10, 10, 10, 100, 50};
    for (int i = 1; i <= steps; ++i)
        w.UpgradeValues.push_back(WeaponInfoData{10 + i, 10, 10, 100 * i, 50 + 10 * i});
    return w;
}

class Records : public ::testing::Test {
protected:
    // The records in these tests share one weapon name and so one prefs key; a level left by one
    // test would leak into the next.
    void SetUp() override { PlayerPrefs::UseFreshMemoryStore(); }
};

TEST_F(Records, FirstLoadStoresLevelZero) {
    WeaponDataScriptable w = Weapon(3);
    EXPECT_FALSE(PlayerPrefs::HasKey("#weaponData_Test Gun"));
    w.LoadData();
    // The default of -1 shows that loading really wrote the 0.
    EXPECT_EQ(PlayerPrefs::GetInt("#weaponData_Test Gun", -1), 0);
    EXPECT_EQ(w.WeaponLevelNumber, 0);
    EXPECT_EQ(w.AvaiableUpgrades, 3);
    EXPECT_EQ(w.GetHeadShotDamage(), 50);
}

TEST_F(Records, LevelArithmeticAndCap) {
    WeaponDataScriptable w = Weapon(2);
    w.LoadData();
    EXPECT_TRUE(w.IsUpgradeable());
    EXPECT_EQ(w.GetWeaponUpgrade().PriceForThis, 100);  // entry 0 brings level 1
    w.SetNextUpgrade();
    // At level 1 the current values come from entry 0, 50 + 10 = 60, while the upgrade on offer
    // moves to entry 1 at 200.
    EXPECT_EQ(w.GetWeaponBaseValue().HeadShotDamage, 60);
    EXPECT_EQ(w.GetWeaponUpgrade().PriceForThis, 200);
    w.SetNextUpgrade();
    w.SetNextUpgrade();  // past the last step
    // The third call changes neither the field nor the saved level. A level of 3 would point past
    // the two entries.
    EXPECT_EQ(w.WeaponLevelNumber, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("#weaponData_Test Gun"), 2);
    EXPECT_FALSE(w.IsUpgradeable());
    EXPECT_EQ(w.GetHeadShotDamage(), 70);

    // A new object with the same name finds the saved level through the shared key.
    WeaponDataScriptable again = Weapon(2);
    again.LoadData();
    EXPECT_EQ(again.WeaponLevelNumber, 2) << "the level survives a reload";
}

TEST_F(Records, NoUpgradeStepsAlwaysUseBase) {
    WeaponDataScriptable w = Weapon(0);
    w.LoadData();
    // With no steps the level must stay 0, since level 1 would read entry 0 of an empty list.
    w.SetNextUpgrade();
    EXPECT_EQ(w.WeaponLevelNumber, 0);
    EXPECT_EQ(w.GetHeadShotDamage(), 50);
    EXPECT_EQ(w.GetWeaponBaseValue().Damage, 10);

    CharacterDataScriptable c;
    c.CharacterName = "Agent";
    c.BaseInfo = CharacterInfoData{40, 30, 20, 0};
    c.LoadData();
    // Characters have a key prefix of their own, so a weapon and a character of the same name do
    // not share a level.
    EXPECT_EQ(PlayerPrefs::GetInt("#CharacterData_Agent", -1), 0);
    EXPECT_EQ(c.GetCharacterBaseValue().Health, 40);
}

TEST(Catalogue, ReadsRecordsAndReportsBrokenOnes) {
    const auto weapons = nlohmann::json::parse(R"({"weapons": [
        {"name": "A", "type": "Pistol", "clipSize": 6, "damage": 40, "levelUnlockAfter": 1,
         "base": {"damage": 1, "range": 2, "accuracy": 3, "price": 0, "headShotDamage": 90},
         "upgrades": [{"damage": 2, "range": 2, "accuracy": 3, "price": 10, "headShotDamage": 95}]},
        {"name": "B", "type": "Sniper", "clipSize": 4, "damage": 90, "levelUnlockAfter": 0,
         "base": {"damage": 1, "range": 2, "accuracy": 3, "price": 0, "headShotDamage": 200},
         "upgrades": [{"damage": 2, "range": 2, "accuracy": 3, "price": 10, "headShotDamage": 210}]}
    ]})");
    const auto characters = nlohmann::json::parse(R"({"characters": [
        {"name": "C", "levelUnlockAfter": 1, "base": {"health": 1, "hiding": 2, "reload": 3, "price": 0},
         "upgrades": [{"health": 2, "hiding": 2, "reload": 3, "price": 10}]}]})");
    ItemCatalogue cat;
    ContentErrors errors;
    cat.ReadWeapons(JsonReader(weapons, errors, "weapons.json"));
    cat.ReadCharacters(JsonReader(characters, errors, "characters.json"));
    const auto progress =
        nlohmann::json::parse(R"({"startingGold": 5, "startingGoldPro": 1, "startingHealthKit": 2,
        "shop": [{"category": "Characters", "items": ["C"]}, {"category": "Pistols", "items": ["A"]},
                 {"category": "Snipers", "items": ["B"]}]})");
    cat.ReadProgress(JsonReader(progress, errors, "progress.json"));
    ASSERT_TRUE(errors.ok()) << errors.ToString();
    // The index counts within the shop category, not the weapons file: B is second in the file but
    // first among the snipers.
    EXPECT_EQ(cat.WeaponAt(ShopItemTypes::Sniper, 0)->WeaponClipSize, 4);
    EXPECT_EQ(cat.CharacterAt(0)->CharacterName, "C");
    // An index past the end of a category gives null, so callers must check before using the
    // record.
    EXPECT_EQ(cat.WeaponAt(ShopItemTypes::Pistol, 1), nullptr);

    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    };
    // Each case breaks one thing: an item name that no record has, a sniper listed as a pistol,
    // text where a number belongs, and an unknown category. The paths count from 0, so
    // $.shop[1].items[0] is the first item of the second category.
    const Case cases[] = {
        {R"({"startingGold": 5, "startingGoldPro": 1, "startingHealthKit": 2, "shop": [
            {"category": "Characters", "items": ["C"]}, {"category": "Pistols", "items": ["Nope"]},
            {"category": "Snipers", "items": ["B"]}]})",
         "$.shop[1].items[0]", "unknown reference"},
        {R"({"startingGold": 5, "startingGoldPro": 1, "startingHealthKit": 2, "shop": [
            {"category": "Characters", "items": ["C"]}, {"category": "Pistols", "items": ["B"]},
            {"category": "Snipers", "items": ["B"]}]})",
         "$.shop[1].items[0]", "is not a pistol"},
        {R"({"startingGold": "lots", "startingGoldPro": 1, "startingHealthKit": 2, "shop": []})",
         "$.startingGold", "wrong type"},
        {R"({"startingGold": 1, "startingGoldPro": 1, "startingHealthKit": 2, "shop": [
            {"category": "Hats", "items": ["C"]}]})",
         "$.shop[0].category", "unknown value"},
    };
    for (const Case& c : cases) {
        // A new error list for each case, so an error from an earlier one cannot satisfy the
        // search.
        ContentErrors e;
        cat.ReadProgress(JsonReader(nlohmann::json::parse(c.json), e, "progress.json"));
        ASSERT_FALSE(e.ok()) << c.json;
        bool found = false;
        // One broken value may lead to further errors, so the expected one can be anywhere in the
        // list. The path must match exactly, the reason just in part.
        for (const auto& err : e.all())
            if (err.path == c.path && err.reason.find(c.reason) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "expected " << c.path << ": " << c.reason << "\n got:\n"
                           << e.ToString();
    }
}

}  // namespace
