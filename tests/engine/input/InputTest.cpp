/*
 * Checks how fed input events become the state that game code reads during a frame. Tests feed
 * keys, buttons, axes, touches or UI pointer events between frames, then step the world, which
 * latches what has arrived. Most button tests let a probe behaviour record what it sees in Update,
 * so a whole run can be compared as a list of short strings. The touch control tests enter through
 * UI pointer events and check that the result reaches the same input state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchPad.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestWorld;

namespace {

// What game code sees of "Fire1" in each Update: held, pressed, released.
struct FireProbe : engine::MonoBehaviour {
    // One entry per Update, with a dash in the place of each answer that is false.
    std::vector<std::string> frames;
    void Update() override {
        std::string s;
        s += Input::GetButton("Fire1") ? "H" : "-";
        s += Input::GetButtonDown("Fire1") ? "D" : "-";
        s += Input::GetButtonUp("Fire1") ? "U" : "-";
        frames.push_back(s);
    }
};

using Frames = std::vector<std::string>;

TEST(InputButtons, PressAndReleaseWithinOneFrameAreBothSeenThatFrame) {
    TestWorld world;
    auto* probe = world.Add<FireProbe>("Probe");
    world.Step();
    // The button ends the feed released, so held reads false while both edges are still reported
    // for this frame.
    Input::PressButton("Fire1");
    Input::ReleaseButton("Fire1");
    world.StepFrames(2);
    EXPECT_EQ(probe->frames, (Frames{"---", "-DU", "---"}));
}

TEST(InputButtons, HeldAcrossFramesUntilReleased) {
    TestWorld world;
    auto* probe = world.Add<FireProbe>("Probe");
    world.Step();
    // One press is enough: held stays true without further feeding, and the pressed edge shows in
    // the first frame only.
    Input::PressButton("Fire1");
    world.StepFrames(3);
    Input::ReleaseButton("Fire1");
    world.StepFrames(2);
    EXPECT_EQ(probe->frames, (Frames{"---", "HD-", "H--", "H--", "--U", "---"}));
}

// Feeds from inside a frame (a script or a control acting in Update) count from the next one.
struct LatePresser : engine::MonoBehaviour {
    int frame = 0;
    void Update() override {
        // The press falls in the second Update, so the third is the first that may show it.
        if (++frame == 2) Input::PressButton("Fire1");
    }
};

TEST(InputButtons, StateIsLatchedAtTheFrameStart) {
    TestWorld world;
    // The order matters: the probe runs after the press in the same frame and still must not see
    // it.
    world.Add<LatePresser>("Presser");  // runs before the probe in each Update
    auto* probe = world.Add<FireProbe>("Probe");
    world.StepFrames(3);
    EXPECT_EQ(probe->frames, (Frames{"---", "---", "HD-"}));
}

TEST(InputAxes, ValuesLastOneFrameAndKeysDriveTheMoveAxes) {
    TestWorld world;
    Input::SetAxis("Mouse X", 0.5f);
    Input::AddAxis("Mouse Y", 0.25f);
    Input::AddAxis("Mouse Y", 0.5f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.75f) << "added deltas sum over the frame";
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Unknown axis"), 0.0f);

    // A is not released in this test, so adding the right arrow below cancels it to 0.
    Input::PressKey(KeyCode::A);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    Input::PressKey(KeyCode::RightArrow);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    Input::SetAxis("Horizontal", 0.3f);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.3f) << "a fed value wins for its frame";
    world.Step();
    // The fed 0.3 is gone and the axis follows the keys again, which still cancel out.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST(InputKeysAndMouse, EdgesPositionsAndScroll) {
    TestWorld world;
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "no input system yet: idle";
    // Input fed before the first step is kept and shows up in that step.
    Input::PressKey(KeyCode::Space);
    Input::SetMousePosition({100, 50});
    Input::PressMouseButton(0);
    Input::AddMouseScroll({0, 1});
    // Scroll amounts add up within a frame, 1 + 2 giving 3, and drop to zero in the next.
    Input::AddMouseScroll({0, 2});
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 100.0f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 3.0f);
    Input::ReleaseKey(KeyCode::Space);
    Input::ReleaseMouseButton(0);
    Input::SetMousePosition({130, 50});
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.0f);
    // The delta spans the two latched positions, 130 - 100.
    EXPECT_FLOAT_EQ(engine::InputSystem::Find()->mouseDelta().x, 30.0f);
}

TEST(InputTouches, PhasesFollowTheFinger) {
    TestWorld world;
    auto phases = [] {
        std::string s;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const engine::Touch t = Input::GetTouch(i);
            // The phase serves as an index into the letters, so this relies on the enum's values
            // running from 0 in that order.
            s += std::to_string(t.fingerId) + ":" + "BMSEC"[static_cast<int>(t.phase)] + " ";
        }
        return s;
    };
    Input::TouchDown(0, {10, 10});
    world.Step();
    EXPECT_EQ(phases(), "0:B ");
    Input::TouchMove(0, {15, 12});
    Input::TouchDown(1, {300, 300});
    Input::TouchUp(1, {300, 300});  // a quick tap within one frame
    // A touch reports one phase per frame, so finger 1 shows its start now and its end is held
    // back to the next frame.
    world.Step();
    EXPECT_EQ(phases(), "0:M 1:B ");
    // Measured from the last frame's position, 15 - 10.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5.0f);
    world.Step();
    EXPECT_EQ(phases(), "0:S 1:E ") << "the tap's end shows the frame after its start";
    Input::TouchUp(0, {20, 12});
    world.Step();
    // Finger 1 has left the list after its one frame of ending.
    EXPECT_EQ(phases(), "0:E ");
    // The raw position stays where the finger first came down, even though it lifted at 20.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).rawPosition.x, 10.0f);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(TouchControls, FireButtonFollowsTheFingerInTheSameFrame) {
    ui_test::UiWorld world;
    auto* canvas = world.MakeCanvas();
    // The pointer comes down at the centre of this rectangle: 600 + 150 / 2 and 50 + 150 / 2.
    auto* fire = world.PlaceImage("Fire", canvas->transform(), {600, 50, 150, 150});
    auto* button = fire->gameObject()->AddComponent<engine::TouchButton>();
    auto* probe = world.Add<FireProbe>("Probe");
    // Gives the probe its idle first entry before any pointer event.
    world.Step();

    world.events().PointerDown(2, {675, 125});
    world.StepFrames(2);
    world.events().PointerMove(2, {400, 125});  // sliding off keeps it held
    world.events().PointerUp(2, {400, 125});
    // This frame has only the release, as the move off the control did not end the hold; the tap
    // after it gives both edges without held.
    world.Step();
    world.events().PointerDown(0, {675, 125});  // a tap
    world.events().PointerUp(0, {675, 125});
    world.Step();
    EXPECT_EQ(probe->frames, (Frames{"---", "HD-", "H--", "--U", "-DU"}));

    world.events().PointerDown(0, {675, 125});
    world.Step();
    fire->gameObject()->SetActive(false);
    world.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(probe->frames.back(), "--U") << "hiding a held control releases its button";
}

TEST(TouchControls, SwipePadFeedsTheLookAxesWhileAnotherFingerHoldsFire) {
    ui_test::UiWorld world;
    auto* canvas = world.MakeCanvas();
    auto* padImage = world.PlaceImage("Pad", canvas->transform(), {0, 0, 500, 600});
    auto* pad = padImage->gameObject()->AddComponent<engine::TouchPad>();
    pad->sensitivity = 0.5f;
    // No settings are changed, so the button drives "Fire1" by default.
    world.PlaceImage("Fire", canvas->transform(), {600, 50, 150, 150})
        ->gameObject()
        ->AddComponent<engine::TouchButton>();

    engine::EventSystem& es = world.events();
    es.PointerDown(0, {100, 100});
    es.PointerDown(1, {650, 100});
    es.PointerMove(0, {104, 100});  // no drag threshold on the pad
    es.PointerMove(0, {110, 98});
    world.Step();
    // The moves add up to (10, -2) from the touch point, and the sensitivity of 0.5 makes that 5
    // and -1.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f) << "a resting finger gives nothing";
    es.PointerMove(1, {660, 100});  // the fire finger does not steer
    es.PointerMove(0, {90, 98});
    world.Step();
    // From 110 to 90 is -20, halved to -10; the 10 that finger 1 moved is not in it.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), -10.0f);
    EXPECT_TRUE(pad->isTouched());
}

}  // namespace
