/*
 * Drives a user interface by widget path, as a script would, and checks what it reports and what
 * reaches the widgets. A click or press is resolved from its path to a screen point, refused with
 * a reason or queued as pointer input, and handled at the next world step, so a test must step
 * before it reads a counter. The tests of the win screen share one scene built from fixture files;
 * the look-up test at the end builds its own canvases. Refusal texts are compared whole, so
 * rewording one breaks its test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/automation/UiAutomation.h"
#include "engine/content/ContentFiles.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::UiAutomation;
using engine::UiLayout;
using ui_test::UiWorld;

namespace {

// The win screen of the fixtures on an 800 × 600 screen, with a click counter on Next.
struct WinScene {
    // The content root has to be replaced first, because both file names below are relative to it.
    // Failures are recorded with EXPECT, since ASSERT cannot be used in a constructor.
    WinScene() {
        engine::content::SetContentRootOverride(std::filesystem::path(SNIPER_TEST_FIXTURES));
        engine::content::ContentErrors errors;
        EXPECT_TRUE(sprites.LoadFile("ui/sprites.json", errors)) << errors.ToString();
        UiLayout::Options options;
        options.sprites = &sprites;
        layout = UiLayout::Load("ui/win_screen.json", static_cast<engine::RectTransform*>(nullptr),
                                options);
        EXPECT_TRUE(layout.ok()) << layout.errorMessage();
        next = layout.Find<engine::Button>("BtnWinNext");
        // The listener keeps the address of this scene, so a scene must stay where it was built
        // and not be copied or moved.
        next->onClick.AddListener([this] { ++nextClicks; });
        ui = UiAutomation::Get();
        world.Step();
    }
    // The override is shared by the whole process; left in place, it would send later tests to
    // these fixtures.
    ~WinScene() { engine::content::SetContentRootOverride(std::nullopt); }

    // The result points into the dump passed in, so that dump must outlive it. Null means the path
    // is not listed.
    const nlohmann::json* Widget(const nlohmann::json& dump, const std::string& path) {
        for (const auto& w : dump["widgets"])
            if (w["path"] == path) return &w;
        return nullptr;
    }

    // Members are destroyed in reverse order: the layout goes first, then the sprite table whose
    // address it was given, and the world last.
    UiWorld world;
    engine::SpriteTable sprites;
    UiLayout layout;
    engine::Button* next = nullptr;
    int nextClicks = 0;
    UiAutomation* ui = nullptr;
};

// The scene is a plain struct so that the refusal table can build one for each row, while the
// fixture gives every TEST_F a fresh one.
class Automation : public ::testing::Test, public WinScene {};

TEST_F(Automation, DumpDescribesTheShownWidgets) {
    layout.Find<engine::Image>("BoxFiller")->SetFillAmount(0.6f);
    const nlohmann::json dump = ui->Dump();
    EXPECT_EQ(dump["screen"], nlohmann::json({800, 600}));

    const auto* gold = Widget(dump, "WinCanvas/WinScreen/Header/Gold");
    ASSERT_NE(gold, nullptr) << dump.dump(2);
    EXPECT_EQ((*gold)["kind"], "text");
    EXPECT_EQ((*gold)["text"], "x250");
    // The text above is what a player reads, with the markup removed; this one keeps the size
    // tags.
    EXPECT_EQ((*gold)["rawText"], "<size=11>x</size>250");
    EXPECT_EQ((*gold)["color"], "#FFEB04FF");

    const auto* button = Widget(dump, "WinCanvas/WinScreen/BtnWinNext");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["kind"], "button");
    EXPECT_EQ((*button)["interactable"], true);
    EXPECT_EQ((*button)["sprite"], "btn_green");
    // Left, bottom, width and height in screen pixels. The centre is (280 + 120, 55 + 45) = (400,
    // 100), the point the click test expects.
    EXPECT_EQ((*button)["rect"], nlohmann::json({280, 55, 240, 90}));
    EXPECT_EQ((*Widget(dump, "WinCanvas/WinScreen/BtnWinNext/Text"))["text"], "NEXT");

    EXPECT_FLOAT_EQ((*Widget(dump, "WinCanvas/WinScreen/BoxFiller"))["fillAmount"].get<float>(),
                    0.6f);
    EXPECT_EQ((*Widget(dump, "WinCanvas/WinScreen/Volume"))["value"], 4.0f);
    EXPECT_EQ(Widget(dump, "WinCanvas/WinScreen/BtnWinClaim"), nullptr) << "inactive: not listed";

    // With true, inactive widgets are listed too, marked as neither active nor interactable.
    const nlohmann::json all = ui->Dump(true);
    const auto* claim = Widget(all, "WinCanvas/WinScreen/BtnWinClaim");
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ((*claim)["active"], false);
    EXPECT_EQ((*claim)["interactable"], false);

    // The button's own flag stays true; only the group above it is switched off.
    layout.root()->GetComponent<engine::CanvasGroup>()->interactable = false;
    EXPECT_EQ((*Widget(ui->Dump(), "WinCanvas/WinScreen/BtnWinNext"))["interactable"], false)
        << "interactable is the effective value";
    // The path is the button's, yet the answer is the text of the label below it.
    EXPECT_EQ(ui->TextOf("WinCanvas/WinScreen/BtnWinNext"), "NEXT");
}

TEST_F(Automation, ClickGoesThroughThePointerPath) {
    const UiAutomation::Result r = ui->Click("WinCanvas/WinScreen/BtnWinNext");
    ASSERT_TRUE(r) << r.error;
    EXPECT_FLOAT_EQ(r.screenPoint.x, 400.0f);
    EXPECT_FLOAT_EQ(r.screenPoint.y, 100.0f);
    EXPECT_EQ(nextClicks, 0) << "delivered at the next frame start, like a finger";
    world.Step();
    EXPECT_EQ(nextClicks, 1);

    // A click handler that hides the button: the next click is refused, not lost silently.
    next->onClick.AddListener([this] { next->gameObject()->SetActive(false); });
    // This click is accepted and counted, and the second listener then hides the button, so the
    // counter ends at 2 and the refused third click adds nothing.
    ASSERT_TRUE(ui->Click("WinCanvas/WinScreen/BtnWinNext"));
    world.Step();
    const UiAutomation::Result again = ui->Click("WinCanvas/WinScreen/BtnWinNext");
    EXPECT_FALSE(again);
    EXPECT_EQ(again.error, "'WinCanvas/WinScreen/BtnWinNext' is hidden: 'BtnWinNext' is inactive");
    world.Step();
    EXPECT_EQ(nextClicks, 2);
}

TEST_F(Automation, APausedAppGetsNoFingerAndAPressFromBeforeThePauseNeverClicks) {
    const char* path = "WinCanvas/WinScreen/BtnWinNext";
    // The press is accepted while the app still runs. Its pointer id is kept so that the same
    // finger can be lifted later.
    const UiAutomation::Result held = ui->Press(path);
    ASSERT_TRUE(held);
    world.Step();
    world.SetApplicationPause(true);  // something covers the app while the finger is down
    const UiAutomation::Result refused = ui->Click(path);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error,
              "'WinCanvas/WinScreen/BtnWinNext' cannot be reached: the app is paused");
    // A refused click still carries the point it would have hit, and the tap is sent there
    // directly, without going by a path.
    ui->ClickAt(refused.screenPoint);  // a tap wherever: the cover takes it
    // The finger is lifted once during the pause and once after it; neither may complete the press
    // into a click.
    ui->Release(held.pointerId);
    world.Step();
    world.SetApplicationPause(false);
    ui->Release(held.pointerId);
    world.Step();
    EXPECT_EQ(nextClicks, 0);
    // A fresh click still works, so the pause has left no pointer stuck.
    ASSERT_TRUE(ui->Click(path));
    world.Step();
    EXPECT_EQ(nextClicks, 1);
}

TEST(AutomationRefusals, RefusedClicksSayWhyAndFeedNothing) {
    struct Case {
        const char* what;
        // Puts a newly built scene into the state that should make the click fail.
        std::function<void(WinScene&)> setUp;
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"absent", [](WinScene&) {}, "WinCanvas/WinScreen/BtnNope",
         "no widget at 'WinCanvas/WinScreen/BtnNope'"},
        {"inactive parent", [](WinScene& t) { t.layout.root()->SetActive(false); },
         "WinCanvas/WinScreen/BtnWinNext",
         "'WinCanvas/WinScreen/BtnWinNext' is hidden: 'WinScreen' is inactive"},
        {"faded out",
         [](WinScene& t) { t.layout.root()->GetComponent<engine::CanvasGroup>()->alpha = 0.0f; },
         "WinCanvas/WinScreen/BtnWinNext",
         "'WinCanvas/WinScreen/BtnWinNext' is hidden: a canvas group above it is faded out"},
        {"covered by a popup",
         [](WinScene& t) {
             // Covers x 0 to 800 and y 0 to 300, which includes the button's centre at (400, 100).
             // It is added last under the same parent, and so lies on top.
             t.world.PlaceImage("Popup", t.layout.root()->transform(), {0, 0, 800, 300});
         },
         "WinCanvas/WinScreen/BtnWinNext",
         "'WinCanvas/WinScreen/BtnWinNext' is covered by 'WinCanvas/WinScreen/Popup' at (400.0, "
         "100.0)"},
        {"not interactable", [](WinScene& t) { t.next->interactable = false; },
         "WinCanvas/WinScreen/BtnWinNext", "'WinCanvas/WinScreen/BtnWinNext' is not interactable"},
        {"group not interactable",
         [](WinScene& t) {
             t.layout.root()->GetComponent<engine::CanvasGroup>()->interactable = false;
         },
         "WinCanvas/WinScreen/BtnWinNext",
         "'WinCanvas/WinScreen/BtnWinNext' is not interactable: a canvas group above it is not "
         "interactable"},
        {"unwired", [](WinScene& t) { t.next->onClick.RemoveAllListeners(); },
         "WinCanvas/WinScreen/BtnWinNext",
         "'WinCanvas/WinScreen/BtnWinNext' does nothing: its button has no click listeners"},
        {"listener's owner destroyed",
         [](WinScene& t) {
             // The counting listener is removed first, so the one tied to the image is the only
             // one left. The step lets the destruction happen, and the button then counts as
             // having no listeners.
             t.next->onClick.RemoveAllListeners();
             engine::Image* owner =
                 t.world.PlaceImage("Owner", t.layout.root()->transform(), {0, 500, 10, 10});
             t.next->onClick.AddListener(owner, [] {});
             engine::Object::Destroy(owner->gameObject());
             t.world.Step();
         },
         "WinCanvas/WinScreen/BtnWinNext",
         "'WinCanvas/WinScreen/BtnWinNext' does nothing: its button has no click listeners"},
        {"moved off screen",
         [](WinScene& t) { t.next->transform()->SetPosition(engine::Vector3(-500, 100, 0)); },
         "WinCanvas/WinScreen/BtnWinNext",
         "'WinCanvas/WinScreen/BtnWinNext' is off screen at (-500.0, 100.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row keeps one row's changes from causing the next row's refusal.
        WinScene scene;
        c.setUp(scene);
        const UiAutomation::Result r = scene.ui->Click(c.path);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
        // Checked before the step, which would empty the queue and hide an event fed by mistake.
        EXPECT_EQ(scene.world.events().queuedEventCount(), 0u);
        scene.world.Step();
        EXPECT_EQ(scene.nextClicks, 0);
    }
}

TEST_F(Automation, PressAndHoldKeepsAnOnScreenButtonDownAndMirrorsTheFinger) {
    // The rectangle spans x 650 to 770 and y 450 to 570, on screen and clear of the Next button.
    auto* fire = world.PlaceImage("Fire", layout.root()->transform(), {650, 450, 120, 120});
    fire->gameObject()->AddComponent<engine::TouchButton>();
    const UiAutomation::Result r = ui->PressAndHold("WinCanvas/WinScreen/Fire", 0.5f);
    ASSERT_TRUE(r) << r.error;
    int held = 0, downs = 0, ups = 0, touchFrames = 0;
    // Forty steps outlast the 30-frame hold, so the release and the idle frames after it are
    // counted as well. The button queries add 1 for each frame in which they are true.
    for (int i = 0; i < 40; ++i) {
        world.Step();
        held += engine::Input::GetButton("Fire1");
        downs += engine::Input::GetButtonDown("Fire1");
        ups += engine::Input::GetButtonUp("Fire1");
        touchFrames += engine::Input::touchCount();
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(held, 30) << "0.5 s at 60 frames a second";
    EXPECT_EQ(touchFrames, 31) << "the mirrored touch: 30 frames down and its end";
    EXPECT_FALSE(ui->busy());
}

TEST_F(Automation, DragMovesASliderThroughPointerEvents) {
    auto* slider = layout.Find<engine::Slider>("Volume");
    // The track spans x 20..180; start at its left end and drag right by 120 px.
    const UiAutomation::Result r = ui->DragAt({20, 30}, {120, 0}, 4);
    ASSERT_TRUE(r);
    world.StepFrames(6);
    EXPECT_FLOAT_EQ(slider->value(), 8.0f) << "120 / 160 of 10 is 7.5, rounded to a whole number";
    EXPECT_FALSE(ui->busy());
    EXPECT_FALSE(world.events().IsPointerDown(r.pointerId));
}

}  // namespace

namespace {

// Look-ups read a list of the world's roots kept between them; every way an object becomes or
// stops being a root, or changes its name, must show in the next look-up.
TEST(AutomationFindWidget, FollowsRootsMadeMovedRenamedAndDestroyed) {
    UiWorld world;
    UiAutomation* ui = UiAutomation::Get();
    engine::Canvas* first = world.MakeCanvas("Screen");
    world.Place("Panel", first->transform(), {0, 0, 10, 10});
    EXPECT_EQ(ui->FindWidget("Screen"), first->gameObject());
    // The panel is recognised by its parent, so a panel under some other root would not pass.
    EXPECT_EQ(ui->FindWidget("Screen/Panel")->transform()->parent(), first->transform());
    EXPECT_EQ(ui->FindWidget("Other"), nullptr);

    // A second root of the same name: the shown one wins, whichever came first.
    engine::Canvas* second = world.MakeCanvas("Screen");
    first->gameObject()->SetActive(false);
    EXPECT_EQ(ui->FindWidget("Screen"), second->gameObject());
    first->gameObject()->SetActive(true);
    // With both shown again, the one made first is the answer.
    EXPECT_EQ(ui->FindWidget("Screen"), first->gameObject());

    // Renamed, moved under another root, then out again.
    first->gameObject()->name = "Renamed";
    // The old name now leads to the other root, and the new name must work for paths below it too.
    EXPECT_EQ(ui->FindWidget("Screen"), second->gameObject());
    EXPECT_EQ(ui->FindWidget("Renamed/Panel")->name, "Panel");
    first->transform()->SetParent(second->transform(), true);
    // It is no longer a root, so its bare name finds nothing; it can be reached only through its
    // new parent.
    EXPECT_EQ(ui->FindWidget("Renamed"), nullptr);
    EXPECT_NE(ui->FindWidget("Screen/Renamed/Panel"), nullptr);
    first->transform()->SetParent(nullptr, true);
    EXPECT_EQ(ui->FindWidget("Renamed"), first->gameObject());

    // Destroyed at the end of the frame: gone from the next look-up, and a new root is found.
    engine::Object::Destroy(second->gameObject());
    world.Step();
    // The first canvas is still alive but is called Renamed, so no root has this name until the
    // third is made.
    EXPECT_EQ(ui->FindWidget("Screen"), nullptr);
    engine::Canvas* third = world.MakeCanvas("Screen");
    EXPECT_EQ(ui->FindWidget("Screen"), third->gameObject());
}

}  // namespace
