// The menu's banner in the window: it has a strip of its own below the game, so every footer
// tab, the middle one included, takes a tap at its middle; a tap on the banner reaches no
// control of the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "frontend/window/GlRenderer.h"
#include "frontend/window/WindowFrontEnd.h"
#include "frontend/window/WindowView.h"
#include "tests/frontend/PushClick.h"
#include "tests/meta/MainMenuWorld.h"

using test_support::PushClick;

namespace {

constexpr int kW = 1280, kH = 720;

// The window pixel (from the top left) at a widget's middle, as the window shows the game now.
bool MiddleInWindow(const std::string& path, const frontend::WindowView& view, int& x, int& y) {
    engine::GameObject* go = engine::UiAutomation::Get()->FindWidget(path);
    if (go == nullptr) return false;
    const auto* rt = dynamic_cast<const engine::RectTransform*>(go->transform());
    if (rt == nullptr) return false;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    const float mx = (c[0].x + c[2].x) * 0.5f, my = (c[0].y + c[2].y) * 0.5f;
    x = static_cast<int>(mx);
    y = view.height - view.bottom - 1 - static_cast<int>(my);
    return true;
}

TEST(WindowBanner, EveryFooterTabTakesATapBesideTheMenusBannerAndOpensItsScreen) {
    engine::Screen::SetResolution(kW, kH);
    std::string error;
    auto window = frontend::WindowFrontEnd::Open(error);
    if (!window) GTEST_SKIP() << "no window here: " << error;
    menu_test::MainMenuWorld menu(menu_test::MainMenuWorld::With(10));
    ASSERT_EQ(menu.ads->ShownBanners().size(), 1u) << "the menu shows its banner";
    window->Run(*menu.world, nullptr, 5);

    const frontend::WindowView view = frontend::ViewFor(kW, kH, menu.ads->ShownBanners());
    ASSERT_GT(view.bottom, 0);
    EXPECT_EQ(engine::Screen::height, kH - view.bottom) << "the game's screen ends at the strip";
    EXPECT_EQ(window->renderer().bannersDrawn(), 1);

    auto tap = [&](const std::string& below) {
        int x = 0, y = 0;
        if (!MiddleInWindow(menu_test::MainMenuWorld::Path(below), view, x, y)) return false;
        // The whole control is in the view, clear of the banner's strip.
        EXPECT_LT(y, kH - view.bottom) << below;
        PushClick(x, y);
        window->Run(*menu.world, nullptr, 6);
        return true;
    };
    const std::string footer = "Footer/FooterBase/";
    struct Tab {
        const char* button;
        const char* screen;
    };
    for (const Tab& tab :
         {Tab{"BtnToShop", "ShopScreen"}, Tab{"BtnToWeapon", "WeaponScreen"},
          Tab{"BtnToAgents", "AgentsScreen"}, Tab{"BtnToBounty", "BountyScreen"}}) {
        SCOPED_TRACE(tab.button);
        ASSERT_TRUE(tap(footer + tab.button));
        EXPECT_TRUE(menu.Shown(tab.screen));
        EXPECT_FALSE(menu.Shown("MissionScreen"));
        // The middle tab, which the banner used to lie over.
        ASSERT_TRUE(tap(footer + "BtnToMission"));
        EXPECT_TRUE(menu.Shown("MissionScreen"));
        EXPECT_FALSE(menu.Shown(tab.screen));
    }

    // A tap on the banner itself is the banner's: the game sees no press there.
    ASSERT_TRUE(tap(footer + "BtnToShop"));
    ASSERT_TRUE(menu.Shown("ShopScreen"));
    const frontend::BannerArea ad = frontend::AreaOf(view, menu.ads->ShownBanners().front());
    PushClick(static_cast<int>((ad.x0 + ad.x1) * 0.5f), static_cast<int>((ad.y0 + ad.y1) * 0.5f));
    window->Run(*menu.world, nullptr, 6);
    EXPECT_TRUE(menu.Shown("ShopScreen"));
    EXPECT_FALSE(menu.Shown("MissionScreen"));
}

}  // namespace
