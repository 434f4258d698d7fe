/*
 * Checks how layout groups position and size their children, and how a size fitter follows them.
 * The tests build a UiWorld with a canvas, place a container and its children, set the group's
 * fields and then run a layout pass, either at once through ForceRebuildLayoutImmediate or by
 * stepping a frame. Rectangles are read after that pass, because the values given to Place are
 * just the starting sizes.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::RectTransform;
using engine::Vector2;
using ui_test::UiWorld;

namespace {

float Left(RectTransform* rt, RectTransform* parent) {
    return rt->GetScreenRect().x - parent->GetScreenRect().x;
}
// Screen y grows upwards, so yMax is the top edge and the parent's yMax comes first; the result is
// the distance down from the parent's top.
float Top(RectTransform* rt, RectTransform* parent) {
    return parent->GetScreenRect().yMax() - rt->GetScreenRect().yMax();
}

TEST(LayoutGroups, RowPlacesChildrenWithPaddingSpacingAndAlignment) {
    struct Case {
        engine::TextAnchor alignment;
        float firstLeft, top;
    };
    // Row of 400 × 100, padding 10 left, 20 right, 5 top; three 50 × 30 children, spacing 15:
    // 3 × 50 + 2 × 15 = 180 wide, so 190 px are left over.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, 10, 5},
        {engine::TextAnchor::MiddleCenter, 10 + 95, 5 + (95 - 30) / 2.0f},
        {engine::TextAnchor::LowerRight, 10 + 190, 100 - 30},
    };
    // MiddleCenter, for example, expects the first child at 10 + 190 / 2 = 105 from the left and 5
    // + (95 - 30) / 2 = 37.5 from the top.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        UiWorld world;
        auto* canvas = world.MakeCanvas();
        RectTransform* row = world.Place("Row", canvas->transform(), {0, 0, 400, 100});
        auto* group = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        group->padding = {10, 20, 5, 0};
        group->spacing = 15;
        group->childAlignment = c.alignment;
        group->childForceExpandWidth = false;
        group->childForceExpandHeight = false;
        RectTransform* items[3];
        for (int i = 0; i < 3; ++i)
            items[i] = world.Place("I", row, {0, 0, 50, 30});
        // An inactive child must take no room. If it counted, the content would be 4 × 50 + 3 × 15
        // = 245 wide and the centred and right-aligned cases would shift left.
        world.Place("Hidden", row, {0, 0, 50, 30})->gameObject()->SetActive(false);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        for (int i = 0; i < 3; ++i) {
            // Neighbours start 65 apart: 50 of width plus 15 of spacing.
            EXPECT_NEAR(Left(items[i], row), c.firstLeft + i * 65.0f, 1e-3f) << i;
            EXPECT_NEAR(Top(items[i], row), c.top, 1e-3f) << i;
        }
    }
}

TEST(LayoutGroups, ColumnThatControlsSizesSharesTheHeightByFlexibleWeight) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    RectTransform* column = world.Place("Column", canvas->transform(), {0, 0, 200, 300});
    auto* group = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    // Forced expansion is off so that the spare height is shared by flexibleHeight alone.
    group->childForceExpandHeight = false;
    RectTransform* a = world.Place("A", column, {0, 0, 10, 10});
    RectTransform* b = world.Place("B", column, {0, 0, 10, 10});
    auto* ea = a->gameObject()->AddComponent<engine::LayoutElement>();
    ea->preferredHeight = 100;
    auto* eb = b->gameObject()->AddComponent<engine::LayoutElement>();
    eb->preferredHeight = 50;
    // The preferred heights use 100 + 50 = 150 of the 300, and this is the one weight set, so b
    // ends at 50 + 150 = 200.
    eb->flexibleHeight = 1;
    world.Step();  // layouts are rebuilt every frame
    EXPECT_NEAR(a->rect().height, 100, 1e-3f);
    EXPECT_NEAR(b->rect().height, 200, 1e-3f) << "the flexible child takes the spare 150";
    EXPECT_NEAR(a->rect().width, 200, 1e-3f) << "widths follow the column";
    EXPECT_NEAR(Top(b, column), 100, 1e-3f);
}

TEST(LayoutGroups, SizeFitterGrowsAListWithItsItems) {
    UiWorld world;
    auto* canvas = world.MakeCanvas();
    RectTransform* list = world.Place("List", canvas->transform(), {0, 0, 10, 80});
    auto* group = list->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 4;
    group->childForceExpandWidth = false;
    auto* fitter = list->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i)
        world.Place("Item", list, {0, 0, 60, 80});
    world.Step();
    // Five items have four gaps between them: 300 + 16 = 316.
    EXPECT_NEAR(list->rect().width, 5 * 60 + 4 * 4, 1e-3f);
    world.Place("Item", list, {0, 0, 60, 80});
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_NEAR(list->rect().width, 6 * 60 + 5 * 4, 1e-3f);
}

}  // namespace
