/*
 * Checks how an object is carried along a chain of four-point curves, and that map data yields
 * well-formed segments for such a route. The fixture lays three segments in a bare world; a test
 * requests a move with NextRouteMove, steps frames until routeToGo changes, then compares time,
 * position, heading and look flags with values worked out from the control points. Each request
 * covers one segment, so a longer ride needs a request per segment. The last two tests use the
 * mission test data instead: one alters copies of a map document, the other starts play and
 * inspects the built scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/player/BezierCurveFollow.h"
#include "game/player/BezierCurveRoute.h"
#include "scenes/MapFile.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/MissionHarness.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// An object following a route of straight-ish segments laid end to end along +z, each 12 units
// long and bowed sideways so that position and heading both tell where on the curve it is.
struct Route : ::testing::Test {
    void SetUp() override {
        rider = world.Create("Rider");
        follow = rider->AddComponent<BezierCurveFollow>();
        player = world.Create("Player");
        // Far off to the side, so that facing the player is clearly different from facing along
        // the route.
        player->transform()->SetPosition(Vector3(-20, 0, 6));
        follow->PlayerTargetObj = player;
        // Segment i starts at z = 12 * i, exactly where the one before it ended: 0 to 12, 12 to
        // 24, 24 to 36.
        for (int i = 0; i < 3; ++i)
            AddSegment(Vector3(0, 0, 12.0f * static_cast<float>(i)));
        world.Step();  // the follower starts
    }
    // The time scale is a static shared by the whole process, so a test that changes it would
    // otherwise slow the ones that follow.
    void TearDown() override { engine::Time::timeScale = 1.0f; }

    // Builds one segment as a parent with its control points as children, in curve order. Passing
    // fewer than 4 points makes an incomplete segment; more than 4 would read past the end of
    // ctrl.
    void AddSegment(Vector3 from, int points = 4) {
        GameObject* seg = world.Create("Segment" + std::to_string(follow->routes.size()));
        const Vector3 ctrl[] = {from, from + Vector3(2, 0, 4), from + Vector3(2, 0, 8),
                                from + Vector3(0, 0, 12)};
        for (int k = 0; k < points; ++k)
            world.Create("P" + std::to_string(k), seg->transform())
                ->transform()
                ->SetPosition(ctrl[k]);
        follow->routes.emplace_back(seg->transform());
    }
    Vector3 Ctrl(int segment, int k) const {
        return follow->routes[static_cast<size_t>(segment)]->GetChild(k)->position();
    }
    // Frames until the segment in progress has ended.
    int TravelOne() {
        const int start = follow->routeToGo;
        // The end of a segment is seen only as a change of index, so the route needs at least two
        // segments: with one, the index would wrap to itself and the wait would run to its limit.
        return world.StepUntil([&] { return follow->routeToGo != start; }, 100000);
    }

    TestWorld world;
    GameObject* rider = nullptr;
    GameObject* player = nullptr;
    BezierCurveFollow* follow = nullptr;
};

TEST_F(Route, ASegmentTakesOneOverTheSpeedInScaledSeconds) {
    struct Case {
        float speed;
        float timeScale;
        double scaledSeconds;
    };
    // The expected time is 1 / speed, whatever the time scale: at speed 0.5 and scale 0.5 it is
    // still 2 scaled seconds, though that takes twice as many frames. Four cases on three segments
    // also means the last one rides segment 0 again.
    for (Case c : {Case{0.5f, 1.0f, 2.0}, Case{1.0f, 1.0f, 1.0}, Case{0.5f, 0.5f, 2.0},
                   Case{0.25f, 1.0f, 4.0}}) {
        SCOPED_TRACE(c.speed);
        engine::Time::timeScale = c.timeScale;
        const float before = engine::Time::time;
        follow->NextRouteMove(c.speed, 5.0f, false, false, false);
        ASSERT_GT(TravelOne(), 0);
        // The routine notices t >= 1 one frame after its last step.
        const double took = engine::Time::time - before;
        // The margin is two and a half frames of scaled time, about 0.042 s at scale 1 and 0.021 s
        // at scale 0.5.
        EXPECT_NEAR(took, c.scaledSeconds, 2.5 / 60.0 * c.timeScale);
        EXPECT_FLOAT_EQ(follow->tParam, 0.0f) << "reset for the next segment";
    }
}

TEST_F(Route, TheLastStepMayPassTheEndOfTheCurve) {
    // 0.7 per second at 60 frames: 86 steps end at t = 86 * 0.7 / 60, a little past 1.
    follow->NextRouteMove(0.7f, 5.0f, false, false, false);
    ASSERT_GT(TravelOne(), 0);
    // After 85 steps t is about 0.992, so one more step is taken and t ends near 1.0033. The curve
    // formula carried on to that t lands about 0.045 units beyond the last control point, well
    // over the 0.001 tolerance used below.
    const float t = 86.0f * (1.0f / 60.0f) * 0.7f;
    ASSERT_GT(t, 1.0f);
    const Vector3 expected =
        BezierCurveRoute::PointAt(Ctrl(0, 0), Ctrl(0, 1), Ctrl(0, 2), Ctrl(0, 3), t);
    EXPECT_LT(Vector3::Distance(rider->transform()->position(), expected), 1e-3f);
    EXPECT_GT(Vector3::Distance(rider->transform()->position(), Ctrl(0, 3)), 1e-3f)
        << "not snapped to the last control point";
}

TEST_F(Route, TheRouteWrapsToTheFirstSegmentAfterTheLast) {
    std::vector<int> travelled;
    for (int i = 0; i < 4; ++i) {
        travelled.push_back(follow->routeToGo);
        follow->NextRouteMove(2.0f, 5.0f, false, false, false);
        ASSERT_GT(TravelOne(), 0);
    }
    EXPECT_EQ(travelled, (std::vector<int>{0, 1, 2, 0}));
    // Segment 0 ends at z = 12 and segment 2 at z = 36, so the position alone tells which one was
    // ridden last.
    EXPECT_LT(Vector3::Distance(rider->transform()->position(), Ctrl(0, 3)), 0.2f)
        << "the fourth leg travelled the first segment again";
}

TEST_F(Route, WithoutALookAtChoiceTheObjectMovesWithoutTurning) {
    // A heading that is neither the default nor the route's direction, so any turn towards either
    // would show.
    const engine::Quaternion heading = engine::Quaternion::Euler(0, 30, 0);
    rider->transform()->SetRotation(heading);
    follow->NextRouteMove(1.0f, 5.0f, false, false, false);
    bool moved = false;
    // The z values of the control points are evenly spaced, so z = 12 * t: at speed 1, 40 frames
    // bring the object to about z = 8, still inside the segment. The heading is checked every
    // frame to catch a turn that is later undone.
    for (int i = 0; i < 40; ++i) {
        world.Step();
        moved = moved || rider->transform()->position().z > 1.0f;
        ASSERT_LT(engine::Quaternion::Angle(rider->transform()->rotation(), heading), 1e-3f);
    }
    EXPECT_TRUE(moved);
}

// The look target of a segment: the player before the end point, the end point before the
// start point; chosen while the object is farther from the end than a share of its distance
// when the segment began (a third for the player, half for the points), then kept to the end.
TEST_F(Route, LookAtChoicesPickOneTargetByDistanceAndKeepItToTheSegmentsEnd) {
    struct Case {
        const char* name;
        bool player, start, last;
        float startZ;  // where the object is when the segment begins
        int expected;  // 0 none, 1 player, 2 last, 3 start
    };
    // From z = 0 the end is 12 units away, so the player is chosen beyond 4 units and a point
    // beyond 6, which holds from the start. From z = -100 the distance is 112 and the limits are
    // about 37 and 56, while the curve itself is never more than 12 from its end.
    const Case cases[] = {
        {"player before last", true, false, true, 0.0f, 1},
        {"last before start", false, true, true, 0.0f, 2},
        {"start alone", false, true, false, 0.0f, 3},
        // From 100 units back the curve never gets beyond a third (or half) of that distance
        // from its end, so no target is ever chosen.
        {"player, from far back", true, false, false, -100.0f, 0},
        {"last, from far back", false, false, true, -100.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        follow->routeToGo = 0;
        // The position has to be set before the move is requested, because the distance at the
        // segment's beginning sets the limit for choosing a target.
        rider->transform()->SetPosition(Vector3(0, 0, c.startZ));
        follow->NextRouteMove(1.0f, 5.0f, c.player, c.start, c.last);
        int steps = 0;
        while (follow->routeToGo == 0 && steps < 1000) {
            world.Step();
            // The step that ends the segment also clears the flags, so it must not be compared
            // with the expected choice.
            if (follow->routeToGo != 0) break;
            ++steps;
            const int chosen = follow->CanLookTowardsPlayer  ? 1
                               : follow->CanLookTowardsLast  ? 2
                               : follow->CanLookTowardsStart ? 3
                                                             : 0;
            ASSERT_EQ(chosen, c.expected) << "step " << steps;
            // The chain above reports only the first flag it finds set; this makes sure no second
            // one is hidden behind it.
            ASSERT_LE(static_cast<int>(follow->CanLookTowardsPlayer) +
                          static_cast<int>(follow->CanLookTowardsLast) +
                          static_cast<int>(follow->CanLookTowardsStart),
                      1);
        }
        // A segment at speed 1 lasts about 60 frames. Without this check, a segment that ended at
        // once would pass with no choice ever examined.
        EXPECT_GT(steps, 30);
        EXPECT_FALSE(follow->CanLookTowardsPlayer || follow->CanLookTowardsLast ||
                     follow->CanLookTowardsStart)
            << "every flag is cleared at the end";
        const engine::Quaternion held = rider->transform()->rotation();
        world.StepFrames(10);
        EXPECT_LT(engine::Quaternion::Angle(rider->transform()->rotation(), held), 1e-3f)
            << "no turning between segments";
    }
}

TEST_F(Route, TheLookTargetIsThePlayerWhileItsChoiceHolds) {
    follow->NextRouteMove(0.5f, 5.0f, true, false, false);
    // At speed 0.5 this is about a quarter of the way along, near z = 3.
    world.StepFrames(30);
    ASSERT_TRUE(follow->CanLookTowardsPlayer);
    const Vector3 toPlayer =
        (player->transform()->position() - rider->transform()->position()).normalized();
    // Still facing along +z would give a dot product of only about 0.14. The 0.9 limit allows some
    // 25 degrees for a turn that is still easing in.
    EXPECT_GT(Vector3::Dot(rider->transform()->forward(), toPlayer), 0.9f);
}

TEST_F(Route, ARequestDuringASegmentStartsWhenItEnds) {
    follow->NextRouteMove(0.5f, 5.0f, false, false, false);
    world.StepFrames(30);
    follow->NextRouteMove(0.5f, 5.0f, false, false, false);
    EXPECT_EQ(follow->routeToGo, 0) << "still on the first segment";
    const int first = TravelOne();
    // A segment at speed 0.5 takes 120 frames and 30 have passed. Had the second request restarted
    // the segment, about 120 would remain instead of 90.
    EXPECT_NEAR(first, 120 - 30, 3) << "at the first segment's own pace";
    ASSERT_EQ(follow->routeToGo, 1);
    // The held request needs a frame after the index changes before its segment is running.
    world.Step();
    EXPECT_TRUE(follow->segmentRunning()) << "the held request goes on with the next segment";
    EXPECT_NEAR(TravelOne(), 120, 3);
}

TEST_F(Route, ASegmentWithoutFourControlPointsIsPassedOver) {
    follow->routes.clear();
    AddSegment(Vector3(0, 0, 0), 3);
    AddSegment(Vector3(0, 0, 0));
    // Capturing has to begin before the step that passes over the segment, or the warning would be
    // missed.
    testing_support::LogCapture log;
    follow->NextRouteMove(1.0f, 5.0f, false, false, false);
    world.Step();
    EXPECT_EQ(follow->routeToGo, 1);
    EXPECT_TRUE(log.Contains("segment 0", engine::LogLevel::Warning));
    follow->NextRouteMove(1.0f, 5.0f, false, false, false);
    // About 60 frames are expected at speed 1, so more than 50 tells a real ride from another
    // skip. With two segments the index goes from 1 back to 0.
    EXPECT_GT(TravelOne(), 50) << "the next segment is travelled as usual";
}

// The map file: every camera segment has its four control points, or the map is refused with
// the map, the mission and the segment named.
TEST(CameraRouteContent, ASegmentWithoutExactlyFourPointsIsAnErrorNamingMapMissionAndSegment) {
    engine::content::ContentErrors loaded;
    const std::string file = testing_support::MissionHarness::FixturePath("maps/fixture.json");
    auto json = engine::content::ReadJsonFile(file, loaded, "maps/fixture.json");
    ASSERT_TRUE(json) << loaded.ToString();
    struct Case {
        const char* name;
        nlohmann::json points;  // null: the field removed
        std::string path;
        std::string reason;
    };
    // A wrong number of points is reported against the whole array, a bad coordinate against the
    // one point that holds it, here index 2. The nullptr entry becomes a JSON null, which the loop
    // turns into a removed field.
    const Case cases[] = {
        {"three", nlohmann::json::array({{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}),
         "$.missions[1].camera.route[1].points",
         "map \"Fixture\", mission 1, camera segment 1 has 3 control points"},
        {"five", nlohmann::json::array({{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 1, 5}}),
         "$.missions[1].camera.route[1].points", "has 5 control points"},
        {"outside the map", nlohmann::json::array({{1, 1, 1}, {1, 1, 2}, {1, 1e6, 3}, {1, 1, 4}}),
         "$.missions[1].camera.route[1].points[2]", "outside the map"},
        {"missing", nullptr, "$.missions[1].camera.route[1].points", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy, so one case's damage does not carry over to the next.
        nlohmann::json doc = *json;
        nlohmann::json& seg = doc["missions"][1]["camera"]["route"][1];
        if (c.points.is_null())
            seg.erase("points");
        else
            seg["points"] = c.points;
        engine::content::ContentErrors errors;
        mapfile::ReadMap(engine::content::JsonReader(doc, errors, "maps/fixture.json"));
        // Exactly one error: a bad segment must not set off further complaints. The check also
        // guards the access to the first element below.
        ASSERT_EQ(errors.size(), 1u) << errors.ToString();
        const auto& e = errors.all()[0];
        EXPECT_EQ(e.file, "maps/fixture.json");
        EXPECT_EQ(e.path, c.path);
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
    }
}

TEST(CameraRouteContent, TheMapSceneBuildsEachSegmentWithItsControlPointsAsChildren) {
    testing_support::MissionHarness m;
    ASSERT_TRUE(m.StartPlay());
    std::vector<BezierCurveRoute*> curves = m.world().FindObjectsOfType<BezierCurveRoute>(true);
    // With no curves the loop below would check nothing and still pass.
    ASSERT_FALSE(curves.empty());
    for (BezierCurveRoute* curve : curves) {
        engine::Transform* t = curve->transform();
        ASSERT_GE(t->childCount(), 4);
        // Child order matters as well as presence: the fixture's segments above have no curve
        // component, so a follower finds its control points purely as children 0 to 3.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(t->GetChild(k), curve->controlPoints[static_cast<size_t>(k)].get());
        EXPECT_LT(Vector3::Distance(t->position(), t->GetChild(0)->position()), 1e-4f)
            << "a segment's object sits on its first point unless placed";
    }
}

}  // namespace
