/*
 * Checks that reading a map reports broken rules by JSON path and reason, and stays silent on a
 * sound map. Each table row edits a freshly read copy of the fixture in memory, runs it through
 * the map reader and compares the collected error text. The first test covers what agents need in
 * their own data; the second covers where a soldier may end up once alerted, measured as an angle
 * from a firing point's heading. Rows share no state, but their numbers depend on the fixture's
 * authored positions and counts, so moving an agent there can change the expected text.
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
    // One collector serves both the JSON read and the map rules, so the returned text holds the
    // complaints of either step.
    engine::content::ContentErrors errors;
    auto json = engine::content::ReadJsonFile(MissionHarness::FixturePath("maps/fixture.json"),
                                              errors, "fixture.json");
    EXPECT_TRUE(json.has_value());
    // The edit touches only the parsed copy, so the next row starts again from the authored
    // fixture.
    change(*json);
    // The map itself is dropped, as only the errors count. The name given here is the
    // "fixture.json: " prefix that some rows expect in front of the path.
    mapfile::ReadMap(engine::content::JsonReader(*json, errors, "fixture.json"));
    return errors.ToString();
}

TEST(MapRules, WhatTheAgentsNeedIsCheckedWithPathAndReason) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* expected;  // empty: no error
    };
    // Expected texts are matched as substrings, so a row may leave out the file name. The
    // untouched fixture comes first: it has to read without errors for a later row's error to be
    // put down to that row's edit.
    const Case cases[] = {
        {"the fixture as authored", [](nlohmann::json&) {}, ""},
        {"a VIP without a route",
         [](nlohmann::json& j) {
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
             // One position more is enough: the boss then has 4 against the player's 3.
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
        // An empty text is found in any string, so a row expecting no error has to compare the
        // whole text instead.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(errors, "") << c.what;
        } else {
            EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << ":\n" << errors;
        }
    }
}

// A soldier must stay where the player at its firing position can aim at it: on its post and
// route when it has no cover, beside any body that falls within alarm range of it (it walks over
// to look and fights from there), or at its cover.
TEST(MapRules, ASoldierThatCanEndUpPastItsPointsTurnIsNamedWithMissionAndAngle) {
    // Replaces all of mission 1's civilians with a single one whose only route point is its own
    // post, so the place where its body can fall is known exactly: (-14, 0, 28).
    auto civilianBesidePointOne = [](nlohmann::json& j) {
        j["missions"][1]["civilians"]["points"] = {{{"position", {-14, 0, 28}},
                                                    {"checkId", -1},
                                                    {"route", {{{"position", {-14, 0, 28}}}}}}};
    };
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* named;    // must be in the errors; empty: no error at all
        const char* unnamed;  // must not be (when named is given)
    };
    const Case cases[] = {
        {"a soldier whose walk leaves the view",
         [](nlohmann::json& j) {
             // The soldier's post stays in view; the added last point alone breaks the rule, at
             // 71.6 degrees against a turn of 40.
             j["missions"][1]["soldiers"]["points"][3]["route"].push_back(
                 {{"position", {-14, 0, 22}}});
         },
         "fixture.json: $.missions[1].soldiers.points[3]: map \"Fixture\", mission 1: soldier 3 "
         "at (-3, 0, 35) can be alerted at (-14, 0, 22) (on its route), 71.6 degrees off the "
         "heading of firing point 1, whose view turns 40",
         ""},
        {"a body within alarm range, out of the view", civilianBesidePointOne,
         "$.missions[1].soldiers.points[3]: map \"Fixture\", mission 1: soldier 3 at (-3, 0, 35) "
         "can be alerted at (-14, 0, 28) (beside the body of civilian 0 fallen at its post), 53.7 "
         "degrees off the heading of firing point 1",
         // 11 m from soldier 0, but within its own point's view
         "soldiers.points[0]"},
        {"a cover out of the view",
         [](nlohmann::json& j) {
             // The same spot as the body in the row above, so the angle is again 53.7 degrees, but
             // the reason given must now be the cover.
             j["missions"][1]["soldiers"]["points"][3]["cover"] = {{"position", {-14, 0, 28}}};
         },
         "$.missions[1].soldiers.points[3]: map \"Fixture\", mission 1: soldier 3 at (-3, 0, 35) "
         "can be alerted at (-14, 0, 28) (at its cover), 53.7 degrees off",
         ""},
        {"the soldier given a cover in view no longer walks to the body",
         [&](nlohmann::json& j) {
             // The body alone would get soldier 3 named, as two rows up. With a cover one metre
             // from its post it drops out of the errors, while soldier 4 is still reported.
             civilianBesidePointOne(j);
             j["missions"][1]["soldiers"]["points"][3]["cover"] = {{"position", {-3, 0, 34}}};
         },
         "$.missions[1].soldiers.points[4]", "soldiers.points[3]"},
        {"the point's turn widened past the angle",
         [&](nlohmann::json& j) {
             civilianBesidePointOne(j);
             // Just above the 53.7 degrees of the body's spot, so the same body no longer raises
             // an error.
             j["missions"][1]["player"]["route"][1]["viewTurn"] = 55;
         },
         "", ""},
        {"the heading the camera holds at the point turns the view towards it",
         [&](nlohmann::json& j) {
             civilianBesidePointOne(j);
             // Turning the heading 20 degrees towards the body leaves 53.7 - 20 = 33.7 degrees,
             // inside the unchanged turn of 40.
             j["missions"][1]["camera"]["route"][1]["rotation"] = {0, -20, 0};
         },
         "", ""},
        {"a turn wider than a half circle",
         [](nlohmann::json& j) { j["missions"][1]["player"]["route"][1]["viewTurn"] = 181; },
         "$.missions[1].player.route[1].viewTurn: value out of range", ""},
    };
    for (const Case& c : cases) {
        const std::string errors = ErrorsOf(c.change);
        if (std::string(c.named).empty()) {
            EXPECT_EQ(errors, "") << c.what;
            continue;
        }
        EXPECT_NE(errors.find(c.named), std::string::npos) << c.what << ":\n" << errors;
        // Searching for an empty text succeeds at position 0, so without this guard each row that
        // names no second soldier would fail.
        if (std::string(c.unnamed).size() > 0) {
            EXPECT_EQ(errors.find(c.unnamed), std::string::npos) << c.what << ":\n" << errors;
        }
    }
}

}  // namespace
