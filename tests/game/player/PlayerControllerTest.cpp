/*
 * Drives the player's controller through running missions and checks when a press turns into a
 * shot, how health is shown, and how the player walks from point to point. The trigger tests share
 * a fixture that brings the mission to a state where shooting is allowed; the others build their
 * own harness, because some need the moment before the first point is reached. Timing is counted
 * in world steps, so the frames spent by the helpers belong to the sums.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerMovePointData.h"
#include "game/player/WeaponsCameraRotation.h"
#include "scenes/MapFile.h"
#include "tests/support/game/MissionHarness.h"

using engine::Input;
using testing_support::MissionHarness;

namespace {

// Each test gets a new mission, so the shot count starts at zero and can be compared with absolute
// numbers.
struct Fire : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(m.StepUntilReady()); }
    int Shots() const { return m.game().TotalBulletFired; }
    // The step lets the controller see the button, so a press costs one frame before any Hold
    // begins. Release works the same way.
    void Press() {
        Input::PressButton("Fire1");
        m.world().Step();
    }
    void Hold(int frames) { m.world().StepFrames(frames); }
    void Release() {
        Input::ReleaseButton("Fire1");
        m.world().Step();
    }
    MissionHarness m{{.mission = 0}};
};

TEST_F(Fire, QuickTapFiresAfterTheRaiseAndLaterReleasesFireAtOnce) {
    Press();
    EXPECT_TRUE(m.player().WeaponDrawn);
    Hold(5);
    Release();
    EXPECT_EQ(Shots(), 0) << "a tap waits 0.2 s for the raise";
    // The wait runs from the release: 11 frames bring no shot and the twelfth does, which is 0.2 s
    // at 60 frames a second.
    m.world().StepFrames(11);
    EXPECT_EQ(Shots(), 0);
    m.world().StepFrames(1);
    EXPECT_EQ(Shots(), 1);
    EXPECT_TRUE(m.player().WeaponDrawn) << "the weapon stays raised after a shot";

    // The weapon is still up from the first shot, so this tap of two frames needs no wait for the
    // raise.
    Press();
    Release();
    EXPECT_EQ(Shots(), 2) << "once a shot was made in this draw, a release fires at once";
}

TEST_F(Fire, LongHoldFiresOnRelease) {
    Press();
    // The hold outlasts the raise, yet no shot may come while the button is down; the frame of the
    // release fires it.
    Hold(31);
    EXPECT_EQ(Shots(), 0);
    Release();
    EXPECT_EQ(Shots(), 1);
}

TEST_F(Fire, ReleaseOverTheCancelAreaLowersWithoutFiring) {
    Press();
    Hold(40);
    // The cancel has to be signalled before the release, since the release is what decides between
    // firing and lowering.
    m.player().OnCancelAimEnter();
    Release();
    // These 20 frames are more than the 12 a delayed tap shot needs, so a shot that was merely
    // postponed would be caught.
    m.world().StepFrames(20);
    EXPECT_EQ(Shots(), 0);
    EXPECT_FALSE(m.player().WeaponDrawn);
    EXPECT_EQ(m.game().NumberOfBullets, m.game().TotalNumberOfBullets) << "no round used";
}

TEST_F(Fire, WeaponLowersAfter200IdleFrames) {
    Press();
    Hold(35);
    Release();
    ASSERT_EQ(Shots(), 1);
    // The limit is pinned to a window of two frames: still raised 198 frames after the release
    // step, lowered at 200.
    m.world().StepFrames(198);
    EXPECT_TRUE(m.player().WeaponDrawn);
    m.world().StepFrames(2);
    EXPECT_FALSE(m.player().WeaponDrawn);
}

TEST_F(Fire, PressWhileWalkingOrReloadingDoesNothing) {
    // The state of a reload is set by hand, which saves playing one through.
    m.player().IsReloading = true;
    m.player().CanShoot = false;
    Press();
    EXPECT_FALSE(m.player().WeaponDrawn);
    // The button must go up here, or the second attempt would not be a new press. With reloading
    // over and shooting allowed again, Moving is then the one thing left to block the draw.
    Release();
    m.player().IsReloading = false;
    m.player().CanShoot = true;
    m.player().Moving = true;
    Press();
    EXPECT_FALSE(m.player().WeaponDrawn);
}

TEST(Health, ColoursByAbsoluteHealth) {
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StartPlay());
    ControllerManager& c = m.player();
    struct Case {
        float health;
        engine::Color expected;
    };
    // The values sit on both sides of each limit: above 60 is normal, above 40 up to 60 is hurt,
    // and 40 or less is critical. The bar shows health over 100, so 61 fills it to 0.61.
    for (Case k : {Case{61, c.HealthColor_normal}, Case{60, c.HealthColor_hurt},
                   Case{41, c.HealthColor_hurt}, Case{40, c.HealthColor_cirtical}}) {
        c.SetHealth(k.health);
        EXPECT_EQ(c.HealthFill->color, k.expected) << k.health;
        EXPECT_EQ(c.HealthIcon->color, k.expected) << k.health;
        EXPECT_FLOAT_EQ(c.HealthFill->fillAmount(), k.health / 100.0f);
    }
}

TEST(Health, HitsBehindCoverMissAndTheTrailingBarCatchesUp) {
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    // The return value tells whether the hit counted. A miss must also leave the health untouched,
    // which the next line checks.
    EXPECT_FALSE(c.PlayerTakeDamage(25.0f)) << "weapon lowered: the shot misses";
    EXPECT_EQ(c.CurrentHealth, 100.0f);
    c.DrawWeapon();
    EXPECT_TRUE(c.PlayerTakeDamage(25.0f));
    EXPECT_EQ(c.CurrentHealth, 75.0f);
    // No step has run since the hit, so the trailing bar is still full while the health is already
    // 75. It reaches 0.75 within the 4 seconds below.
    EXPECT_FLOAT_EQ(c.HealthFillDelayer->fillAmount(), 1.0f) << "the trailing bar waits";
    m.world().StepSeconds(4.0);
    EXPECT_FLOAT_EQ(c.HealthFillDelayer->fillAmount(), 0.75f);
}

TEST(Walk, ArrivesAlignsAndMovesOnAfterThePointsKills) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    // The index counts points reached, so after the first arrival it is 1 while the point stood on
    // is MovePoints[0].
    EXPECT_EQ(c.MoveIndex, 1);
    PlayerMovePointData* point = c.MovePoints[0].get();
    engine::Transform* body = c.myNavMeshAgent->transform();
    EXPECT_LE(engine::Vector3::Distance(body->position(), point->transform()->position()), 0.2f);
    EXPECT_LE(engine::Quaternion::Angle(body->localRotation(), point->transform()->localRotation()),
              1.0f);

    // Just soldiers tied to the first point count towards leaving it, and three of them are enough
    // here.
    auto soldiers = m.Agents(AiType::Enemy);
    int killed = 0;
    for (AiScriptBase* ai : soldiers)
        if (ai->MovePointCheckId == 0 && killed < 3) {
            m.Kill(ai);
            ++killed;
        }
    ASSERT_EQ(killed, 3);
    // The kills alone must not start the walk; it follows after a delay, and 1.6 s lies just past
    // it.
    EXPECT_FALSE(c.Moving);
    m.world().StepSeconds(1.6);
    EXPECT_TRUE(c.Moving) << "walks on 1.5 s after the last kill of the point";
    EXPECT_FALSE(c.ControllerHudBase->activeSelf()) << "controls hidden while walking";
    ASSERT_TRUE(m.StepUntilReady());
    EXPECT_EQ(c.MoveIndex, 2);
    // The count of the point starts again on arrival, so the three earlier kills do not help to
    // clear the second one.
    EXPECT_EQ(c.EnemiesKilledOnThisPoint, 0);
}

// The map check measures where an alerted soldier can stand against each point's view: the rig
// must hold the heading and place the check assumes, and the point's turn must be the one the
// look pivots allow there.
TEST(Walk, EachPointTurnsTheViewAsFarAsItsMapSaysFromTheHeadingTheMapCheckMeasures) {
    engine::content::ContentErrors errors;
    // The map is read here a second time, apart from the harness, so the expected values come from
    // the map data and not from the rig under test.
    auto json = engine::content::ReadJsonFile(MissionHarness::FixturePath("maps/fixture.json"),
                                              errors, "fixture.json");
    ASSERT_TRUE(json.has_value());
    const mapfile::Map map =
        mapfile::ReadMap(engine::content::JsonReader(*json, errors, "fixture.json"));
    // Reading the file and building the map report into the same error list, so it is checked once
    // both are done.
    ASSERT_TRUE(errors.ok()) << errors.ToString();
    const mapfile::Mission& mission = map.missions[0];

    MissionHarness m({.mission = 0});
    for (size_t point = 0; point < 2; ++point) {
        SCOPED_TRACE(point);
        if (point > 0) {
            // Going on means clearing the point before: at loop index 1 the soldiers with id 0 are
            // killed, and their number must match what the map gives for that point.
            int killed = 0;
            for (AiScriptBase* ai : m.Agents(AiType::Enemy))
                if (ai->MovePointCheckId == static_cast<int>(point) - 1 && !ai->IsDead) {
                    m.Kill(ai);
                    ++killed;
                }
            ASSERT_EQ(killed, mission.playerRoute[point - 1].enemies);
            // Without this wait the player would still be standing ready at the old point, and
            // StepUntilReady could return there.
            m.world().StepSeconds(1.6);
        }
        ASSERT_TRUE(m.StepUntilReady());
        m.world().StepSeconds(2.0);  // the rig settles on its heading
        const RotationLock& turn =
            WeaponsCameraRotation::instance->RotationLocks.LeftRightRotationLock;
        // The map holds one angle for both sides, so a viewTurn of 50 would mean limits of -50 and
        // 50.
        EXPECT_FLOAT_EQ(turn.Max, mission.playerRoute[point].viewTurn);
        EXPECT_FLOAT_EQ(turn.Min, -mission.playerRoute[point].viewTurn);
        const mapfile::FiringView view = mapfile::FiringViewAt(mission, point);
        engine::Transform* base = CiniCameraController::instance->CameraBaseHolder->transform();
        const engine::Vector3 forward = base->rotation() * engine::Vector3::forward;
        // Heading is measured from +z towards +x, hence x before z, and the factor turns radians
        // into degrees: a forward of (1, 0, 0) gives 90.
        EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, view.heading, 1.0f);
        EXPECT_NEAR(base->position().x, view.position.x, 0.1f);
        EXPECT_NEAR(base->position().z, view.position.z, 0.1f);
    }
    EXPECT_EQ(m.player().MoveIndex, 2);
}

TEST(Walk, AKillBeforeTheFirstPointIsHarmless) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    // With the index at 0 the player has not arrived anywhere, so the kill cannot be booked to a
    // current point. The frames after it let follow-up work run, and the mission's total must
    // still rise.
    ASSERT_EQ(m.player().MoveIndex, 0);
    m.Kill(m.Agents(AiType::Enemy).at(0));
    m.world().StepFrames(5);
    EXPECT_EQ(m.game().TotalKills, 1);
}

}  // namespace
