/*
 * Checks how Rect treats its edges, negative sizes, derived values and setters. Containment and
 * overlap are table driven: a loop runs the rows against one fixed rectangle, and SCOPED_TRACE
 * names the row that failed. The geometry tests build one rectangle from its corners, then edit a
 * copy step by step, so the value expected after one setter is the starting point of the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

using namespace engine;
using mathtest::IsNear;

TEST(RectContains, MinEdgesAreInsideAndMaxEdgesOutside) {
    const Rect r(0, 0, 10, 5);
    struct Case {
        Vector2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{0, 0}, true},        {{5, 2.5f}, true},     {{9.999f, 4.999f}, true},
        {{10, 0}, false},      {{0, 5}, false},       {{10, 5}, false},
        {{-0.001f, 0}, false}, {{0, -0.001f}, false}, {{5, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.point));
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
    // Tiles that share an edge never both claim a point on it.
    const Rect right(10, 0, 10, 5);
    EXPECT_TRUE(right.Contains(Vector2(10, 0)) != r.Contains(Vector2(10, 0)));
}

TEST(RectContains, NegativeSizeNeedsAllowInverse) {
    const Rect inverted(10, 5, -10, -5);
    EXPECT_FALSE(inverted.Contains(Vector2(5, 2)));
    EXPECT_TRUE(inverted.Contains(Vector2(5, 2), true));
    // Read as inverse, x spans 0 to 10, and 10 stays exclusive although it is this rectangle's own
    // origin.
    EXPECT_FALSE(inverted.Contains(Vector2(10, 2), true));
}

TEST(RectOverlaps, SharedEdgesDoNotCount) {
    const Rect a(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool overlaps;
    };
    const std::vector<Case> cases = {
        {Rect(5, 5, 10, 10), true},     {Rect(2, 2, 1, 1), true},   {Rect(-5, -5, 20, 20), true},
        {Rect(10, 0, 5, 5), false},     {Rect(0, 10, 5, 5), false}, {Rect(20, 20, 1, 1), false},
        {Rect(9.9f, 9.9f, 1, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.other));
        EXPECT_EQ(a.Overlaps(c.other), c.overlaps);
        // Asked from both sides, since the answer must not depend on which rectangle is the
        // receiver.
        EXPECT_EQ(c.other.Overlaps(a), c.overlaps);
    }
    // Spans 8..12 once its negative size is read as such.
    const Rect inverted(12, 12, -4, -4);
    EXPECT_FALSE(a.Overlaps(inverted));
    EXPECT_TRUE(a.Overlaps(inverted, true));
}

TEST(RectGeometry, DerivedValuesAndEdgeSetters) {
    const Rect r = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_EQ(r, Rect(1, 2, 4, 6));
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_THAT(r.center(), IsNear(Vector2(3, 5), 0.0f));
    EXPECT_THAT(r.size(), IsNear(Vector2(4, 6), 0.0f));
    EXPECT_THAT(r.position(), IsNear(Vector2(1, 2), 0.0f));
    // The y factor 1.5 would give 2 + 1.5 * 6 = 11, so it is clamped to 1 and lands on yMax, 8.
    EXPECT_THAT(r.NormalizedToPoint(Vector2(0.5f, 1.5f)), IsNear(Vector2(3, 8), 0.0f));
    EXPECT_THAT(r.PointToNormalized(Vector2(2, 5)), IsNear(Vector2(0.25f, 0.5f), 1e-6f));

    Rect moved = r;
    moved.SetXMin(0);  // keeps the right edge
    EXPECT_EQ(moved, Rect(0, 2, 5, 6));
    moved.SetYMax(10);
    EXPECT_EQ(moved, Rect(0, 2, 5, 8));
    // The size stays 5 by 8; the new position is the centre minus half of it.
    moved.SetCenter(Vector2(0, 0));
    EXPECT_EQ(moved, Rect(-2.5f, -4, 5, 8));
}

TEST(RectGeometry, EqualityIsExact) {
    EXPECT_EQ(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
    // A gap this small still counts as equal between vectors, but not between rectangles.
    EXPECT_NE(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1.000001f));
    EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)), Rect(1, 2, 3, 4));
}

}  // namespace
