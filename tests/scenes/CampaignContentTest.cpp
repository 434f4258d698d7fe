// The shipped campaign's shape (three maps of twelve missions, every style on every map, the
// repeating list) and the rules `sniper content check` applies between the campaign and its
// maps, each shown on a copy of the content with one thing wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/scenes/SniperCommand.h"
#include "tests/support/TempFolder.h"

using nlohmann::json;
using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

using scenes_testing::Result;
using scenes_testing::RunSniper;

// A file that cannot be opened leaves nothing to parse, so parse() throws and the running test
// fails instead of going on with empty data.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

void WriteJson(const fs::path& file, const json& j) {
    // The temporary stream closes at the end of the statement, so the whole text is written before
    // the sniper command reads the file.
    std::ofstream(file) << j.dump(1);
}

const fs::path kContent = SNIPER_CONTENT_SOURCE;
// In contract order: the campaign test finds the map of entry i at kMaps[i / 12].
const char* const kMaps[] = {"City", "Factory", "Town"};
const char* const kMapFiles[] = {"maps/city.json", "maps/factory.json", "maps/town.json"};

TEST(Campaign, ThreeContractsOfTwelveMissionsWithEveryStyleOnEveryMap) {
    const json missions = ReadJson(kContent / "missions.json");
    const json& campaign = missions["campaign"];
    // Has to stop the test on another size: with more than 36 entries, i / 12 would reach 3 and
    // read past the end of kMaps.
    ASSERT_EQ(campaign.size(), 36u);
    std::map<std::string, std::set<std::string>> styles;
    for (size_t i = 0; i < campaign.size(); ++i) {
        // Level L plays contract (L - 1) / 12 + 1, one map per contract, its missions in order.
        const json& m = campaign[i];
        // Entry 14, for example, is level 15: 14 / 12 = 1 gives Factory, and 14 % 12 = 2 is its
        // third mission, as numbers start at 0.
        EXPECT_EQ(m["map"], kMaps[i / 12]) << "campaign[" << i << "]";
        EXPECT_EQ(m["missionNumber"], static_cast<int>(i % 12)) << "campaign[" << i << "]";
        styles[m["map"]].insert(m["style"].get<std::string>());
    }
    // The sets must be equal, so a style missing from a map fails and so does one outside these
    // five; repeats do not matter.
    for (const char* map : kMaps)
        EXPECT_EQ(styles[map], (std::set<std::string>{"Normal", "Hard", "VIP", "Boss", "BossHard"}))
            << map;

    const json& repeating = missions["repeating"];
    EXPECT_GE(repeating.size(), 7u);
    std::set<std::string> repeatingMaps;
    for (const json& m : repeating)
        repeatingMaps.insert(m["map"].get<std::string>());
    EXPECT_EQ(repeatingMaps.size(), 3u) << "repeating missions are spread over the maps";
}

TEST(Campaign, EveryMapMissionHasThreeToSixFiringPositionsAChestAndRisesInDifficulty) {
    for (const char* file : kMapFiles) {
        const json map = ReadJson(kContent / file);
        // The loop below indexes missions 0 to 11 without checking, so another count has to end
        // the test here.
        ASSERT_EQ(map["missions"].size(), 12u) << file;
        EXPECT_GE(map["barrels"].size(), 2u) << file;
        // What a contract asks of the player: the health of everyone to be shot down.
        auto toughness = [](const json& m) {
            int total = 0;
            const json& soldiers = m["soldiers"];
            // The first health entry times the number of points: five soldiers at 100 give 500,
            // and a boss at 400 makes it 900.
            total += soldiers["health"][0].get<int>() * static_cast<int>(soldiers["points"].size());
            // A const json must not be indexed with a missing key, so the optional boss and vips
            // are tested for first; soldiers are expected in every mission.
            if (m.contains("boss")) total += m["boss"]["health"][0].get<int>();
            if (m.contains("vips"))
                total += m["vips"]["health"][0].get<int>() *
                         static_cast<int>(m["vips"]["points"].size());
            return total;
        };
        int first = 0, last = 0;
        for (size_t i = 0; i < 12; ++i) {
            const json& m = map["missions"][i];
            const size_t positions = m["player"]["route"].size();
            EXPECT_GE(positions, 3u) << file << " mission " << i;
            EXPECT_LE(positions, 6u) << file << " mission " << i;
            EXPECT_TRUE(m.contains("chest")) << file << " mission " << i;
            // Three missions are summed at each end (0 to 2 and 9 to 11), so one easy mission late
            // in the contract need not fail the check. The middle six are not compared.
            if (i < 3) first += toughness(m);
            if (i >= 9) last += toughness(m);
        }
        EXPECT_GT(last, first) << file << ": the contract ends harder than it starts";
    }
}

// A copy of the shipped content with one thing changed; `sniper content check --dir` names the
// file, the JSON path and the reason.
TEST(Campaign, ContentCheckKnowsTheRulesBetweenMissionsAndMaps) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* expected;
    };
    auto editMissions = [](const std::function<void(json&)>& f) {
        // f is captured by value because the function passed in is a temporary that is gone by the
        // time the case runs.
        return [f](const fs::path& root) {
            json j = ReadJson(root / "missions.json");
            f(j);
            WriteJson(root / "missions.json", j);
        };
    };
    auto editMap = [](const char* file, const std::function<void(json&)>& f) {
        return [file, f](const fs::path& root) {
            json j = ReadJson(root / file);
            f(j);
            WriteJson(root / file, j);
        };
    };
    // The expected texts follow from the index: campaign[12] is Factory's mission 0, campaign[2]
    // is City's mission 2, and campaign[30] belongs to Town, where number 12 is one past the last,
    // 11.
    const Case cases[] = {
        {"boss style on a mission without a boss",
         editMissions([](json& j) { j["campaign"][12]["style"] = "Boss"; }),
         "missions.json: $.campaign[12].style: a Boss mission needs a boss, and "
         "maps/factory.json mission 0 has none"},
        {"a boss in a mission of another style",
         editMissions([](json& j) { j["campaign"][2]["style"] = "Hard"; }),
         "missions.json: $.campaign[2].style: a Hard mission has no boss, but maps/city.json "
         "mission 2 places one"},
        {"VIP style without a VIP",
         editMissions([](json& j) { j["repeating"][0]["style"] = "VIP"; }),
         "missions.json: $.repeating[0].style: a VIP mission needs a VIP"},
        {"a mission number the map does not have",
         editMissions([](json& j) { j["campaign"][30]["missionNumber"] = 12; }),
         "missions.json: $.campaign[30].missionNumber: unknown reference: maps/town.json has 12 "
         "missions, no mission 12"},
        {"the boss fought from no firing position",
         editMap("maps/town.json",
                 [](json& j) { j["missions"][4]["boss"]["point"]["checkId"] = -1; }),
         "maps/town.json: $.missions[4].boss.point.checkId: the boss needs the firing position "
         "it is fought from"},
        {"a soldier inside a shed",
         editMap("maps/factory.json",
                 [](json& j) {
                     j["missions"][5]["soldiers"]["points"][1]["position"] = {-30, 0, 39};
                     // Wide enough to see it there: the shed is what is wrong.
                     j["missions"][5]["player"]["route"][0]["viewTurn"] = 90;
                 }),
         "maps/factory.json: $.missions[5].soldiers.points[1]: the point is not on the navigation "
         "mesh"},
        {"a civilian's walk ending in a house",
         editMap(
             "maps/town.json",
             [](json& j) {
                 // The second stop alone moves, so the expected path ends in route[1] and not
                 // route[0].
                 j["missions"][0]["civilians"]["points"][0]["route"][1]["position"] = {-18, 0, 28};
             }),
         "maps/town.json: $.missions[0].civilians.points[0].route[1]: the point is not on the "
         "navigation mesh"},
    };
    for (const Case& c : cases) {
        TempFolder folder("sniper-campaign");
        const fs::path root = folder / "content";
        // A fresh copy for each case keeps one case's change out of the next; it is recursive
        // because the maps lie in a subfolder.
        fs::copy(kContent, root, fs::copy_options::recursive);
        c.change(root);
        const Result run = RunSniper("content check --dir '" + root.string() + "'");
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
        // Searched for anywhere in the output, so other lines around the expected one do not
        // matter.
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output;
    }
}

}  // namespace
