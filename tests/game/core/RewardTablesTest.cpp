/*
 * Feeds small JSON reward tables through WinRewardsFile and checks the shop indices and the errors
 * that come out. A table is first read, then resolved against an item catalogue, with both steps
 * adding to one error list. The last test instead loads the game's own content and checks that its
 * table resolved.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"
#include "scenes/GameContent.h"
#include "scenes/WinRewardsFile.h"

using engine::content::ContentErrors;
using engine::content::JsonReader;

namespace {

// An item's index is its place within its own category, so Rook and Falcon SR are both 1 although
// they belong to different lists.
ItemCatalogue Catalogue() {
    ItemCatalogue items;
    items.categories[0] = {"Characters", {"Nova", "Rook"}};
    items.categories[1] = {"Pistols", {"Viper 9"}};
    items.categories[2] = {"Snipers", {"Longbow R1", "Falcon SR"}};
    return items;
}

// Reads and resolves a reward-box table; the errors as "path: reason" lines.
std::vector<std::string> Problems(const char* text, WinRewardsFile* out = nullptr) {
    ContentErrors errors;
    WinRewardsFile file;
    // Read has to come before Resolve, which looks up the entries that Read stored. Text that is
    // not valid JSON throws in parse and never reaches the error list.
    file.Read(JsonReader(nlohmann::json::parse(text), errors, WinRewardsFile::kPath));
    file.Resolve(Catalogue(), errors);
    std::vector<std::string> lines;
    for (const auto& e : errors.all()) {
        EXPECT_EQ(e.file, WinRewardsFile::kPath);
        lines.push_back(e.path + ": " + e.reason);
    }
    // The file is handed over even when there were errors, so a test can look at an entry that
    // failed to resolve.
    if (out) *out = file;
    return lines;
}

TEST(RewardTables, EntriesResolveToTheirShopIndex) {
    WinRewardsFile file;
    EXPECT_TRUE(Problems(R"({"rewards": [
        {"name": "Rook", "type": "Character", "item": "Rook", "fillPerWin": 0.5},
        {"name": "Falcon", "type": "Sniper", "item": "Falcon SR", "fillPerWin": 0.25}]})",
                         &file)
                    .empty());
    auto items = file.Items();
    ASSERT_EQ(items.size(), 2u);
    // The lookup goes by "item" and not by "name": the second entry is named Falcon but finds its
    // index through Falcon SR.
    EXPECT_EQ(items[0].RewardsId, 1);
    EXPECT_EQ(items[1].RewardTypeIs, ShopItemTypes::Sniper);
    EXPECT_EQ(items[1].RewardsId, 1);
    EXPECT_FLOAT_EQ(items[1].FillAmountValueIncPerWin, 0.25f);
}

TEST(RewardTables, EmptyListsAndUnknownItemsAreErrorsNamingTheEntry) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Rook exists, but as a character, so the Pistol entry shows that the search stays inside the
    // category of the entry's type. The last case shows that a fill of 0 is refused.
    const Case cases[] = {
        {R"({"rewards": []})", "$.rewards: the reward box needs at least one reward"},
        {R"({"rewards": [{"name": "A", "type": "Character", "item": "Rook", "fillPerWin": 0.5},
                         {"name": "B", "type": "Pistol", "item": "Rook", "fillPerWin": 0.5}]})",
         "$.rewards[1].item: unknown reference: \"Rook\" is not an item of Pistols"},
        {R"({"rewards": [{"name": "A", "type": "Hat", "item": "Rook", "fillPerWin": 0.5}]})",
         "$.rewards[0].type"},
        {R"({"rewards": [{"name": "A", "type": "Character", "item": "Rook", "fillPerWin": 0}]})",
         "$.rewards[0].fillPerWin"},
    };
    for (const Case& c : cases) {
        auto problems = Problems(c.json);
        ASSERT_FALSE(problems.empty()) << c.json;
        // rfind with position 0 matches only at the start of the line, so a case that gives just a
        // path pins the place of the error and leaves its wording free.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
}

TEST(RewardTables, AnUnknownItemKeepsNoIndexSoTheBoxPassesItOver) {
    WinRewardsFile file;
    // The returned errors are ignored on purpose, since this test is about the entry: it stays in
    // the list, with -1 as its index.
    Problems(
        R"({"rewards": [{"name": "A", "type": "Character", "item": "Nobody", "fillPerWin": 0.5}]})",
        &file);
    ASSERT_EQ(file.Items().size(), 1u);
    EXPECT_EQ(file.Items()[0].RewardsId, -1);
}

TEST(RewardTables, TheShippedTableNamesOnlyKnownItems) {
    ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    const auto items = GameContent::Current()->winRewards.Items();
    ASSERT_FALSE(items.empty());
    // Since -1 marks an entry whose item was not found, an index of 0 or more means that the
    // lookup succeeded.
    for (const auto& r : items)
        EXPECT_GE(r.RewardsId, 0) << r.RewardName;
}

}  // namespace
