#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "sdk/sim/SimAds.h"

namespace frontend {

// How the window shares its pixels between the game and the ad banners, as a phone's layout
// reserves a strip for a banner view: a strip banner shown along an edge takes a strip of its
// own there, and the game's view (engine::Screen) is the rest, so no control of the game ever
// lies under it. The medium rectangle is too large for that; it is drawn over the game's view,
// where the screens that show it leave it room.
//
// The strips exist only while their banner shows: the menus and end screens lay out above it,
// and a mission, which shows none, keeps the whole window.
struct WindowView {
    int width = 0, height = 0;  // the window's drawable pixels
    int bottom = 0, top = 0;    // strips kept below and above the game's view

    int viewHeight() const { return height - bottom - top; }
    // A window pixel (x right, y down from the window's top) as a point of the game's screen
    // (from the view's bottom left, y up).
    engine::Vector2 ToScreen(float x, float y) const;
    // Whether a window pixel lies on the game's view rather than on a strip.
    bool InView(float y) const { return y >= static_cast<float>(top) && y < height - bottom; }
    // The safe area of a window whose notch and corners leave `window` (window pixels from the
    // bottom left), as the game's screen sees it: the part over its view.
    engine::Rect SafeArea(const engine::Rect& window) const;

    bool operator==(const WindowView&) const = default;
};

// A banner's density-independent unit in pixels: the networks lay their sizes out in them, a
// 640-unit-high phone's worth of the window's height.
float BannerUnit(int windowHeight);

// The banners the simulated networks show now (none when other SDKs are installed).
void ShownBanners(std::vector<sdk::sim::ShownBanner>& out);

// The view of a window of this size while these banners show.
WindowView ViewFor(int width, int height, const std::vector<sdk::sim::ShownBanner>& shown);

// Where a shown banner is drawn, in window pixels from the top left (x0, y0 to x1, y1): a
// strip banner centred in its strip (over the view's edge when the view keeps no strip), the
// medium rectangle at its edge of the view.
struct BannerArea {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
BannerArea AreaOf(const WindowView& view, const sdk::sim::ShownBanner& banner);

}  // namespace frontend
