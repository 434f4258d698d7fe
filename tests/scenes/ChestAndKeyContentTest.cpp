/*
 * Checks how the chest room's reward file is read, resolved and validated, first on JSON built in
 * memory, then on the shipped content and last through the sniper command. Valid() builds a
 * document that passes, and a broken case changes one thing in a new one. Problems() runs Read and
 * then Resolve against the small Catalogue() and returns the messages in the order they were
 * recorded, so the cases compare the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"
#include "scenes/ChestAndKeyFile.h"
#include "scenes/GameContent.h"
#include "tests/scenes/SniperCommand.h"
#include "tests/support/TempFolder.h"

using engine::content::ContentErrors;
using engine::content::JsonReader;
using nlohmann::json;

namespace {

// Falcon SR sits at index 1 of Snipers, which is the BestItemIndex the first test expects; Falcon
// XR is absent, and a broken case relies on that.
ItemCatalogue Catalogue() {
    ItemCatalogue items;
    items.categories[0] = {"Characters", {"Nova", "Rook"}};
    items.categories[1] = {"Pistols", {"Viper 9"}};
    items.categories[2] = {"Snipers", {"Longbow R1", "Falcon SR"}};
    return items;
}

json Valid() {
    json table = {{"name", "T"}, {"items", json::array()}};
    // Even places hold Med and odd ones Gold, paying 10 to 80: place 0 is Med 10 and place 7 is
    // Gold 80.
    for (int i = 0; i < 8; ++i)
        table["items"].push_back({{"type", i % 2 ? "Gold" : "Med"}, {"amount", 10 * (i + 1)}});
    table["bestItem"] = {{"type", "Sniper"}, {"item", "Falcon SR"}, {"image", "weapon_falcon"}};
    return {{"multiplierValues", {1, 2, 3, 4, 5, 6, 7}},
            {"keysToAddOnReward", {0, 3, 2, 2, 1, 1, 1}},
            {"tables", {table}}};
}

// Every problem as "file: path: reason".
std::vector<std::string> Problems(const json& doc, ChestAndKeyFile* out = nullptr) {
    if (GameContent::Current() == nullptr) {  // the sprite table the images are checked against
        ContentErrors errors;
        GameContent::Load(errors);
    }
    // A list of its own, so that problems from loading the shipped content above do not mix with
    // those of the document.
    ContentErrors errors;
    ChestAndKeyFile file;
    file.Read(JsonReader(doc, errors, ChestAndKeyFile::kPath));
    // Names are looked up in the catalogue only when the document itself read without errors, so a
    // broken shape is reported without follow-on errors from Resolve.
    if (errors.ok()) file.Resolve(Catalogue(), errors);
    std::vector<std::string> lines;
    for (const auto& e : errors.all())
        lines.push_back(e.message());
    if (out) *out = file;
    return lines;
}

TEST(ChestAndKeyContent, ATableReadsInOrderAndItsBestItemResolvesToItsShopIndex) {
    ChestAndKeyFile file;
    ASSERT_TRUE(Problems(Valid(), &file).empty());
    auto tables = file.Tables();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->GetIndexType(0), ChestAndKeyType::Med);
    EXPECT_EQ(tables[0]->GetIndexAmmount(7), 80);
    EXPECT_EQ(tables[0]->BestItemType, ShopItemTypes::Sniper);
    EXPECT_EQ(tables[0]->BestItemIndex, 1);
    EXPECT_EQ(file.MultiplierValues.size(), 7u);
}

TEST(ChestAndKeyContent, ABrokenTableIsNamedWithFilePathAndReason) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(json&);
        const char* expected;  // start of the first problem
    };
    const Case cases[] = {
        {"seven prizes", [](json& d) { d["tables"][0]["items"].erase(0); },
         "rewards/chest_and_key.json: $.tables[0].items: has 7 prizes"},
        {"negative amount", [](json& d) { d["tables"][0]["items"][1]["amount"] = -5; },
         "rewards/chest_and_key.json: $.tables[0].items[1].amount: a prize must pay more than 0"},
        {"best item not in the catalogue",
         [](json& d) { d["tables"][0]["bestItem"]["item"] = "Falcon XR"; },
         "rewards/chest_and_key.json: $.tables[0].bestItem.item: unknown reference: \"Falcon XR\" "
         "is not an item of Snipers"},
        {"best item's picture unknown",
         [](json& d) { d["tables"][0]["bestItem"]["image"] = "no_such_sprite"; },
         "rewards/chest_and_key.json: $.tables[0].bestItem.image: unknown reference"},
        {"a best item among the prizes",
         [](json& d) { d["tables"][0]["items"][2]["type"] = "BestItem"; },
         "rewards/chest_and_key.json: $.tables[0].items[2].type"},
        {"no multiplier steps", [](json& d) { d["multiplierValues"] = json::array(); },
         "rewards/chest_and_key.json: $.multiplierValues: has 0 entries"},
        {"steps short of 6",
         [](json& d) {
             // nlohmann turns the braced numbers into an array, leaving three entries where
             // Valid() has seven.
             d["keysToAddOnReward"] = {0, 3, 2};
         },
         "rewards/chest_and_key.json: $.keysToAddOnReward: has 3 entries"},
        {"no extra keys at a step", [](json& d) { d["keysToAddOnReward"][2] = 0; },
         "rewards/chest_and_key.json: $.keysToAddOnReward[2]: an extra-key reward must be 1 to 9"},
        {"no tables", [](json& d) { d["tables"] = json::array(); },
         "rewards/chest_and_key.json: $.tables: the chest room needs at least one reward table"},
    };
    for (const Case& c : cases) {
        json doc = Valid();
        c.change(doc);
        const auto problems = Problems(doc);
        // problems[0] is read next, so an empty list has to end the test.
        ASSERT_FALSE(problems.empty()) << c.what;
        // rfind from position 0 can match only at the start, so this is a prefix test; the rest of
        // the message may vary.
        EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << c.what << ": " << problems[0];
    }
}

TEST(ChestAndKeyContent, TheShippedTablesAreEnoughForARoomAndNameRealItems) {
    ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    const ChestAndKeyFile& file = GameContent::Current()->chestAndKey;
    EXPECT_GE(file.tables.size(), 3u);
    for (const auto& t : file.Tables())
        EXPECT_EQ(t->Items.size(), 8u) << t->name;
}

// The same check as an author meets it: the program names the file, the path and the reason.
TEST(ChestAndKeyContent, ContentCheckReportsAShortTableAndExitsOne) {
    namespace fs = std::filesystem;
    testing_support::TempFolder folder{"sniper-chests"};
    const fs::path root = folder.path() / "content";
    fs::copy(SNIPER_CONTENT_SOURCE, root, fs::copy_options::recursive);
    const fs::path file = root / "rewards/chest_and_key.json";
    std::ifstream in(file);
    json doc = json::parse(in);
    // Closed before the same file is opened again for writing.
    in.close();
    // Leaves seven prizes in the second table, so the reported path must carry index 1.
    doc["tables"][1]["items"].erase(3);
    std::ofstream(file) << doc.dump(1);
    // The folder goes in through the SNIPER_CONTENT_DIR environment variable here, not through
    // --dir.
    const scenes_testing::Result run =
        scenes_testing::RunSniper("content check", "SNIPER_CONTENT_DIR='" + root.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("rewards/chest_and_key.json: $.tables[1].items: has 7 prizes"),
              std::string::npos)
        << run.output;
}

}  // namespace
