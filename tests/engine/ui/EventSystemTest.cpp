/*
 * Feeds pointer input to small widget trees on an 800 by 600 layout and checks who receives it.
 * Rectangles are x, y, width and height relative to the parent, while pointer positions are on the
 * screen. Input sent through the event system is queued and takes effect at the next Step; after
 * world.Tap a test can check the result at once. Most outcomes show up either as click counters or
 * as "name:event" lines that Recorder components add to a shared log, where the order matters as
 * much as the content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Button;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::Rect;
using engine::Vector2;
using ui_test::EventLog;
using ui_test::Recorder;
using ui_test::UiWorld;

namespace {

using Lines = std::vector<std::string>;

TEST(ButtonClicks, OnlyLiveInteractableButtonsRespond) {
    struct Case {
        const char* what;
        // Runs after the button has been placed on its panel and before the click, so a case can
        // change either of them.
        std::function<void(Button*, engine::GameObject* panel)> setUp;
        int expectedClicks;
    };
    const Case cases[] = {
        {"a plain button", [](Button*, engine::GameObject*) {}, 1},
        {"inactive object",
         [](Button* b, engine::GameObject*) { b->gameObject()->SetActive(false); }, 0},
        {"inactive parent", [](Button*, engine::GameObject* p) { p->SetActive(false); }, 0},
        {"disabled component", [](Button* b, engine::GameObject*) { b->SetEnabled(false); }, 0},
        {"not interactable", [](Button* b, engine::GameObject*) { b->interactable = false; }, 0},
        {"group above not interactable",
         [](Button*, engine::GameObject* p) {
             // The group sits on the panel, not on the button, so the button has to look up
             // through its parents.
             p->AddComponent<CanvasGroup>()->interactable = false;
         },
         0},
        {"disabled group does not count",
         [](Button*, engine::GameObject* p) {
             auto* g = p->AddComponent<CanvasGroup>();
             g->interactable = false;
             // Still set to not interactable, but a disabled group has no say.
             g->SetEnabled(false);
         },
         1},
        {"inner group ignoring the outer one",
         [](Button* b, engine::GameObject* p) {
             p->AddComponent<CanvasGroup>()->interactable = false;
             // The button's own group is interactable by default and stops the search there, so
             // the panel's group is never asked.
             b->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Click() goes straight to the button without any hit test, so both routes have to refuse
        // for themselves. Each route gets a new world, as setUp leaves its changes behind.
        for (bool byPointer : {false, true}) {
            SCOPED_TRACE(byPointer ? "pointer tap" : "Click()");
            UiWorld world;
            auto* canvas = world.MakeCanvas();
            auto* panel = world.Place("Panel", canvas->transform(), {0, 0, 800, 600});
            int clicks = 0;
            Button* b = world.PlaceButton("Btn", panel, {100, 100, 200, 100}, &clicks);
            c.setUp(b, panel->gameObject());
            if (byPointer) {
                // The middle of the button, which spans 100 to 300 across and 100 to 200 in the
                // other direction.
                world.Tap({200, 150});
            } else {
                b->Click();
            }
            EXPECT_EQ(clicks, c.expectedClicks);
        }
    }
}

TEST(PointerHits, GroupThatDoesNotBlockRaycastsLetsTheClickThrough) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    int below = 0, above = 0;
    world.PlaceButton("Below", canvas->transform(), {100, 100, 200, 200}, &below);
    // Placed later under the same canvas, so it lies above the first button and covers it
    // completely.
    Button* cover = world.PlaceButton("Cover", canvas->transform(), {0, 0, 800, 600}, &above);

    world.Tap({150, 150});
    EXPECT_EQ(above, 1) << "the cover is on top and takes the tap";
    EXPECT_EQ(below, 0);

    // Only the cover gets the group. It is still active and still in front, yet the hit test has
    // to pass it by.
    cover->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    world.Tap({150, 150});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1) << "a group that does not block lets the tap reach what is below";
}

TEST(PointerHits, TopMostBySortingOrderThenSiblingOrder) {
    struct Case {
        const char* what;
        // With one canvas orderB is not used; with two canvases bIsLaterSibling is not.
        int orderA, orderB;
        bool bIsLaterSibling;  // within one canvas
        bool sameCanvas;
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling on top", 0, 0, true, true, "B"},
        {"earlier sibling below", 0, 0, false, true, "A"},
        {"higher sorting order wins over creation order", 5, 1, true, false, "A"},
        {"equal sorting order: later canvas on top", 2, 2, true, false, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiWorld world;
        std::string hit;
        auto* canvasA = world.MakeCanvas("CanvasA", c.orderA);
        // Canvas B is made after A, which is what decides the case with equal sorting orders.
        auto* canvasB = c.sameCanvas ? canvasA : world.MakeCanvas("CanvasB", c.orderB);
        auto* a = world.PlaceButton("A", canvasA->transform(), {0, 0, 300, 300}, nullptr);
        auto* b = world.PlaceButton("B", canvasB->transform(), {0, 0, 300, 300}, nullptr);
        a->onClick.AddListener([&] { hit = "A"; });
        b->onClick.AddListener([&] { hit = "B"; });
        // Becoming the first sibling puts B under A although it was created later.
        if (c.sameCanvas && !c.bIsLaterSibling) b->transform()->SetAsFirstSibling();
        world.Tap({100, 100});
        EXPECT_EQ(hit, c.expected);
        const auto all = world.events().RaycastAll({100, 100});
        // The covered button is listed too, and nothing else is: the canvases are no hits of their
        // own.
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].gameObject->name, c.expected) << "RaycastAll lists the top-most first";
    }
}

TEST(PointerHits, ANestedCanvasThatOverridesSortingTakesItsOwnPlace) {
    UiWorld world;
    std::string hit;
    auto* menu = world.MakeCanvas("Menu", 0);
    auto* hud = world.MakeCanvas("Hud", 5);
    auto* popup = world.Place("Popup", menu->transform(), {0, 0, 800, 600});
    auto* popupCanvas = popup->gameObject()->AddComponent<engine::Canvas>();
    // sortingOrder counts for a nested canvas only together with this flag; the end of the test
    // clears the flag and leaves the 10 in place.
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 10;
    world.PlaceButton("PopupBtn", popup, {0, 0, 300, 300}, nullptr)->onClick.AddListener([&] {
        hit = "popup";
    });
    world.PlaceButton("HudBtn", hud->transform(), {0, 0, 300, 300}, nullptr)
        ->onClick.AddListener([&] { hit = "hud"; });
    world.Tap({100, 100});
    EXPECT_EQ(hit, "popup") << "order 10 inside an order-0 canvas is above an order-5 canvas";
    popupCanvas->overrideSorting = false;
    world.Tap({100, 100});
    // The popup falls back to the menu's order 0, which is below the 5 of the other canvas.
    EXPECT_EQ(hit, "hud") << "without the override it sorts with its parent canvas";
}

TEST(PointerHits, EventsBubbleToTheNearestHandlerAndChildrenOfTheButtonCount) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    int clicks = 0;
    Button* b = world.PlaceButton("Btn", canvas->transform(), {100, 100, 200, 100}, &clicks);
    // Covers the whole button, so the tap cannot land on the button directly.
    auto* label = world.Place("Label", b->transform(), {0, 0, 200, 100});
    label->gameObject()->AddComponent<engine::Text>()->text = "Play";
    world.Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "the label is hit and the click goes up to its button";
}

TEST(PointerHits, MaskedChildrenAreHitOnlyInsideTheMask) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    auto* viewport = world.Place("Viewport", canvas->transform(), {100, 100, 200, 200});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    int clicks = 0;
    // On the screen the item runs from x = 100 + 150 = 250 to 450, while the mask ends at 300. The
    // tap at 400 is on the item but masked, the one at 280 is inside both.
    world.PlaceButton("Item", viewport, {150, 0, 200, 100}, &clicks);  // half outside
    world.Tap({400, 150});
    EXPECT_EQ(clicks, 0) << "outside the viewport";
    world.Tap({280, 150});
    EXPECT_EQ(clicks, 1) << "inside the viewport";
}

TEST(PointerEvents, AreQueuedForTheNextFrameStart) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    int clicks = 0;
    world.PlaceButton("Btn", canvas->transform(), {0, 0, 100, 100}, &clicks);
    world.events().PointerDown(0, {50, 50});
    world.events().PointerUp(0, {50, 50});
    // The handlers have not run yet: both events wait in the queue until the frame starts.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world.events().queuedEventCount(), 2u);
    world.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.events().queuedEventCount(), 0u);
}

TEST(PointerEvents, ClickNeedsPressAndReleaseOnTheSameHandler) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    int a = 0, b = 0;
    world.PlaceButton("A", canvas->transform(), {0, 0, 100, 100}, &a);
    world.PlaceButton("B", canvas->transform(), {200, 0, 100, 100}, &b);
    world.events().PointerDown(0, {50, 50});
    // The finger comes up over B, which never saw a press, while A saw no release over itself, so
    // neither is clicked.
    world.events().PointerUp(0, {250, 50});
    world.Step();
    EXPECT_EQ(a + b, 0);
}

TEST(PointerEvents, EnterAndExitPairUpAsThePointerCrossesWidgets) {
    UiWorld world;
    EventLog log;
    auto* canvas = world.MakeCanvas();
    auto* outer = world.PlaceImage("Outer", canvas->transform(), {0, 0, 400, 400});
    // A child of Outer, so a pointer over Inner is still inside Outer.
    auto* inner = world.PlaceImage("Inner", outer->transform(), {100, 100, 100, 100});
    auto* other = world.PlaceImage("Other", canvas->transform(), {500, 0, 100, 100});
    for (auto* img : {outer, inner, other})
        img->gameObject()->AddComponent<Recorder>()->log = &log;

    EventSystem& es = world.events();
    const int mouse = EventSystem::kMouseLeft;
    // None of these moves follows a press; a mouse pointer hovers without one.
    es.PointerMove(mouse, {50, 50});    // into Outer
    es.PointerMove(mouse, {150, 150});  // into Inner, still over Outer
    es.PointerMove(mouse, {50, 50});    // back to Outer only
    es.PointerMove(mouse, {550, 50});   // across to Other
    es.PointerMove(mouse, {700, 500});  // over nothing
    // All five moves are handled in this one frame, in order. Merging them into the last position
    // would lose every line of the log.
    world.Step();
    // Outer is not left when the pointer goes into its child, nor entered again on the way back.
    // It exits once, before Other is entered.
    EXPECT_EQ(log.lines, (Lines{"Outer:enter", "Inner:enter", "Inner:exit", "Outer:exit",
                                "Other:enter", "Other:exit"}));
}

TEST(PointerEvents, AFingerEntersAtItsPressAndLeavesAfterItsRelease) {
    UiWorld world;
    EventLog log;
    auto* canvas = world.MakeCanvas();
    auto* zone = world.PlaceImage("Zone", canvas->transform(), {0, 0, 100, 100});
    zone->gameObject()->AddComponent<Recorder>()->log = &log;
    // The second argument is the pointer's id. A finger has no position before it touches, so
    // enter comes with the press, and exit has to follow the click.
    world.Tap({50, 50}, 3);
    EXPECT_EQ(log.lines, (Lines{"Zone:enter", "Zone:down", "Zone:up", "Zone:click", "Zone:exit"}));
}

TEST(PointerEvents, DragBeginsPastTheThresholdAndEndsAtRelease) {
    UiWorld world;
    EventLog log;
    auto* canvas = world.MakeCanvas();
    auto* pad = world.PlaceImage("Pad", canvas->transform(), {0, 0, 400, 400});
    pad->gameObject()->AddComponent<Recorder>()->log = &log;
    EventSystem& es = world.events();
    es.PointerDown(0, {100, 100});
    es.PointerMove(0, {105, 100});  // within 10 px: no drag yet
    // Now 20 px from the press, so this one move sends both beginDrag and the first drag; the next
    // move sends the second.
    es.PointerMove(0, {120, 100});
    es.PointerMove(0, {140, 100});
    es.PointerUp(0, {140, 100});
    world.Step();
    EXPECT_EQ(log.lines, (Lines{"Pad:enter", "Pad:down", "Pad:beginDrag", "Pad:drag", "Pad:drag",
                                "Pad:up", "Pad:click", "Pad:endDrag", "Pad:exit"}))
        << "pressed and dragged object are the same, so the click stands";
}

TEST(PointerEvents, DraggingAListFromAButtonScrollsInsteadOfClicking) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    auto* view = world.PlaceImage("Scroll", canvas->transform(), {0, 0, 300, 100});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    // Three times as wide as the view, which leaves 900 - 300 = 600 px to scroll.
    auto* content = world.Place("Content", view->transform(), {0, 0, 900, 100});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    int clicks = 0;
    world.PlaceButton("Item", content, {0, 0, 100, 100}, &clicks);

    EventSystem& es = world.events();
    es.PointerDown(0, {50, 50});
    // 30 px from the press, so the drag begins with this move.
    es.PointerMove(0, {20, 50});
    es.PointerMove(0, {-50, 50});
    es.PointerUp(0, {-50, 50});
    world.Step();
    // The press went to the button but the drag to the list around it. Since they are different
    // objects the click is dropped, unlike on the pad above.
    EXPECT_EQ(clicks, 0);
    // The drag starts where it passed the threshold (x 20), so the content moved 70 px.
    EXPECT_NEAR(content->anchoredPosition().x, -70, 1e-3f);
    // The position is the scrolled distance over the 600 px that can be scrolled, not over the
    // width of the content.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 70.0f / 600.0f, 1e-4f);

    // Clamped: dragging far to the right stops at the left edge of the content.
    es.PointerDown(0, {150, 50});
    es.PointerMove(0, {160, 50});
    // The finger goes 130 px further right, but only the 70 px scrolled before can be taken back,
    // so the content stops at 0.
    es.PointerMove(0, {290, 50});
    es.PointerUp(0, {290, 50});
    world.Step();
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
    // 1 is the far right end, where the content is shifted by the full 600 px.
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition().x, -600, 1e-3f);

    // The item now lies from -600 to -500, so this point shows a later part of the content.
    world.Tap({50, 50});
    EXPECT_EQ(clicks, 0) << "the first item is scrolled out of the viewport";
}

TEST(PointerEvents, TwoFingersPressTwoButtonsAtOnce) {
    UiWorld world;
    EventLog log;
    auto* canvas = world.MakeCanvas();
    for (const char* n : {"Left", "Right"}) {
        auto* img = world.PlaceImage(n, canvas->transform(),
                                     {std::string(n) == "Left" ? 0.0f : 400.0f, 0, 100, 100});
        img->gameObject()->AddComponent<Recorder>()->log = &log;
    }
    EventSystem& es = world.events();
    es.PointerDown(0, {50, 50});
    // A second pointer id while the first is still down; each keeps its own pressed and hovered
    // object.
    es.PointerDown(1, {450, 50});
    world.Step();
    EXPECT_TRUE(es.IsPointerDown(0));
    EXPECT_TRUE(es.IsPointerDown(1));
    EXPECT_TRUE(es.IsPointerOverGameObject(1));
    // The fingers lift in the opposite order to their presses, so the releases cannot be matched
    // by order alone.
    es.PointerUp(1, {450, 50});
    es.PointerUp(0, {50, 50});
    world.Step();
    // The events of one finger stay together, and Right is finished completely before Left is
    // released.
    EXPECT_EQ(log.lines,
              (Lines{"Left:enter", "Left:down", "Right:enter", "Right:down", "Right:up",
                     "Right:click", "Right:exit", "Left:up", "Left:click", "Left:exit"}));
    EXPECT_FALSE(es.IsPointerOverGameObject(0)) << "a lifted finger is nowhere";
}

TEST(PointerEvents, DestroyedTargetsBetweenPressAndReleaseAreSkipped) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    int clicks = 0;
    Button* b = world.PlaceButton("Btn", canvas->transform(), {0, 0, 100, 100}, &clicks);
    world.events().PointerDown(0, {50, 50});
    world.Step();
    engine::Object::Destroy(b->gameObject());
    // Gives the destruction a whole frame to take effect before the release arrives.
    world.Step();
    world.events().PointerUp(0, {50, 50});
    world.Step();
    EXPECT_EQ(clicks, 0);
    // The release still has to clear the pressed state, even with nobody left to receive it.
    EXPECT_FALSE(world.events().IsPointerDown(0));
}

TEST(ToggleInput, ATapFlipsItAndShowsOrHidesTheCheckMark) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    auto* box = world.PlaceImage("Toggle", canvas->transform(), {0, 0, 50, 50});
    auto* mark = world.PlaceImage("Checkmark", box->transform(), {0, 0, 50, 50});
    auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
    // The toggle shows and hides the object of this graphic. While visible the mark covers the
    // box, so the tap hits the mark and goes up to the toggle; once hidden, the box itself is hit.
    toggle->graphic = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    world.Tap({25, 25});
    // A new toggle is on, so the first tap turns it off.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    world.Tap({25, 25});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(SliderInput, PressAndDragSetTheValueAlongTheTrack) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    // The track runs from x = 100 to 300, so with a range of 0 to 10 each 20 px are worth 1.
    auto* track = world.PlaceImage("Slider", canvas->transform(), {100, 100, 200, 20});
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    EventSystem& es = world.events();
    // 50 of 200 px gives 2.5; the press alone already sets the value.
    es.PointerDown(0, {150, 110});  // a quarter along
    es.PointerMove(0, {153, 110});  // sliders drag from the first pixel
    es.PointerMove(0, {500, 110});  // past the end: clamped
    es.PointerUp(0, {500, 110});
    world.Step();
    // One change for the press and one for each move; the release adds none.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 2.5f, 1e-4f);
    // 53 of 200 px gives 2.65, a move of 3 px that other widgets would not yet take for a drag.
    EXPECT_NEAR(changes[1], 2.65f, 1e-4f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);

    // The value is 10 at this point, already whole, so switching the mode changes nothing and
    // notifies nobody.
    slider->SetWholeNumbers(true);
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    // Clamped to the minimum of 0. The value was 3, so this is a real change and the fourth entry.
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(changes.size(), 4u) << "SetValueWithoutNotify is silent, SetValue is not";

    slider->interactable = false;
    // Near the far end of the track, where a slider that still responded would jump to about 10.
    world.Tap({290, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

}  // namespace
