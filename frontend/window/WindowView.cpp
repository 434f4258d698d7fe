/*
 * Splits a window's height between the game's view and the strip banners, and maps window pixels
 * into the view. ShownBanners refills a list from both simulated networks, ViewFor turns it into
 * strip heights, and AreaOf places a banner against that view. Nothing is kept between calls, so a
 * view must be rebuilt when the window size or the banners change.
 */
#include "frontend/window/WindowView.h"

#include <algorithm>
#include <cmath>

#include "sdk/Sdks.h"

namespace frontend {

namespace {

constexpr float kStripWide = 320.0f, kStripHigh = 50.0f;
constexpr float kSquareWide = 300.0f, kSquareHigh = 250.0f;

}  // namespace

engine::Vector2 WindowView::ToScreen(float x, float y) const {
    // Rows count from 0, hence the 1: with height 640 and bottom 50, row 589 maps to 0.
    return engine::Vector2(x, static_cast<float>(height - bottom) - 1.0f - y);
}

engine::Rect WindowView::SafeArea(const engine::Rect& window) const {
    // Clipped in window coordinates first, then shifted down by the bottom strip; no overlap gives
    // zero height.
    const float y0 = std::max(window.yMin(), static_cast<float>(bottom));
    const float y1 = std::min(window.yMax(), static_cast<float>(height - top));
    return engine::Rect(window.x, y0 - static_cast<float>(bottom), window.width,
                        std::max(0.0f, y1 - y0));
}

float BannerUnit(int windowHeight) {
    return static_cast<float>(windowHeight) / 640.0f;
}

void ShownBanners(std::vector<sdk::sim::ShownBanner>& out) {
    out.clear();
    if (auto* n = dynamic_cast<sdk::sim::SimAdNetwork*>(&sdk::Sdks::adNetwork()))
        n->AppendShownBanners(out);
    if (auto* m = dynamic_cast<sdk::sim::SimMediationAds*>(&sdk::Sdks::mediationAds()))
        m->AppendShownBanners(out);
}

WindowView ViewFor(int width, int height, const std::vector<sdk::sim::ShownBanner>& shown) {
    WindowView view{width, height, 0, 0};
    // Whole pixels, the banner's own never cut.
    const int strip = static_cast<int>(std::ceil(kStripHigh * BannerUnit(height) - 1e-3f));
    // Assigned, not added, so two banners on one edge share a strip.
    for (const sdk::sim::ShownBanner& b : shown)
        if (!b.square) (b.top ? view.top : view.bottom) = strip;
    return view;
}

BannerArea AreaOf(const WindowView& view, const sdk::sim::ShownBanner& banner) {
    const float W = static_cast<float>(view.width), H = static_cast<float>(view.height);
    const float dp = BannerUnit(view.height);
    const float bw = std::min(W, (banner.square ? kSquareWide : kStripWide) * dp);
    const float bh = (banner.square ? kSquareHigh : kStripHigh) * dp;
    const float x0 = (W - bw) * 0.5f;
    float y0 = 0.0f;
    // At height 720 a strip is 57 pixels and its banner 56.25, so y0 is 0.375.
    if (!banner.square && banner.top && view.top > 0)
        y0 = (static_cast<float>(view.top) - bh) * 0.5f;
    else if (!banner.square && !banner.top && view.bottom > 0)
        y0 = H - static_cast<float>(view.bottom) + (static_cast<float>(view.bottom) - bh) * 0.5f;
    else
        y0 = banner.top ? static_cast<float>(view.top) : H - static_cast<float>(view.bottom) - bh;
    return {x0, y0, x0 + bw, y0 + bh};
}

}  // namespace frontend
