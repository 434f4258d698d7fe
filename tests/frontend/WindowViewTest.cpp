// How the window shares its pixels with the ad banners: the strips a shown strip banner takes,
// where each banner is drawn, and the pointer and safe area as the game's screen sees them.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/window/WindowView.h"

namespace {

using frontend::AreaOf;
using frontend::ViewFor;
using frontend::WindowView;
using sdk::sim::ShownBanner;

const ShownBanner kBottom{false, false, true};
const ShownBanner kTop{false, true, true};
const ShownBanner kSquareTop{true, true, true};

TEST(WindowView, AStripBannerTakesAStripOfItsOwnAtEveryWindowShape) {
    struct Case {
        int width, height;
        int strip;  // 50 of the banner's units (a 640th of the height each), in whole pixels
    };
    for (const Case& c : {Case{1280, 720, 57}, Case{1024, 768, 60}, Case{2400, 1080, 85},
                          Case{1920, 1080, 85}, Case{2340, 1080, 85}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const WindowView bottom = ViewFor(c.width, c.height, {kBottom});
        EXPECT_EQ(bottom.bottom, c.strip);
        EXPECT_EQ(bottom.top, 0);
        EXPECT_EQ(bottom.viewHeight(), c.height - c.strip);
        // The banner lies wholly in its strip, centred, never over the view.
        const frontend::BannerArea a = AreaOf(bottom, kBottom);
        EXPECT_GE(a.y0, static_cast<float>(c.height - c.strip) - 0.01f);
        EXPECT_LE(a.y1, static_cast<float>(c.height) + 0.01f);
        EXPECT_NEAR(a.x0 + a.x1, static_cast<float>(c.width), 0.01f);

        const WindowView top = ViewFor(c.width, c.height, {kTop});
        EXPECT_EQ(top.top, c.strip);
        EXPECT_EQ(top.bottom, 0);
        const frontend::BannerArea t = AreaOf(top, kTop);
        EXPECT_GE(t.y0, -0.01f);
        EXPECT_LE(t.y1, static_cast<float>(c.strip) + 0.01f);
    }
}

TEST(WindowView, NoBannerOrOnlyTheSquareOneLeavesTheWholeWindow) {
    EXPECT_EQ(ViewFor(1280, 720, {}), (WindowView{1280, 720, 0, 0}));
    const WindowView square = ViewFor(1280, 720, {kSquareTop});
    EXPECT_EQ(square, (WindowView{1280, 720, 0, 0}));
    // The square banner sits at its edge of the view: below a top strip when there is one.
    EXPECT_FLOAT_EQ(AreaOf(square, kSquareTop).y0, 0.0f);
    const WindowView both = ViewFor(1280, 720, {kTop, kSquareTop});
    EXPECT_EQ(both.top, 57);
    EXPECT_FLOAT_EQ(AreaOf(both, kSquareTop).y0, 57.0f);
}

TEST(WindowView, ThePointerMapsIntoTheViewAndTheStripIsOutsideIt) {
    const WindowView bottom{1280, 720, 56, 0};
    // The view's top row is the screen's top row; its last row the screen's row 0.
    EXPECT_EQ(bottom.ToScreen(10, 0), engine::Vector2(10, 663));
    EXPECT_EQ(bottom.ToScreen(10, 663), engine::Vector2(10, 0));
    EXPECT_TRUE(bottom.InView(663));
    EXPECT_FALSE(bottom.InView(664));
    EXPECT_FALSE(bottom.InView(719));
    EXPECT_LT(bottom.ToScreen(10, 700).y, 0.0f);

    const WindowView top{1280, 720, 0, 56};
    EXPECT_FALSE(top.InView(55));
    EXPECT_TRUE(top.InView(56));
    EXPECT_EQ(top.ToScreen(10, 56), engine::Vector2(10, 663));
    EXPECT_EQ(top.ToScreen(10, 719), engine::Vector2(10, 0));

    const WindowView whole{1280, 720, 0, 0};
    EXPECT_EQ(whole.ToScreen(10, 0), engine::Vector2(10, 719));
}

TEST(WindowView, TheSafeAreaIsThePartOfTheWindowsOverTheView) {
    // A notch on the left and rounded corners top and bottom, in window pixels from the bottom.
    const engine::Rect window(40, 20, 1200, 680);
    const engine::Rect below = WindowView{1280, 720, 56, 0}.SafeArea(window);
    EXPECT_FLOAT_EQ(below.x, 40.0f);
    EXPECT_FLOAT_EQ(below.width, 1200.0f);
    EXPECT_FLOAT_EQ(below.y, 0.0f);  // the strip is deeper than the corner
    EXPECT_FLOAT_EQ(below.height, 644.0f);
    const engine::Rect above = WindowView{1280, 720, 0, 56}.SafeArea(window);
    EXPECT_FLOAT_EQ(above.y, 20.0f);
    EXPECT_FLOAT_EQ(above.height, 644.0f);
    const engine::Rect none = WindowView{1280, 720, 0, 0}.SafeArea(window);
    EXPECT_EQ(none, window);
}

}  // namespace
