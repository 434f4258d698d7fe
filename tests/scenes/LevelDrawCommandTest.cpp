// `sniper level draw` run as a level designer runs it, on a small map whose every marker and
// route is known, and the drawing module's curve sampling.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "scenes/LevelDrawing.h"
#include "scenes/MapFile.h"
#include "tests/scenes/SniperCommand.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;
namespace fs = std::filesystem;

namespace {

using scenes_testing::Result;
using scenes_testing::RunSniper;

// Two firing positions, a camera route of two curve segments, two soldiers (one with a cover, two
// miss-fire points and a patrol of three points), a boss, a VIP, a civilian, a chest and a barrel;
// one piece of geometry is switched off for the mission.
constexpr const char* kMap = R"({
  "name": "City",
  "geometry": [
    {"name": "Ground", "shape": "box", "position": [0, -0.5, 20], "size": [30, 1, 50]},
    {"name": "Gate", "shape": "box", "position": [0, 1, 30], "size": [6, 2, 1]}
  ],
  "barrels": [{"position": [4, 0.6, 20]}],
  "missions": [{
    "player": {"position": [0, 0, 0], "route": [
      {"position": [0, 0, 10], "enemies": 2, "viewTurn": 45},
      {"position": [0, 0, 20], "enemies": 2}]},
    "camera": {"position": [1, 2, -2], "route": [
      {"points": [[1, 2, -2], [2, 2, 1], [2, 2, 5], [1, 2, 8]]},
      {"position": [1, 2, 8], "points": [[1, 2, 8], [0, 2, 11], [0, 2, 15], [1, 2, 18]]}]},
    "soldiers": {"health": [100, 120], "points": [
      {"position": [-3, 0, 25], "rotation": [0, 180, 0], "checkId": 0,
       "route": [{"position": [-3, 0, 25]}, {"position": [-1, 0, 26]}, {"position": [-2, 0, 28]}],
       "cover": {"position": [-3, 0, 24]}, "missFire": [[0, 0.2, 12], [1, 0.2, 12]]},
      {"position": [3, 0, 26], "rotation": [0, 180, 0], "checkId": 0}]},
    "boss": {"health": [300, 400], "point": {"position": [0, 0, 35], "checkId": 1}},
    "vips": {"health": [100, 100], "points": [{"position": [2, 0, 33], "route": [{"position": [2, 0, 40]}]}]},
    "civilians": {"points": [{"position": [-5, 0, 15], "route": [{"position": [-5, 0, 18]}]}]},
    "chest": {"position": [5, 0.5, 12]},
    "objectsToTurnOff": ["Gate"]
  }, {
    "player": {"position": [0, 0, 0], "route": [{"position": [0, 0, 10], "enemies": 1}]},
    "camera": {"position": [1, 2, -2]},
    "soldiers": {"points": [{"position": [0, 0, 20], "checkId": 0}]}
  }]
})";

// Gives each test its own content folder with maps/city.json as its sole file. There is no
// missions.json, no layout and no other map, so the tests also hold the command to working from a
// map file alone. GoogleTest builds a new fixture object for each test, so a test may overwrite
// the map without affecting the others.
class LevelDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates the content folder and maps below it in one call. Opening a stream does not
        // create folders, so without this the map would silently not be written.
        fs::create_directories(content() / "maps");
        std::ofstream(content() / "maps" / "city.json") << kMap;
    }
    fs::path content() const { return folder_.path() / "content"; }
    // Outputs and event logs go beside the content folder, so they are not mistaken for authored
    // files.
    fs::path file(const std::string& name) const { return folder_ / name; }

    // Points the command at the fixture's content through the environment. The tests that call
    // RunSniper directly do without this and so do not see the small map.
    Result Run(const std::string& arguments) const {
        return RunSniper(arguments, "SNIPER_CONTENT_DIR='" + content().string() + "'");
    }

    // A file that was not written reads as an empty string. Tests that expect a count of zero must
    // therefore first make sure that there is a drawing.
    static std::string Read(const fs::path& f) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Elements whose opening tag contains every one of `parts`.
    static int Count(const std::string& svg, std::initializer_list<std::string> parts) {
        // Counts lines, not elements, so it relies on the drawing putting each element on a line
        // of its own; two on one line would count once. The parts may stand in any order on the
        // line.
        int n = 0;
        std::istringstream lines(svg);
        for (std::string line; std::getline(lines, line);) {
            bool all = true;
            for (const std::string& p : parts)
                all = all && line.find(p) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }

    TempFolder folder_{"sniper-level"};
};

TEST_F(LevelDraw, EveryMarkerAndRouteOfTheMissionIsDrawnInItsColour) {
    // The command counts missions from 1, so mission 1 is the first entry of the map's missions
    // array.
    const Result run = Run("level draw --map City --mission 1 -o '" + file("m.svg").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("City mission 1 drawn in " + file("m.svg").string()),
              std::string::npos)
        << "the file written is named: " << run.output;
    const std::string svg = Read(file("m.svg"));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. It also rules out an empty file, on which the zero counts further down would
    // pass.
    ASSERT_EQ(svg.rfind("<svg ", 0), 0u) << svg.substr(0, 200);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    // The expected number of markers of one kind and the colour they share.
    struct Expect {
        const char* kind;
        int count;
        const char* stroke;
    };
    // Two soldiers and the VIP are marked as enemies, as the map scene marks them.
    const Expect markers[] = {{"Player", 1, "#00FF00"},
                              {"MovePointsPlayer", 2, "#00FF00"},
                              {"CameraPos", 1, "#FFFFFF"},
                              {"MovePointsCamera", 2, "#00FF00"},
                              {"Enemy", 3, "#FF0000"},
                              {"Boss", 1, "#FF0000"},
                              {"Civilian", 1, "#00FF00"},
                              {"MovePointsEnemy", 3 + 1, "#FF0000"},
                              {"MovePointsCivilian", 1, "#FFEB04"},
                              {"EnemyCoverPoint", 1, "#FF0000"},
                              {"EnemyMissFirePoints", 2, "#FF0000"},
                              {"Chest", 1, "#FFEB04"},
                              {"Explosive", 1, "#FFEB04"}};
    // Each kind is counted twice, without and with its colour. Equal counts mean that no marker of
    // the kind has another colour. The four enemy move points are the first soldier's three patrol
    // points and the VIP's single one; the barrel belongs to the map rather than the mission and
    // is still drawn.
    for (const Expect& e : markers) {
        const std::string kind = std::string("data-kind=\"") + e.kind + "\"";
        EXPECT_EQ(Count(svg, {"class=\"marker-wire\"", kind}), e.count) << e.kind;
        EXPECT_EQ(Count(svg, {"class=\"marker-wire\"", kind, std::string("stroke=\"") + e.stroke}),
                  e.count)
            << e.kind << " in its kind's colour";
        // A marker is made of three parts, a wire, a dot and a ray, so each part has to appear as
        // often as the marker does.
        EXPECT_EQ(Count(svg, {"class=\"marker-dot\"", kind}), e.count) << e.kind;
        EXPECT_EQ(Count(svg, {"class=\"marker-ray\"", kind}), e.count) << e.kind;
    }
    // The role tells the VIP apart from the two soldiers that share its kind and colour.
    EXPECT_EQ(Count(svg, {"class=\"marker-wire\"", "data-kind=\"Enemy\"", "data-role=\"vip\""}), 1);

    // The player's route: a green line from the start, white between its points, not closed.
    // The camera's (2 points) and the patrol (3) close back to their first point.
    EXPECT_EQ(Count(svg, {"class=\"route-start\"", "stroke=\"#00FF00\""}), 1);
    // An open route of n points has n - 1 steps and a closed one has n. That gives 1 for the
    // player's two points, 2 for the camera's two and 3 for the patrol's three, six in all. The
    // routes of the VIP and the civilian have one point each and add none.
    EXPECT_EQ(Count(svg, {"class=\"route-step\"", "stroke=\"#FFFFFF\""}), 1 + 2 + 3);
    EXPECT_EQ(Count(svg, {"class=\"route-cover\"", "stroke=\"#0000FF\""}), 1);
    // One line for each of the first soldier's two miss-fire points; the second soldier has
    // neither these nor a cover.
    EXPECT_EQ(Count(svg, {"class=\"route-missfire\"", "stroke=\"#000000\""}), 2);
    // The gate is switched off while this mission plays.
    EXPECT_EQ(Count(svg, {"class=\"geometry\""}), 1);
    // The name must be gone entirely, not just drawn under another class.
    EXPECT_EQ(Count(svg, {"data-name=\"Gate\""}), 0);
    EXPECT_EQ(Count(svg, {"class=\"impact-wire\""}), 0) << "no event log given";
    // Each camera segment's curve: 21 samples from t = 0 to 1 and its two handles.
    EXPECT_EQ(Count(svg, {"class=\"bezier-sample\""}), 2 * 21);
    EXPECT_EQ(Count(svg, {"class=\"bezier-handle\""}), 2 * 2);
}

TEST_F(LevelDraw, ARunsImpactsAndAlarmsOfThisMissionOnly) {
    // The log holds one JSON object per line; the neighbouring literals are joined by the
    // compiler, so an event split over two source lines is still one line in the file. The first
    // event has no shots and must be passed over. The last belongs to the second mission and must
    // be left out.
    std::ofstream(file("events.jsonl"))
        << R"({"t":1,"frame":60,"source":"platform","event":"url_opened"})"
           "\n"
        << R"({"t":9,"frame":540,"source":"game","event":"mission_shots","map":"City","mission":0,)"
           R"("impacts":[[0,1,25],[3,1,26]],"alarms":[[0,1,25]],"alarmRange":20})"
           "\n"
        << R"({"t":30,"frame":1800,"source":"game","event":"mission_shots","map":"City","mission":1,)"
           R"("impacts":[[0,1,20]],"alarms":[],"alarmRange":20})"
           "\n";
    // The log counts missions from 0 and the command from 1, so --mission 1 selects the event with
    // "mission":0. The map is given in lower case here, although both the map file and the log
    // spell it City.
    const Result run = Run("level draw --map city --mission 1 -o '" + file("m.svg").string() +
                           "' --events '" + file("events.jsonl").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string svg = Read(file("m.svg"));
    // Two impacts belong to the chosen mission. Taking in the other mission's event would make
    // three.
    EXPECT_EQ(Count(svg, {"class=\"impact-wire\""}), 2);
    EXPECT_EQ(Count(svg, {"class=\"impact-dot\""}), 2);
    EXPECT_EQ(Count(svg, {"class=\"alarm-size\""}), 1);
    // The alarm sphere's radius is the run's alarm range, 20 m at 6 pixels a metre.
    EXPECT_EQ(Count(svg, {"class=\"alarm-range\"", "r=\"120.0\""}), 1) << svg;
}

TEST_F(LevelDraw, AllDrawsEveryMissionOfEveryAuthoredMap) {
    // The output folder does not exist yet, so the command has to create it. Two missions are
    // expected because the fixture's single map has two; maps that are not authored are passed
    // over instead of failing the run.
    const Result run = Run("level draw --all '" + file("pictures").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("2 missions drawn"), std::string::npos) << run.output;
    // Counted from 1, as the player and every other command count missions.
    EXPECT_TRUE(fs::exists(file("pictures") / "City_01.svg"));
    EXPECT_TRUE(fs::exists(file("pictures") / "City_02.svg"));
    // The picture's own title has to agree with its file name. A mix of counting from 0 and from 1
    // would put the wrong mission in City_02.svg.
    EXPECT_NE(Read(file("pictures") / "City_02.svg").find("City mission 2"), std::string::npos);
}

TEST_F(LevelDraw, WhatCannotBeDrawnIsRefusedWithTheReason) {
    // The impact has two coordinates where three are needed. The error is expected to name both
    // the line of the log and the element in it.
    std::ofstream(file("bad.jsonl"))
        << R"({"source":"game","event":"mission_shots","map":"City","mission":0,"impacts":[[1,2]]})"
        << "\n";
    const std::string out = "-o '" + file("m.svg").string() + "'";
    // The exit code tells two kinds of refusal apart: 2 when the command line asks for something
    // impossible, 1 when a file is missing, malformed or cannot be written. Harbour is no known
    // map and gives 2, whereas Town is a known name without a file in this folder and gives 1.
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"level draw --map Harbour --mission 1 " + out, 2, "unknown map \"Harbour\""},
        {"level draw --map City --mission 3 " + out, 2,
         "has missions 1 to 2 (counted from 1), no mission 3"},
        {"level draw --map City --mission 0 " + out, 2, "--mission: must be a whole number from 1"},
        {"level draw --map Town --mission 1 " + out, 1, "maps/town.json: the map is not authored"},
        {"level draw --map City --mission 1", 2, "give either -o"},
        {"level draw --map City --mission 1 " + out + " --events '" + file("bad.jsonl").string() +
             "'",
         1, "line 1.impacts[0]: expected [x, y, z]"},
        {"level draw --map City --mission 1 " + out + " --events '" + file("none.jsonl").string() +
             "'",
         1, "cannot read the event log"},
        {"level draw --map City --mission 1 -o '" + file("no/such/dir/m.svg").string() + "'", 1,
         "cannot write"},
    };
    for (const Case& c : cases) {
        const Result run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                 << run.output;
    }
    // Comes after the loop because it replaces the map that the cases above depend on. With no
    // missions in the file, the error must point at the field in the map, not say that mission 1
    // is out of range.
    std::ofstream(content() / "maps" / "city.json") << R"({"name": "City", "geometry": []})";
    const Result broken = Run("level draw --map City --mission 1 " + out);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.output.find("maps/city.json: $.missions"), std::string::npos) << broken.output;
}

// A real run leaves each mission's shots in its event log, and the drawing reads them back.
TEST(LevelDrawOfARun, ThePlayedMissionsShotsAreDrawn) {
    TempFolder data("sniper-level-run");
    // Runs on the game's own content, not the fixture's small map. The fixed seed is there so that
    // the bot plays the same mission from one run to the next.
    const Result play =
        RunSniper("--seed 1 --data-dir '" + data.path().string() + "' auto --missions 1");
    // The drawing below needs the event log of a completed run, so there is no point in going on
    // after a failure.
    ASSERT_EQ(play.exitCode, 0) << play.output;
    const fs::path svg = data / "city0.svg";
    // The log is the one the game itself left in its data folder. This ties the format the game
    // writes to the format the drawing reads, which the handwritten logs above cannot do.
    const Result draw = RunSniper("level draw --map City --mission 1 -o '" + svg.string() +
                                  "' --events '" + (data / "events.jsonl").string() + "'");
    ASSERT_EQ(draw.exitCode, 0) << draw.output;
    std::ifstream in(svg);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    size_t impacts = 0;
    // Counts occurrences in the text, resuming one character after the last match, so several
    // elements on a line would be counted separately.
    for (size_t at = text.find("class=\"impact-wire\""); at != std::string::npos;
         at = text.find("class=\"impact-wire\"", at + 1))
        ++impacts;
    // The bot won the mission, so at least one shot per enemy struck somewhere.
    EXPECT_GE(impacts, 7u);
    EXPECT_NE(text.find("class=\"alarm-range\""), std::string::npos) << "rifle shots alarm";
}

// Curves are sampled at t = 0, 0.05, ..., 1 from p0 to p3, with their two handles drawn.
TEST(LevelDrawing, BezierSegmentsAreSampledEveryTwentiethOfT) {
    // The control points form three sides of a square, so the curve starts and ends at z = 0 and
    // bulges towards z = 10. The values at its middle can be worked out by hand.
    const leveldrawing::BezierSegment s = {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 10),
                                           engine::Vector3(10, 0, 10), engine::Vector3(10, 0, 0)};
    const auto points = leveldrawing::SampleBezier(s);
    // Twenty steps of 0.05 need 21 points, because both ends are included. The assertion also
    // protects the fixed index 10 used below.
    ASSERT_EQ(points.size(), 21u);
    EXPECT_NEAR(points.front().x, 0, 1e-5);
    EXPECT_NEAR(points.back().x, 10, 1e-5);
    EXPECT_NEAR(points.back().z, 0, 1e-5);
    // t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
    EXPECT_NEAR(points[10].x, 5.0f, 1e-4);
    // Sample 10 is t = 0.5. For x the formula gives (0 + 0 + 30 + 10) / 8 = 5 and for z (0 + 30 +
    // 30 + 0) / 8 = 7.5.
    EXPECT_NEAR(points[10].z, 7.5f, 1e-4);

    engine::content::ContentErrors errors;
    mapfile::Map map;
    map.name = "City";
    // A mission with a single player route point, built in memory, is all the drawing gets; the
    // curves are handed over through the options.
    map.missions.emplace_back();
    map.missions[0].playerRoute.emplace_back();
    leveldrawing::DrawOptions options;
    // The same segment is given twice, so the totals also show that equal curves are not merged: 2
    // x 21 samples and 2 x 2 handles.
    options.curves = {s, s};
    // The mission is an index counted from 0 here, unlike the command's --mission.
    const std::string svg = leveldrawing::DrawMission(map, 0, options);
    // The search is for the bare class name anywhere in the text, so a mention outside the
    // elements, in a style sheet for instance, would raise the count and fail the test.
    size_t samples = 0, handles = 0;
    for (size_t at = svg.find("bezier-sample"); at != std::string::npos;
         at = svg.find("bezier-sample", at + 1))
        ++samples;
    for (size_t at = svg.find("bezier-handle"); at != std::string::npos;
         at = svg.find("bezier-handle", at + 1))
        ++handles;
    EXPECT_EQ(samples, 42u);
    EXPECT_EQ(handles, 4u);
}

}  // namespace
