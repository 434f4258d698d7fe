/*
 * Drives the main menu's navigation end to end: footer tabs, header, the visible screen and the
 * exit dialog. Each test builds a MainMenuWorld, which loads the menu scene, then acts through
 * taps, keys or direct calls. Results are read twice over, from the managers' fields and from
 * which widgets are active in the hierarchy. The manager singletons are read only after the world
 * exists, because building it loads the scene they are checked against. FooterManager holds the
 * selected tab and MenuManager the displayed screen, and the two can differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "meta/FooterBtnData.h"
#include "meta/FooterManager.h"
#include "meta/MenuItemSet.h"
#include "meta/MenuManager.h"
#include "tests/meta/MainMenuWorld.h"

using menu_test::MainMenuWorld;

namespace {

// The shipped footer unlocks the shop after level 2, weapons 3, agents 4, bounty 6.
constexpr const char* kShopTab = "Footer/FooterBase/BtnToShop";
constexpr const char* kMissionTab = "Footer/FooterBase/BtnToMission";
constexpr const char* kBountyTab = "Footer/FooterBase/BtnToBounty";

TEST(MainMenuShell, OpensOnTheMissionScreenWithHeaderFooterAndTimeRunning) {
    engine::Time::timeScale = 0.0f;  // left paused by a mission's pause screen
    MainMenuWorld menu;
    // The pause was set before the world was built, so a value of 1 here shows that starting the
    // menu put time back to normal speed.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    ASSERT_NE(MenuManager::instance, nullptr);
    EXPECT_EQ(MenuManager::instance->DisplayedScreen, MenuItemType::MissionScreen);
    EXPECT_TRUE(menu.Shown("MissionScreen"));
    // DisplayedScreen is only a field, so the hierarchy is checked as well: a screen left active
    // behind the mission screen would fail here.
    for (const char* other : {"ShopScreen", "WeaponScreen", "AgentsScreen", "BountyScreen"})
        EXPECT_FALSE(menu.Shown(other)) << other;
    EXPECT_TRUE(menu.Shown("Header/HeaderBase"));
    EXPECT_TRUE(menu.Shown("Footer/FooterBase"));
    // The three numbers are the starting gold, gold pro and health kits that MainMenuWorld puts
    // into a fresh memory store, so changing them there breaks these lines.
    EXPECT_EQ(menu.Text("Header/HeaderBase/HeaderCashText"), "500");
    EXPECT_EQ(menu.Text("Header/HeaderBase/HeaderGoldProText"), "20");
    EXPECT_EQ(menu.Text("Header/HeaderBase/HealthKitCashText"), "3");
    EXPECT_EQ(FooterManager::instance->SelectedBtn, FooterManager::instance->BtnToMission);
    EXPECT_TRUE(menu.Shown(std::string(kMissionTab) + "/SelectedBase"));
    const auto banners = menu.ads->ShownBanners();
    // This must stop the test on failure, because the next lines index the first banner.
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FALSE(banners[0].square);
    EXPECT_FALSE(banners[0].top) << "the menu keeps a banner along its bottom edge";
    // Every link button of the header does something.
    for (const char* link : {"BtnMoreGames", "BtnPrivacyPolicy", "BtnRateUs"})
        EXPECT_TRUE(menu.ui()->CanClick(MainMenuWorld::Path("Header/HeaderBase/") + link)) << link;
}

// The levels left are the tab's unlock level minus the current level: at level 1 the shop gives 2
// - 1 = 1 and the bounty tab 6 - 1 = 5.
TEST(MainMenuShell, ALockedTabSaysHowFarAwayItIsShakesGivesTheErrorClickAndOpensNothing) {
    MainMenuWorld menu;  // level 1
    EXPECT_EQ(menu.Text(std::string(kShopTab) + "/LockedBase/LevelUnlockText"), "1 LV LEFT");
    EXPECT_EQ(menu.Text(std::string(kBountyTab) + "/LockedBase/LevelUnlockText"), "5 LV LEFT");
    FooterBtnData* shop = FooterManager::instance->BtnToShop.get();
    EXPECT_EQ(shop->stateType, FooterBtnState::Locked);
    EXPECT_EQ(shop->LevetLeftToUnlockAfter, 1);
    EXPECT_TRUE(menu.Shown(std::string(kShopTab) + "/LockedBase"));
    EXPECT_FALSE(menu.Shown(std::string(kShopTab) + "/UnSelectedBase"));

    // A locked tab still accepts the click, unlike the selected tab, which is not interactable.
    // The error sound and the shake depend on that.
    ASSERT_TRUE(menu.Tap(kShopTab));
    EXPECT_EQ(shop->myClickSound->clip->name, "ClickError");
    EXPECT_TRUE(shop->myClickSound->isPlaying());
    // Tap has already stepped three frames, so the shake has to outlast them to be seen as playing
    // here.
    EXPECT_TRUE(shop->LockedBase->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_EQ(shop->stateType, FooterBtnState::Locked);
    EXPECT_EQ(MenuManager::instance->DisplayedScreen, MenuItemType::MissionScreen);
    EXPECT_FALSE(menu.Shown("ShopScreen"));
    EXPECT_TRUE(menu.Shown("MissionScreen"));
    EXPECT_EQ(FooterManager::instance->SelectedBtn, FooterManager::instance->BtnToMission);
}

// Level 3 is past the shop's threshold of 2 and exactly on the weapon tab's threshold of 3, so
// both can be opened, while agents (4) and bounty (6) stay out of reach.
TEST(MainMenuShell, AnUnlockedTabOpensItsScreenAndTheSelectedTabCannotBePressedAgain) {
    MainMenuWorld menu(MainMenuWorld::With(3));
    FooterManager* footer = FooterManager::instance.get();
    EXPECT_FALSE(menu.ui()->CanClick(MainMenuWorld::Path(kMissionTab)))
        << "the selected tab is disabled";

    ASSERT_TRUE(menu.Tap(kShopTab));
    EXPECT_EQ(footer->BtnToShop->myClickSound->clip->name, "ClickFooter");
    EXPECT_EQ(MenuManager::instance->DisplayedScreen, MenuItemType::ShopScreen);
    EXPECT_TRUE(menu.Shown("ShopScreen"));
    EXPECT_FALSE(menu.Shown("MissionScreen"));
    EXPECT_TRUE(menu.Shown("Header/HeaderBase"));
    EXPECT_EQ(footer->SelectedBtn, footer->BtnToShop);
    EXPECT_EQ(footer->BtnToMission->stateType, FooterBtnState::UnSelected);
    EXPECT_TRUE(menu.Shown(std::string(kMissionTab) + "/UnSelectedBase"));
    EXPECT_FALSE(menu.Shown(std::string(kMissionTab) + "/SelectedBase"));
    // The result converts to false and carries a reason. Checking the text tells a disabled button
    // apart from other failures, such as a wrong path.
    const engine::UiAutomation::Result again = menu.ui()->CanClick(MainMenuWorld::Path(kShopTab));
    EXPECT_FALSE(again);
    EXPECT_NE(again.error.find("not interactable"), std::string::npos) << again.error;
    EXPECT_TRUE(menu.ui()->CanClick(MainMenuWorld::Path(kMissionTab)));

    // Back opens the mission screen; the footer's selection follows tab presses only.
    ASSERT_TRUE(menu.Tap("ShopScreen/BtnBack"));
    EXPECT_EQ(MenuManager::instance->DisplayedScreen, MenuItemType::MissionScreen);
    EXPECT_TRUE(menu.Shown("MissionScreen"));
    EXPECT_FALSE(menu.Shown("ShopScreen"));
    // The displayed screen is now the mission screen while the selected tab is still the shop, so
    // neither value can be worked out from the other.
    EXPECT_EQ(footer->SelectedBtn, footer->BtnToShop);

    // The shop's "cannot afford" and a bound plus sign go through the tab as a press would.
    footer->PlusSign(footer->BtnToWeapon.get());
    EXPECT_EQ(MenuManager::instance->DisplayedScreen, MenuItemType::WeaponScreen);
    // This starts from the weapon screen, so the shop appearing again is a real change of screen
    // and tab.
    footer->LowCashOnShopShow();
    EXPECT_EQ(MenuManager::instance->DisplayedScreen, MenuItemType::ShopScreen);
    EXPECT_EQ(footer->SelectedBtn, footer->BtnToShop);
    // Hiding the footer comes last because the steps above work through its tabs.
    footer->SetFooterBase(false);
    EXPECT_FALSE(menu.Shown("Footer/FooterBase"));
}

TEST(MainMenuShell, ScreensOpenOneAtATimeAndKnowWhereTheyLive) {
    MainMenuWorld menu(MainMenuWorld::With(10));
    MenuManager* menus = MenuManager::instance.get();
    // Finds the first set of a type and returns a plain pointer to the object, which the list goes
    // on owning. It gives nullptr when no set has the type, as would happen for the bounty screen
    // once it is erased below.
    auto screenOf = [menus](MenuItemType type) -> MenuItemSet* {
        for (auto& s : menus->Menus)
            if (s->MenuItemIs == type) return s.get();
        return nullptr;
    };
    MenuItemSet* shop = screenOf(MenuItemType::ShopScreen);
    ASSERT_NE(shop, nullptr);

    // A screen without a header hides it; the next one with a header shows it again.
    shop->ShowHeaderOnThisScreen = false;
    menus->OpenMenu(MenuItemType::ShopScreen);
    EXPECT_FALSE(menu.Shown("Header/HeaderBase"));
    // Each open flag adds 0 or 1. The mission screen was open before the shop, so a total of 2
    // would mean that OpenMenu had not closed the previous screen.
    int open = 0;
    for (auto& s : menus->Menus)
        open += s->IsMenuItemOpen;
    EXPECT_EQ(open, 1);
    menus->OpenMenu(MenuItemType::AgentsScreen);
    EXPECT_TRUE(menu.Shown("Header/HeaderBase"));

    // A type with no screen leaves the current one open.
    std::erase_if(menus->Menus,
                  [](const auto& s) { return s->MenuItemIs == MenuItemType::BountyScreen; });
    // The request must leave both the field and the visible screen alone. Closing the current
    // screen before finding the new one would leave the player with no screen.
    menus->OpenMenu(MenuItemType::BountyScreen);
    EXPECT_EQ(menus->DisplayedScreen, MenuItemType::AgentsScreen);
    EXPECT_TRUE(menu.Shown("AgentsScreen"));

    // A screen of a mission scene does not navigate.
    MenuItemSet* agents = screenOf(MenuItemType::AgentsScreen);
    // The flag is set on a screen that is already open, so the two presses below test the flag
    // alone. Clearing it and pressing Back again shows that the same button does navigate without
    // it.
    agents->InGameScreen = true;
    agents->OnBtnBack();
    agents->OnBtnNext();
    EXPECT_EQ(menus->DisplayedScreen, MenuItemType::AgentsScreen);
    agents->InGameScreen = false;
    agents->OnBtnBack();
    EXPECT_EQ(menus->DisplayedScreen, MenuItemType::MissionScreen);

    // CloseMenu is called directly here, with no other screen opened to take the place of the
    // closed one.
    menus->CloseMenu(screenOf(MenuItemType::MissionScreen));
    EXPECT_FALSE(menu.Shown("MissionScreen"));
}

// Escape only opens the dialog. No closes it without a quit request, and Yes makes the request, so
// the key has to be pressed twice to cover both answers.
TEST(MainMenuShell, TheBackKeyAsksBeforeQuittingAndYesQuits) {
    MainMenuWorld menu;
    EXPECT_FALSE(menu.Shown("ExitDialog"));
    engine::Input::PressKey(engine::KeyCode::Escape);
    menu.world->Step();
    // The key is released and a frame stepped so that the later press counts as a new one and not
    // as a key still held down.
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    menu.world->Step();
    ASSERT_TRUE(menu.Shown("ExitDialog"));
    ASSERT_TRUE(menu.Tap("ExitDialog/ExitNoBtn"));
    EXPECT_FALSE(menu.Shown("ExitDialog"));
    EXPECT_FALSE(engine::Application::quitRequested());
    engine::Input::PressKey(engine::KeyCode::Escape);
    menu.world->Step();
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    // No separate step is needed after this release, because Tap runs frames itself once the click
    // is made.
    ASSERT_TRUE(menu.Tap("ExitDialog/ExitYesBtn"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
