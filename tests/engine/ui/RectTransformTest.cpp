/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a screen
 * rectangle, and the reverse step when a position, offset or parent is set. The tests put
 * rectangles under a canvas and compare GetScreenRect with hand-computed values, on an 800 × 600
 * screen except where a test resizes it or gives its world another size. Changes to the screen or
 * to the canvas scaler are followed by a frame step before anything is read.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The cast has no run-time check; it relies on Create<RectTransform> giving the new object a
// RectTransform as its transform.
RectTransform* NewRect(const char* name, engine::Transform* parent) {
    return static_cast<RectTransform*>(
        engine::GameObject::Create<RectTransform>(name, parent)->transform());
}

// The size is the anchor span plus sizeDelta, and anchoredPosition moves the pivot away from its
// reference point between the anchors. In the margin case 800 - 20 = 780 and 600 - 40 = 560, and
// the centred pivot splits the difference into 10 and 20 on either side. In the top-right case the
// pivot lands at (795, 595), so the lower left corner is at (745, 545).
struct PlacementCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedOnScreen;  // under an 800 × 600 canvas
};

TEST(RectTransformLayout, PlacesAgainstTheParentRectangle) {
    const PlacementCase cases[] = {
        {"centred point anchors",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {350, 275, 100, 50}},
        {"bottom-left corner with offset",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         {10, 20, 30, 40}},
        {"top-right corner, pivot top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {50, 50},
         {745, 545, 50, 50}},
        {"stretched with margins via size",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 780, 560}},
        {"stretched horizontally at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 80},
         {0, 520, 800, 80}},
        {"stretched, pivot off-centre moves the reference",
         {0, 0},
         {1, 1},
         {0, 0},
         {5, 5},
         {0, 0},
         {5, 5, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_test::UiWorld world;
        auto* canvas = world.MakeCanvas();
        RectTransform* rt = NewRect("R", canvas->transform());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->GetScreenRect(), c.expectedOnScreen);
        // Setting the other values must not leave the anchored position rewritten.
        EXPECT_TRUE(rt->anchoredPosition() == c.anchoredPosition);
    }
}

TEST(RectTransformLayout, FollowsAScreenResizeKeepingAnchoredValues) {
    ui_test::UiWorld world;
    auto* canvas = world.MakeCanvas();
    RectTransform* panel = NewRect("Panel", canvas->transform());
    panel->Stretch();
    RectTransform* corner = NewRect("Corner", panel);
    corner->SetAnchors({1, 0}, {1, 0});
    corner->SetPivot({1, 0});
    corner->SetSizeDelta({40, 40});
    corner->SetAnchoredPosition({-10, 10});

    // With anchor and pivot both at the bottom right, the corner's left edge should move from 800
    // - 10 - 40 = 750 to 1024 - 10 - 40 = 974, while its anchored values stay as they were.
    engine::Screen::SetResolution(1024, 768);
    world.Step();  // canvases follow the screen at frame start

    ExpectRect(panel->GetScreenRect(), {0, 0, 1024, 768});
    ExpectRect(corner->GetScreenRect(), {974, 10, 40, 40});
    EXPECT_TRUE(corner->anchoredPosition() == Vector2(-10, 10));
}

TEST(RectTransformLayout, OffsetsAreEdgesRelativeToTheAnchors) {
    ui_test::UiWorld world;
    auto* canvas = world.MakeCanvas();
    RectTransform* rt = NewRect("R", canvas->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    // Offsets are measured from the matching anchor, so negative maxima pull the right and top
    // edges inwards: 800 - 30 = 770 and 600 - 40 = 560. That leaves 770 - 10 = 760 by 560 - 20 =
    // 540. The size delta is offsetMax minus offsetMin, here (-40, -60).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->GetScreenRect(), {10, 20, 760, 540});
    EXPECT_TRUE(rt->offsetMin() == Vector2(10, 20));
    EXPECT_TRUE(rt->offsetMax() == Vector2(-30, -40));
    EXPECT_TRUE(rt->sizeDelta() == Vector2(-40, -60));
}

TEST(RectTransformLayout, WorldPositionIsScreenPixelsAndMovesTheAnchoredPosition) {
    ui_test::UiWorld world;
    auto* canvas = world.MakeCanvas();
    RectTransform* rt = NewRect("R", canvas->transform());
    rt->SetPosition(Vector3(100, 200, 0));
    // A new rectangle is anchored to its parent's centre, (400, 300), so the anchored position is
    // the screen position minus that point.
    EXPECT_TRUE(rt->anchoredPosition() == Vector2(100 - 400, 200 - 300));
    EXPECT_NEAR(rt->GetScreenCenter().x, 100, 1e-3f);
    EXPECT_NEAR(rt->GetScreenCenter().y, 200, 1e-3f);
}

TEST(RectTransformLayout, ReparentKeepsLayoutValuesOrTheScreenRectangle) {
    ui_test::UiWorld world;
    auto* canvas = world.MakeCanvas();
    RectTransform* a = world.Place("A", canvas->transform(), {0, 0, 400, 300});
    RectTransform* b = world.Place("B", canvas->transform(), {400, 300, 400, 300});
    RectTransform* item = world.Place("Item", a, {10, 10, 50, 50});

    // Passing true keeps the place on screen and recomputes the anchored position against the new
    // parent: 10 - 400 = -390 and 10 - 300 = -290.
    item->SetParent(b, true);
    ExpectRect(item->GetScreenRect(), {10, 10, 50, 50});
    EXPECT_TRUE(item->anchoredPosition() == Vector2(-390, -290));

    // Passing false does the reverse: the anchored values survive and the rectangle moves. Since a
    // starts at the screen origin, the same numbers now appear as the screen position.
    item->SetParent(a, false);
    EXPECT_TRUE(item->anchoredPosition() == Vector2(-390, -290));
    ExpectRect(item->GetScreenRect(), {-390, -290, 50, 50});
}

TEST(RectTransformLayout, RotatedRectanglesMapScreenPointsThroughTheirRotation) {
    ui_test::UiWorld world;
    auto* canvas = world.MakeCanvas();
    RectTransform* rt = NewRect("Bar", canvas->transform());
    rt->SetSizeDelta({200, 20});  // centred at (400, 300)
    // After a quarter turn the bar covers x 390 to 410 and y 200 to 400. Both points below would
    // give the opposite answer if the rotation were ignored, because the unturned bar covers x 300
    // to 500 and y 290 to 310.
    rt->SetLocalEulerAngles(Vector3(0, 0, 90));
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {400, 380}));
    EXPECT_FALSE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {480, 300}));
}

TEST(CanvasScaling, ReferenceResolutionScalesTheCanvas) {
    struct Case {
        float match;
        int w, h;
        float expectedScale;
    };
    // In the blended case the width ratio is 2560 / 1280 = 2 and the height ratio 720 / 720 = 1.
    // Mixing their logarithms equally gives 2^0.5 = 1.414, where a plain average would give 1.5.
    const Case cases[] = {
        {0.0f, 2560, 1440, 2.0f},      // by width
        {1.0f, 1280, 1440, 2.0f},      // by height
        {0.5f, 2560, 720, 1.414214f},  // log blend of 2 and 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        ui_test::UiWorld world(c.w, c.h);
        auto* canvas = world.MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = c.match;
        world.Step();
        EXPECT_NEAR(canvas->effectiveScaleFactor(), c.expectedScale, 1e-4f);
        // A widget authored in reference units covers the scaled pixels.
        RectTransform* rt = world.Place("W", canvas->transform(), {0, 0, 100, 100});
        EXPECT_NEAR(rt->GetScreenRect().width, 100 * c.expectedScale, 1e-2f);
        // The canvas itself still covers the screen in real pixels, whatever its scale.
        ExpectRect(canvas->rectTransform()->GetScreenRect(),
                   {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)});
    }
}

}  // namespace
