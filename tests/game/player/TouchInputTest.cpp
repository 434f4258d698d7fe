/*
 * Checks how raw look, fire and screen-edge input reaches the player's controls in a running
 * mission. Each test feeds axis or button events, or calls the edge handlers, and then steps the
 * world, since the results are read after a frame has run. The fire test reads flags on the input
 * manager, while the look tests read the pivot angles kept by the camera rotation. SetUp starts
 * play before it fetches both singletons and stops the test if either is missing.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/player/InputControlManager.h"
#include "game/player/WeaponsCameraRotation.h"
#include "tests/support/game/MissionHarness.h"

using testing_support::MissionHarness;

namespace {

// A mission in play, with the look pivots centred so a turn either way shows.
struct TouchInput : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(m.StartPlay());
        input = InputControlManager::instance.get();
        cam = WeaponsCameraRotation::instance.get();
        ASSERT_TRUE(input && cam);
        Centre();
    }
    void Centre() {
        // A recentring still under way would pull the pivots by itself and mix with the turn being
        // measured, so it is switched off before they are zeroed.
        cam->ResetWeaponCameraRotater = false;
        cam->RotationLocks.UpDownRotationLock.Current = 0.0f;
        cam->RotationLocks.LeftRightRotationLock.Current = 0.0f;
    }
    float UpDown() const { return cam->RotationLocks.UpDownRotationLock.Current; }
    float LeftRight() const { return cam->RotationLocks.LeftRightRotationLock.Current; }

    MissionHarness m{{.mission = 0}};
    InputControlManager* input = nullptr;
    WeaponsCameraRotation* cam = nullptr;
};

TEST_F(TouchInput, OnlyTheVerticalLookFollowsTheInverseSwitch) {
    struct Case {
        bool inverse;
        float upDownSign;
    };
    for (Case c : {Case{true, -1.0f}, Case{false, 1.0f}}) {
        SCOPED_TRACE(c.inverse ? "inverse" : "straight");
        input->Horizontal_IsInverse = c.inverse;
        // The pivots keep their angle from one case to the next, so without this the downward turn
        // of the first case would count against the upward one of the second.
        Centre();
        engine::Input::AddAxis("Mouse Y", 4.0f);
        engine::Input::AddAxis("Mouse X", 4.0f);
        m.world().StepFrames(1);
        EXPECT_FLOAT_EQ(input->Vertical_RawValue, 4.0f);
        EXPECT_GT(UpDown() * c.upDownSign, 0.0f) << UpDown();
        EXPECT_GT(LeftRight(), 0.0f) << "the horizontal axis is never inverted";
    }
}

TEST_F(TouchInput, APressAndAReleaseInOneFrameCountAsAReleaseOnly) {
    engine::Input::PressButton("Fire1");
    engine::Input::ReleaseButton("Fire1");
    m.world().StepFrames(1);
    EXPECT_TRUE(input->FireButtonUp);
    EXPECT_FALSE(input->FireButtonDown);
    EXPECT_FALSE(input->FireButtonHold);

    // The same button spread over separate frames: Down lasts for the first frame, Hold takes over
    // in the next, and Up replaces Hold on release.
    engine::Input::PressButton("Fire1");
    m.world().StepFrames(1);
    EXPECT_TRUE(input->FireButtonDown);
    m.world().StepFrames(1);
    EXPECT_TRUE(input->FireButtonHold);
    EXPECT_FALSE(input->FireButtonDown);
    engine::Input::ReleaseButton("Fire1");
    m.world().StepFrames(1);
    EXPECT_TRUE(input->FireButtonUp);
    EXPECT_FALSE(input->FireButtonHold);
}

TEST_F(TouchInput, AFingerOnAnEdgeKeepsTurningThatWayAndItsHighlightFadesAfter) {
    engine::CanvasGroup* right = input->RightEdgeImage.get();
    engine::CanvasGroup* left = input->LeftEdgeImage.get();
    ASSERT_TRUE(right && left);
    right->alpha = left->alpha = 0.0f;
    input->OnEnterEdge(0.5f);
    float before = LeftRight();
    for (int i = 0; i < 4; ++i) {
        m.world().StepFrames(1);
        EXPECT_GT(LeftRight(), before) << "frame " << i;
        before = LeftRight();
    }
    // From 0 the alpha goes 0.3, 0.6, 0.9 and then stops at 1, so the four frames above are just
    // enough.
    EXPECT_FLOAT_EQ(right->alpha, 1.0f) << "0.3 a frame, to full";
    EXPECT_FLOAT_EQ(left->alpha, 0.0f);
    input->OnExitEdge();
    m.world().StepFrames(1);
    const float still = LeftRight();
    m.world().StepFrames(50);
    EXPECT_FLOAT_EQ(LeftRight(), still) << "no turning once the finger left";
    // One frame and then fifty have passed since the finger left, so 51 steps of 0.01 bring 1.0
    // down to 0.49.
    EXPECT_NEAR(right->alpha, 0.49f, 0.001f) << "0.01 a frame";
    // Sixty more steps would carry 0.49 below zero, which shows that the fade stops at 0.
    m.world().StepFrames(60);
    EXPECT_FLOAT_EQ(right->alpha, 0.0f);
}

}  // namespace
