/*
 * Checks that reading a map reports agent setups the game could not play, with the JSON path and
 * the reason. Each case makes one change to a freshly read copy of the fixture, passes it to the
 * map reader and looks for the expected text among the collected errors. The unchanged fixture is
 * the first case and must give no error, so that an error in a later case can be put down to its
 * change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "scenes/MapFile.h"
#include "tests/support/game/MissionHarness.h"

using testing_support::MissionHarness;

namespace {

// The fixture map with one thing changed, read as the game reads it.
std::string ErrorsOf(const std::function<void(nlohmann::json&)>& change) {
    // One collector serves both the file read and the map read, so a fault in the fixture file
    // itself would also show in the returned text.
    engine::content::ContentErrors errors;
    auto json = engine::content::ReadJsonFile(MissionHarness::FixturePath("maps/fixture.json"),
                                              errors, "fixture.json");
    EXPECT_TRUE(json.has_value());
    // The change has to be made before ReadMap, which does the checking. The reader takes the same
    // file label that begins the expected messages.
    change(*json);
    mapfile::ReadMap(engine::content::JsonReader(*json, errors, "fixture.json"));
    return errors.ToString();
}

TEST(MapRules, WhatTheAgentsNeedIsCheckedWithPathAndReason) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* expected;  // empty: no error
    };
    const Case cases[] = {
        {"the fixture as authored", [](nlohmann::json&) {}, ""},
        {"a VIP without a route",
         [](nlohmann::json& j) {
             // The route stays present but becomes empty, so the rule on the number of points is
             // tested and not the one on a required key.
             j["missions"][0]["vips"]["points"][0]["route"] = nlohmann::json::array();
         },
         "fixture.json: $.missions[0].vips.points[0].route: a VIP needs at least one route point"},
        {"a VIP holding past its route's end",
         [](nlohmann::json& j) { j["missions"][0]["vips"]["points"][0]["spawnWait"] = 7; },
         "$.missions[0].vips.points[0].spawnWait: the VIP holds at route point 7 but its route "
         "has 6"},
        {"a civilian without a route",
         [](nlohmann::json& j) {
             j["missions"][0]["civilians"]["points"][1]["route"] = nlohmann::json::array();
         },
         "$.missions[0].civilians.points[1].route: a civilian needs at least one route point"},
        {"a two-handed soldier without its first cover",
         [](nlohmann::json& j) { j["missions"][3]["soldiers"]["points"][1].erase("cover"); },
         "$.missions[3].soldiers.points[1].cover: a two-handed enemy rolls between two covers"},
        {"a two-handed soldier without its second cover",
         [](nlohmann::json& j) { j["missions"][3]["soldiers"]["points"][1].erase("cover2"); },
         "$.missions[3].soldiers.points[1].cover2: a two-handed enemy needs a second cover point"},
        {"a boss with more positions than the player has points",
         [](nlohmann::json& j) {
             // Adds a fourth position, one more than the player's three route points, so the boss
             // would have a position with no player point to meet it from.
             j["missions"][3]["boss"]["point"]["route"].push_back({{"position", {0, 0, 40}}});
         },
         "$.missions[3].boss.point.route: the boss has 4 positions but the player's route only 3"},
        {"a boss point that forgets the run-on",
         [](nlohmann::json& j) { j["missions"][3]["player"]["route"][1]["enemies"] = 1; },
         "$.missions[3].player.route[1].enemies: player point 1 asks for 1 kills; its agents and "
         "the boss's run-on from position 1 make 2"},
    };
    for (const Case& c : cases) {
        const std::string errors = ErrorsOf(c.change);
        // Handled apart because searching for an empty string succeeds in any text, which would
        // let the unchanged fixture pass even with errors.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(errors, "") << c.what;
        } else {
            // A search and not an equality, so a case still passes when its change also causes
            // further messages.
            EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << ":\n" << errors;
        }
    }
}

}  // namespace
