// The window's input mapping, fed with the events SDL would deliver: the mouse reaches widgets
// through the pointer path, Escape presses the pause button, focus loss pauses, and the system
// dialog takes the click before the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchPad.h"
#include "engine/model/ModelFile.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTable.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontend/InputRecording.h"
#include "frontend/window/GlRenderer.h"
#include "frontend/window/WindowFrontEnd.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimSdks.h"
#include "settings/QualityPreference.h"
#include "settings/QualitySettings.h"
#include "tests/frontend/PushClick.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using test_support::PushClick;

namespace {

// Drives a real window front end with synthetic SDL events and checks what arrives on the other
// side. A test lays out widgets in a small world, pushes events onto SDL's queue, lets Run take
// them up over a counted number of frames, then reads click counters, an axis probe, the renderer
// or the simulated platform. Widgets are placed from the bottom left while events count rows from
// the top left, so rows are written as kH minus a height. Later tests also replay a recorded run
// in a second world without the window, and start a scene on a damaged copy of the models.
constexpr int kW = 320, kH = 240;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(kW, kH);
        std::string error;
        window_ = frontend::WindowFrontEnd::Open(error);
        // The skip returns from SetUp at once, so world_ stays null here. GoogleTest then leaves
        // out the test body but still calls TearDown, whose resets do nothing on empty pointers.
        if (!window_) GTEST_SKIP() << "no window here: " << error;
        world_ = std::make_unique<testing_support::TestWorld>();
        // This flag is static and outlives the fixture. The focus test sets it through the window,
        // so it is cleared both here and in TearDown to keep one test's pause out of the next.
        engine::Application::isPaused = false;
    }
    void TearDown() override {
        // The world goes before the window it ran in. The members are declared window first, so
        // plain destruction would keep the same order.
        world_.reset();
        window_.reset();
        engine::Application::isPaused = false;
    }

    engine::RectTransform* Place(const char* name, engine::Transform* parent, engine::Rect r) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        // With both anchors and the pivot at zero, the anchored position is the widget's lower
        // left corner and the size delta is its full size. Rect(20, 20, 100, 60) thus covers x 20
        // to 120 and, counted from the bottom, y 20 to 80.
        rt->SetAnchors(engine::Vector2::zero, engine::Vector2::zero);
        rt->SetPivot(engine::Vector2::zero);
        rt->SetSizeDelta(engine::Vector2(r.width, r.height));
        rt->SetAnchoredPosition(engine::Vector2(r.x, r.y));
        return rt;
    }
    // A button at the rectangle (pixels from the bottom left) counting its clicks.
    engine::Button* MakeButton(const char* name, engine::Transform* parent, engine::Rect r,
                               int* clicks) {
        engine::GameObject* go = Place(name, parent, r)->gameObject();
        go->AddComponent<engine::Image>();
        auto* b = go->AddComponent<engine::Button>();
        // The listener keeps the bare pointer, so the counter has to live as long as frames are
        // run. The tests use locals of the test body, and TearDown runs no more frames.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Window coordinates: from the top left.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Only the absolute position is filled in; xrel and yrel stay zero from the initialiser. A
        // look-pad drag pushed this way therefore has to be worked out from the difference between
        // positions.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode key) {
        // Press and release enter the queue together, so this is a tap and not a hold. A test that
        // needs the key held over several frames pushes its own SDL_KEYDOWN.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    }

    // Declared before world_, so it is destroyed after it.
    std::unique_ptr<frontend::WindowFrontEnd> window_;
    std::unique_ptr<testing_support::TestWorld> world_;
};

// Row kH - 50 is 50 pixels above the bottom, the middle of both buttons' 20 to 80. There x 70 lies
// in Left, which spans 20 to 120, and x 160 falls in the gap before Right starts at 200.
TEST_F(WindowTest, MouseClicksReachTheWidgetUnderThePointerOnly) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    int left = 0, right = 0;
    MakeButton("Left", canvas->transform(), engine::Rect(20, 20, 100, 60), &left);
    MakeButton("Right", canvas->transform(), engine::Rect(200, 20, 100, 60), &right);
    window_->Run(*world_, nullptr, 2);
    // The left button spans window rows kH-80..kH-20.
    PushClick(70, kH - 50);
    window_->Run(*world_, nullptr, 3);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    PushClick(160, kH - 50);  // between them
    window_->Run(*world_, nullptr, 3);
    // The counters are not reset after the first click, so a sum still at 1 means the click in the
    // gap reached neither button.
    EXPECT_EQ(left + right, 1);
}

// The player's stored picture quality holds from the first frame, a press on the settings row
// changes it on the next one, and `--quality` holds for its run without touching the store.
TEST_F(WindowTest, ThePictureQualityFollowsTheStoreTheSettingsRowAndTheCommandLine) {
    using Quality = frontend::GlRenderer::Quality;
    using Level = QualityPreference::Level;
    // The flag is static and would carry over into later tests, so a local guard lowers it
    // whichever way the body is left.
    struct CommandLineReset {
        ~CommandLineReset() { frontend::WindowFrontEnd::qualityFromCommandLine = false; }
    } reset;
    engine::PlayerPrefs::UseFreshMemoryStore();
    QualityPreference::Store(Level::Low);
    // Sets the renderer to the opposite of the stored level, so that Low after one frame can only
    // have come from the store.
    window_->renderer().SetQuality(Quality::High);
    window_->Run(*world_, nullptr, 1);
    EXPECT_EQ(window_->renderer().quality(), Quality::Low);

    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    // The row is added without its buttons; both are assigned below before the next Run, so the
    // first frame the row takes part in already finds them.
    auto* row = world_->Add<QualitySettings>("QualityRow");
    int presses = 0;
    // Both buttons lie on one spot; the row shows the one that changes something.
    row->HighBtn =
        MakeButton("QualityHighBtn", canvas->transform(), engine::Rect(20, 20, 100, 60), &presses);
    row->LowBtn =
        MakeButton("QualityLowBtn", canvas->transform(), engine::Rect(20, 20, 100, 60), &presses);
    window_->Run(*world_, nullptr, 2);
    PushClick(70, kH - 50);
    window_->Run(*world_, nullptr, 2);
    // Both buttons add to the same counter, so exactly 1 shows that only one of the two on that
    // spot took the click.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(window_->renderer().quality(), Quality::High);
    EXPECT_EQ(QualityPreference::Load(), Level::High);

    // The store holds High at this point while the renderer is set to Low. The first part of the
    // test showed that a frame brings the renderer to the stored level; with the flag up, Low has
    // to survive two frames and the store has to keep High.
    frontend::WindowFrontEnd::qualityFromCommandLine = true;
    window_->renderer().SetQuality(Quality::Low);
    window_->Run(*world_, nullptr, 2);
    EXPECT_EQ(window_->renderer().quality(), Quality::Low);
    EXPECT_EQ(QualityPreference::Load(), Level::High);
}

// Sums a look axis over frames, as the camera script reading it would.
struct AxisProbe : engine::MonoBehaviour {
    // The look axes carry movement per frame, so sum and viewerX add it up and the total does not
    // depend on which frame delivered it. The forward and fireHeld fields are states and hold only
    // what the latest Update read.
    float sum = 0.0f;
    float viewerX = 0.0f;
    float forward = 0.0f;
    bool fireHeld = false;
    void Update() override {
        sum += engine::Input::GetAxis("Mouse X");
        // The viewer's look has an axis of its own, apart from the "Mouse X" that the look pad
        // feeds, so a test can tell which of the two a movement went to.
        viewerX += engine::Input::GetAxis(frontend::kViewerLookX);
        forward = engine::Input::GetAxis("Vertical");
        fireHeld = engine::Input::GetButton("Fire1");
    }
};

TEST_F(WindowTest, MouseDragsTheLookPadAndHoldsTheFireControl) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    // The pad covers x 0 to 160 at full height and the fire control x 200 to 300, so the drag from
    // 50 to 100 stays on the pad and a press at 250 is on the fire control alone.
    engine::GameObject* pad =
        Place("Pad", canvas->transform(), engine::Rect(0, 0, 160, kH))->gameObject();
    // The pad's image has zero alpha: it is invisible, yet it still takes the pointer.
    pad->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    pad->AddComponent<engine::TouchPad>()->sensitivity = 1.0f;
    engine::GameObject* fire =
        Place("Fire", canvas->transform(), engine::Rect(200, 20, 100, 100))->gameObject();
    fire->AddComponent<engine::Image>();
    fire->AddComponent<engine::TouchButton>();
    auto* probe = world_->Add<AxisProbe>("Probe");
    window_->Run(*world_, nullptr, 2);

    // The press gets a frame to itself, which fixes x 50 as the drag's starting point before the
    // first motion arrives.
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 100);
    window_->Run(*world_, nullptr, 1);
    // Five motions, to 60, 70, 80, 90 and 100, move 10 pixels each; at sensitivity 1 that makes
    // the 50 expected on the axis.
    for (int x = 60; x <= 100; x += 10) {
        PushMouse(SDL_MOUSEMOTION, x, 100);
        window_->Run(*world_, nullptr, 1);
    }
    PushMouse(SDL_MOUSEBUTTONUP, 100, 100);
    window_->Run(*world_, nullptr, 2);
    EXPECT_NEAR(probe->sum, 50.0f, 1.0f) << "the drag's pixels reach the look axis";

    PushMouse(SDL_MOUSEBUTTONDOWN, 250, kH - 70);
    window_->Run(*world_, nullptr, 3);
    EXPECT_TRUE(probe->fireHeld) << "held while the button is down";
    PushMouse(SDL_MOUSEBUTTONUP, 250, kH - 70);
    window_->Run(*world_, nullptr, 3);
    EXPECT_FALSE(probe->fireHeld);
}

TEST_F(WindowTest, TwoFingersLookAndHoldFireAtOnce) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    engine::GameObject* pad =
        Place("Pad", canvas->transform(), engine::Rect(0, 0, 160, kH))->gameObject();
    pad->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    pad->AddComponent<engine::TouchPad>()->sensitivity = 1.0f;
    engine::GameObject* fire =
        Place("Fire", canvas->transform(), engine::Rect(200, 20, 100, 100))->gameObject();
    fire->AddComponent<engine::Image>();
    fire->AddComponent<engine::TouchButton>();
    auto* probe = world_->Add<AxisProbe>("Probe");
    window_->Run(*world_, nullptr, 2);
    // Window pixels as SDL's fractions of the window, top down.
    auto finger = [](Uint32 type, SDL_FingerID id, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions from 0 to 1. Pixel x 50 of 320 becomes 0.15625,
        // which the window has to turn back into pixels.
        e.tfinger.x = static_cast<float>(x) / kW;
        e.tfinger.y = static_cast<float>(y) / kH;
        SDL_PushEvent(&e);
    };
    // Huge ids as real touch screens give them.
    const SDL_FingerID look = 0x7fff0001, shoot = 0x7fff0002;
    // Fire goes down first and stays down through the whole look drag. If the two fingers were
    // mixed up, it would show as a released control or as a drag missing from the axis.
    finger(SDL_FINGERDOWN, shoot, 250, kH - 70);
    window_->Run(*world_, nullptr, 2);
    EXPECT_TRUE(probe->fireHeld);
    finger(SDL_FINGERDOWN, look, 50, 100);
    window_->Run(*world_, nullptr, 1);
    for (int x = 60; x <= 100; x += 10) {
        finger(SDL_FINGERMOTION, look, x, 100);
        window_->Run(*world_, nullptr, 1);
    }
    EXPECT_TRUE(probe->fireHeld) << "the other finger still holds the fire control";
    EXPECT_NEAR(probe->sum, 50.0f, 2.0f) << "the look finger's drag reaches the look axis";
    finger(SDL_FINGERUP, look, 100, 100);
    window_->Run(*world_, nullptr, 2);
    EXPECT_TRUE(probe->fireHeld) << "lifting the look finger does not release fire";
    finger(SDL_FINGERUP, shoot, 250, kH - 70);
    window_->Run(*world_, nullptr, 2);
    EXPECT_FALSE(probe->fireHeld);
}

TEST_F(WindowTest, RightButtonAndWasdDriveTheViewerNotTheTouchControls) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    // The pad fills the window, so the right-button press at 100, 100 lies on it. The zero sum
    // below then means the pad ignored that button, not that the pointer missed it.
    engine::GameObject* pad =
        Place("Pad", canvas->transform(), engine::Rect(0, 0, kW, kH))->gameObject();
    pad->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    pad->AddComponent<engine::TouchPad>()->sensitivity = 1.0f;
    auto* probe = world_->Add<AxisProbe>("Probe");
    window_->Run(*world_, nullptr, 2);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 100;
    e.button.y = 100;
    SDL_PushEvent(&e);
    window_->Run(*world_, nullptr, 1);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 130;
    m.motion.y = 100;
    // Unlike PushMouse, this fills in the relative movement, because the viewer's look reads xrel.
    // The 30 here is the step from 100 to 130 and arrives on the viewer axis unscaled.
    m.motion.xrel = 30;
    SDL_PushEvent(&m);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_w;
    // No key-up follows yet, so W is still held when the probe reads the axis two frames later.
    SDL_PushEvent(&k);
    window_->Run(*world_, nullptr, 2);
    EXPECT_FLOAT_EQ(probe->viewerX, 30.0f);
    EXPECT_FLOAT_EQ(probe->sum, 0.0f) << "the look pad saw nothing";
    EXPECT_TRUE(engine::Input::GetMouseButton(1));
    EXPECT_GT(probe->forward, 0.0f) << "W moves forward";
    // The events pushed earlier are reused with only their type changed, so the releases name the
    // same key and the same button as the presses.
    k.type = SDL_KEYUP;
    SDL_PushEvent(&k);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    window_->Run(*world_, nullptr, 2);
    EXPECT_FALSE(engine::Input::GetMouseButton(1));
    EXPECT_FLOAT_EQ(probe->forward, 0.0f);
}

TEST_F(WindowTest, ResizingTheWindowResizesTheScreenTheSafeAreaAndTheCanvas) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    // A simulated notch: a tenth of the width on the left.
    engine::Screen::safeArea = engine::Rect(kW * 0.1f, 0, kW * 0.9f, kH);
    window_->Run(*world_, nullptr, 1);
    // SDL numbers its windows as they are created and each test opens its own, so this window's id
    // need not be 1. The loop tries the ids up to 15 until one names a window.
    SDL_Window* w = SDL_GetWindowFromID(1);
    for (Uint32 id = 1; w == nullptr && id < 16; ++id)
        w = SDL_GetWindowFromID(id);
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 400, 300);
    // The size change arrives as an event once the X server has applied it.
    for (int i = 0; i < 50 && engine::Screen::width != 400; ++i) {
        // At most 50 rounds of 10 milliseconds, so about half a second and the frames' own time.
        // If the new size never arrives, the loop ends and the checks below report it.
        SDL_Delay(10);
        window_->Run(*world_, nullptr, 1);
    }
    EXPECT_EQ(engine::Screen::width, 400);
    EXPECT_EQ(engine::Screen::height, 300);
    // The safe area keeps its share of the window, not its pixels: 32 of 320 becomes 40 of 400,
    // and the 288 beside it becomes 360.
    EXPECT_FLOAT_EQ(engine::Screen::safeArea.x, 40.0f);
    EXPECT_FLOAT_EQ(engine::Screen::safeArea.width, 360.0f);
    EXPECT_EQ(canvas->rectTransform()->rect().width, 400.0f);
}

TEST_F(WindowTest, EscapePressesThePauseButton) {
    engine::Canvas* canvas = engine::Canvas::Create("MissionCanvas");
    // Nothing here ties the key to the button but the names and the nesting, MissionCanvas,
    // MissionUi, PauseBtn; rename one of them and Escape has nothing to press in this test.
    engine::RectTransform* ui = Place("MissionUi", canvas->transform(), engine::Rect(0, 0, kW, kH));
    int pauses = 0;
    MakeButton("PauseBtn", ui, engine::Rect(kW - 50, kH - 50, 40, 40), &pauses);
    window_->Run(*world_, nullptr, 2);
    PushKey(SDLK_ESCAPE);
    window_->Run(*world_, nullptr, 4);
    EXPECT_EQ(pauses, 1);
    PushKey(SDLK_F3);
    window_->Run(*world_, nullptr, 1);
    // PushKey has also released F3 by now, so the overlay is a switch that stays on and not
    // something shown while the key is held.
    EXPECT_TRUE(window_->renderer().showOverlay) << "F3 shows the frame times";
}

TEST_F(WindowTest, LosingFocusPausesTheApplicationUntilItReturns) {
    window_->Run(*world_, nullptr, 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window_->Run(*world_, nullptr, 1);
    EXPECT_TRUE(engine::Application::isPaused);
    // Read only after the frame that took in the focus loss, so it does not matter whether that
    // frame still stepped the world.
    const uint64_t frames = world_->framesStepped();
    // Run returns even though the world stands still, so its count is of window frames and not of
    // world steps.
    window_->Run(*world_, nullptr, 2);
    EXPECT_EQ(world_->framesStepped(), frames) << "no frames run in the background";
    // This event waits in the queue while the game is paused, so Run must go on reading events
    // during the pause or the game would never wake.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window_->Run(*world_, nullptr, 2);
    EXPECT_FALSE(engine::Application::isPaused);
    EXPECT_GT(world_->framesStepped(), frames);
}

TEST_F(WindowTest, TheSystemDialogTakesTheClickBeforeTheGame) {
    engine::DesktopPlatform platform{engine::SimulationProfile{}};
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    int gameClicks = 0;
    // The button fills the window, so a click that slips past the dialog is counted wherever it
    // lands.
    MakeButton("Everything", canvas->transform(), engine::Rect(0, 0, kW, kH), &gameClicks);
    // Button indices start at 0, so -1 stands for no answer yet and "Later" is 1.
    int pressed = -1;
    platform.ShowDialog(engine::DialogRequest{
        "Rate us", "Enjoying the game?", {"Yes", "Later"}, false, [&pressed](int b) {
            pressed = b;
        }});
    // The dialog lives in the platform, which is why this Run is given one where other tests pass
    // null.
    window_->Run(*world_, &platform, 2);
    ASSERT_TRUE(window_->renderer().dialogShown());
    // Find the second button by probing the screen, then click it through the window.
    int bx = -1, by = -1;
    // Steps of two pixels are fine enough to hit a button and keep the search short. The break
    // leaves only the inner loop; the bx < 0 condition ends the outer one.
    for (int y = 0; y < kH && bx < 0; y += 2)
        for (int x = 0; x < kW; x += 2)
            if (window_->renderer().DialogButtonAt(engine::Vector2(x, y)) == 1) {
                bx = x, by = y;
                break;
            }
    ASSERT_GE(bx, 0) << "the dialog's buttons are on screen";
    PushClick(70, 5);  // outside the buttons: swallowed
    window_->Run(*world_, &platform, 2);
    EXPECT_EQ(pressed, -1);
    // DialogButtonAt counts y from the bottom and the click counts from the top, so the row is
    // flipped: a hit at y 100 is clicked at row 139. The 1 is there because rows run from 0 to
    // 239.
    PushClick(bx, kH - 1 - by);
    window_->Run(*world_, &platform, 3);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(platform.openDialog(), nullptr);
    EXPECT_EQ(gameClicks, 0) << "the game never saw the dialog's clicks";
    EXPECT_FALSE(window_->renderer().dialogShown());
}

TEST_F(WindowTest, AFullScreenAdvertisementCoversTheGameAndOnlyItsCloseControlAnswers) {
    engine::DesktopPlatform platform{engine::SimulationProfile{}};
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    int gameClicks = 0;
    MakeButton("Everything", canvas->transform(), engine::Rect(0, 0, kW, kH), &gameClicks);
    int closes = 0;
    // The callback both counts the press and takes the cover down through Uncover, so the renderer
    // has nothing left to cover on the following frames.
    platform.Cover("rewarded advertisement", [&] {
        ++closes;
        platform.Uncover();
    });
    window_->Run(*world_, &platform, 2);
    ASSERT_TRUE(window_->renderer().coverShown());
    int cx = -1, cy = -1;
    for (int y = 0; y < kH && cx < 0; y += 2)
        for (int x = 0; x < kW; x += 2)
            if (window_->renderer().CoverCloseAt(engine::Vector2(x, y))) {
                cx = x, cy = y;
                break;
            }
    ASSERT_GE(cx, 0) << "the close control is on screen";
    PushClick(kW / 2, kH / 2);  // on the advertisement itself
    window_->Run(*world_, &platform, 2);
    EXPECT_EQ(closes, 0);
    // The same flip from bottom-up to top-down rows as for the dialog's button.
    PushClick(cx, kH - 1 - cy);
    window_->Run(*world_, &platform, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window_->renderer().coverShown());
    EXPECT_FALSE(engine::Application::isPaused);
    EXPECT_EQ(gameClicks, 0) << "the game never saw the clicks on the advertisement";
    // The same spot that was swallowed before. That it now reaches the game shows it was the cover
    // that held the click back and not the layout.
    PushClick(kW / 2, kH / 2);
    window_->Run(*world_, &platform, 2);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(WindowTest, ShownBannersTakeTheirAreaAndHiddenOnesNone) {
    sdk::sim::SimSdks sims{engine::SimulationProfile::BuiltIn()};
    sdk::Sdks::Install(sims.services());
    auto strip = sims.adNetwork.CreateBannerView("strip", sdk::AdSize::AnchoredAdaptive,
                                                 sdk::AdPosition::Bottom);
    sims.mediationAds.CreateMRec("square", sdk::MediationBannerPosition::TopCenter);
    strip->LoadAd();
    // Loading takes simulated time, so the world is stepped past it directly, without the window.
    world_->StepSeconds(1.1);  // both loaded
    window_->Run(*world_, nullptr, 1);
    EXPECT_EQ(window_->renderer().bannersDrawn(), 0) << "loaded but not shown";
    strip->Show();
    sims.mediationAds.ShowMRec("square");
    window_->Run(*world_, nullptr, 1);
    EXPECT_EQ(window_->renderer().bannersDrawn(), 2);
    strip->Hide();
    window_->Run(*world_, nullptr, 1);
    EXPECT_EQ(window_->renderer().bannersDrawn(), 1);
    // The strip was already hidden, so destroying it changes no count; hiding the square one takes
    // the last banner off. The counts run 0, 2, 1, 0.
    strip->Destroy();
    sims.mediationAds.HideMRec("square");
    window_->Run(*world_, nullptr, 1);
    EXPECT_EQ(window_->renderer().bannersDrawn(), 0);
    // The services belong to the local sims, so they are taken out before it is destroyed. The
    // checks above are EXPECTs, which let the test reach this line even when one of them fails.
    sdk::Sdks::Uninstall();
}

TEST_F(WindowTest, AddressesGoToTheDesktopOnlyFromThePlayersClick) {
    engine::DesktopPlatform platform{engine::SimulationProfile{}};
    std::vector<std::string> opened;
    // Replaces the step that would hand an address to the desktop, so the test can see what got
    // that far without opening a browser.
    window_->opener = [&opened](const std::string& a) { opened.push_back(a); };
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    int clicks = 0;
    engine::Button* privacy =
        MakeButton("Privacy", canvas->transform(), engine::Rect(20, 20, 100, 60), &clicks);
    privacy->onClick.AddListener([&platform] {
        platform.OpenURL("file:///etc/passwd");  // never, click or not
        platform.OpenURL("https://example.com/privacy");
    });
    window_->Run(*world_, &platform, 2);
    // Called from the test body and not from a click listener, so it must not reach the opener.
    platform.OpenURL("https://example.com/ad");  // the game on its own
    window_->Run(*world_, &platform, 2);
    EXPECT_TRUE(opened.empty());
    PushClick(70, kH - 50);
    window_->Run(*world_, &platform, 3);
    // An ASSERT, because the next line reads opened[0].
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/privacy");
    // The platform lists each request whether or not it was passed on: the advertisement first,
    // then the two from the click, of which only the last reached the opener.
    EXPECT_EQ(platform.openedUrls().size(), 3u) << "all are still recorded";
}

// What the window feeds while recording plays back to the same effect in a fresh world: clicks
// on the same button, the same look-pad drag, the viewer's right-button look and a key.
TEST_F(WindowTest, RecordedWindowInputPlaysBackToTheSameEffect) {
    struct Scene {
        int left = 0, right = 0;
        AxisProbe* probe = nullptr;
    };
    // Both worlds are built by the same code because recorded pointer positions only make sense on
    // the same layout. It goes through world_ when called, so the second call fills the new world.
    // The pad takes the top 120 rows, which leaves the buttons below it clear.
    auto build = [this](Scene& scene) {
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        engine::GameObject* pad =
            Place("Pad", canvas->transform(), engine::Rect(0, 120, 160, 120))->gameObject();
        pad->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
        pad->AddComponent<engine::TouchPad>()->sensitivity = 1.0f;
        MakeButton("Left", canvas->transform(), engine::Rect(20, 20, 100, 60), &scene.left);
        MakeButton("Right", canvas->transform(), engine::Rect(200, 20, 100, 60), &scene.right);
        scene.probe = world_->Add<AxisProbe>("Probe");
    };
    testing_support::TempFolder folder("sniper-window-recording");
    const std::filesystem::path file = folder / "window.rec";
    Scene live;
    build(live);
    std::string error;
    auto recorder = frontend::InputRecorder::Open(
        file, {{"seed", 1}, {"frameTime", 1.0 / 60}, {"store", nlohmann::json::array()}}, error);
    ASSERT_TRUE(recorder) << error;
    window_->recorder = recorder.get();
    window_->Run(*world_, nullptr, 2);
    PushClick(70, kH - 50);
    window_->Run(*world_, nullptr, 3);
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 60);
    window_->Run(*world_, nullptr, 1);
    // Four motions of 10 pixels, from 50 to 90, make the 40 expected on the look axis.
    for (int x = 60; x <= 90; x += 10) {
        PushMouse(SDL_MOUSEMOTION, x, 60);
        window_->Run(*world_, nullptr, 1);
    }
    PushMouse(SDL_MOUSEBUTTONUP, 90, 60);
    PushKey(SDLK_w);
    window_->Run(*world_, nullptr, 2);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.xrel = 25;
    SDL_PushEvent(&m);
    window_->Run(*world_, nullptr, 2);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    PushClick(250, kH - 50);
    window_->Run(*world_, nullptr, 3);
    // The window holds only a bare pointer to the recorder, so it is detached before Finish closes
    // the recording.
    window_->recorder = nullptr;
    ASSERT_TRUE(recorder->Finish(error)) << error;
    // These ASSERTs make sure the live run had an effect at all; without them a replay that does
    // nothing could match a live run that did nothing.
    ASSERT_EQ(live.left, 1);
    ASSERT_EQ(live.right, 1);
    ASSERT_NEAR(live.probe->sum, 40.0f, 1.0f);
    ASSERT_FLOAT_EQ(live.probe->viewerX, 25.0f);
    // The live world's objects go with it.
    const float liveSum = live.probe->sum, liveViewer = live.probe->viewerX;

    const std::unique_ptr<frontend::Recording> recording = frontend::Recording::Read(file, error);
    ASSERT_TRUE(recording) << error;
    // The old world is destroyed first. Assigning straight from make_unique would build the new
    // one while the old still stood, and the two would overlap.
    world_.reset();
    world_ = std::make_unique<testing_support::TestWorld>();
    engine::Screen::SetResolution(kW, kH);
    Scene replayed;
    build(replayed);
    frontend::InputPlayback playback(*recording, nullptr);
    for (int f = 0; f < recording->frames; ++f) {
        // The recorded input has to be in place before the step that reads it, so it is fed ahead
        // of each frame.
        playback.BeforeFrame();
        world_->Step();
    }
    EXPECT_EQ(replayed.left, live.left);
    EXPECT_EQ(replayed.right, live.right);
    EXPECT_FLOAT_EQ(replayed.probe->sum, liveSum);
    EXPECT_FLOAT_EQ(replayed.probe->viewerX, liveViewer);
    // One recorded frame for each frame run with the recorder attached, in the order of the Run
    // calls above; the 4 is the drag loop, and the total is 17.
    EXPECT_EQ(recording->frames, 2 + 3 + 1 + 4 + 2 + 2 + 3);
}

}  // namespace

namespace {

// The content's models with the soldier's file cut short, in place of the shipped folder for
// one test; the shipped table comes back after.
class SpoiltModels {
public:
    SpoiltModels() {
        namespace fs = std::filesystem;
        // Read before the override is set, while the content root still points at the shipped
        // folder.
        const fs::path shipped = engine::content::ContentRoot() / "models";
        fs::copy(shipped, folder_ / "models", fs::copy_options::recursive);
        const fs::path soldier = folder_ / "models/soldier.gltf";
        const auto size = fs::file_size(soldier);
        // Only the copy is cut. A third of the file ends in the middle of its JSON, so it is there
        // to be opened but cannot be parsed.
        fs::resize_file(soldier, size / 3);
        engine::content::SetContentRootOverride(folder_.path());
        Reload();
    }
    // The body runs before folder_ is destroyed, so the root and the table are back on the shipped
    // content by the time the temporary copy goes.
    ~SpoiltModels() {
        engine::content::SetContentRootOverride(std::nullopt);
        Reload();
    }

private:
    // The table is read again from whichever root is now set. The library is cleared as well,
    // since a model it had already loaded would otherwise be served from the earlier root.
    static void Reload() {
        engine::content::ContentErrors errors;
        engine::ModelTable::Default().LoadFile(engine::ModelTable::kPath, errors);
        engine::ModelLibrary::Default().Clear();
    }
    testing_support::TempFolder folder_{"sniper-spoilt-models"};
};

}  // namespace

TEST_F(WindowTest, ASceneWhoseModelDoesNotReadIsRefusedNamingTheFile) {
    std::string message;
    {
        SpoiltModels spoilt;
        engine::GameObject* soldier = world_->Create("Soldier");
        soldier->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule)->model =
            "Enemy";
        soldier->SetActive(false);  // not yet shown, but the scene needs it
        // Capturing starts just before Run and ends right after it, so the message holds only what
        // the refused start wrote. The return value is checked with EXPECT so that the capture is
        // ended in either case.
        testing::internal::CaptureStderr();
        EXPECT_EQ(window_->Run(*world_, nullptr, 3), 2);
        message = testing::internal::GetCapturedStderr();
    }
    // The scene names only the model "Enemy", yet the message must give the file behind it. It is
    // checked after the inner scope has ended and the shipped models are back.
    EXPECT_NE(message.find("cannot start: models/soldier.gltf: does not read as glTF 2.0"),
              std::string::npos)
        << message;
}
