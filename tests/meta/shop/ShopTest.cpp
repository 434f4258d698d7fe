/*
 * Drives the main menu's shop with simulated taps and compares three things afterwards: the values
 * in the store, the widgets on screen, and the callbacks the shop makes to the menu and the
 * achievements. The shop tests build a ShopWorld, hook a Heard to it where callbacks matter, open
 * a screen and then tap widgets by path. Where an earlier run matters, one world is closed and a
 * second one is built over the same PlayerPrefs with keepStore. Later groups cover the stat bars,
 * which need only a bare world, and the panels and layout of both screens.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/GameDataHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/BtnShopDataSet.h"
#include "meta/MainMenuPlayerItemSelector.h"
#include "meta/ShopInfoHolder.h"
#include "meta/ShopMenuHandler.h"
#include "tests/meta/shop/ShopWorld.h"

using engine::PlayerPrefs;
using shop_testing::kAgents;
using shop_testing::kWeapons;
using shop_testing::ShopWorld;
using Rewarded = ShopWorld::Rewarded;

namespace {

// The numeric value of a type serves as an index, both into ItemCatalogue::kCategoryNames for the
// store's key and into the shop's ShopItemData, where 1 stands for the pistols.
constexpr ShopItemTypes kAll[] = {ShopItemTypes::Character, ShopItemTypes::Pistol,
                                  ShopItemTypes::Sniper};

// Records what the shop told the menu and the achievements.
struct Heard {
    // Counts how often the shop asked for the currency tab because the player could not pay.
    int shopTabs = 0;
    std::vector<std::string> reports;
    // The lambdas keep this object's address, so it has to stay in place and alive for as long as
    // the shop may call them. Each report is copied into a string, because a string_view does not
    // keep its text alive.
    void Listen(ShopMenuHandler* shop) {
        shop->LowCashOnShopShow = [this] { ++shopTabs; };
        shop->ReportShopAchievement = [this](std::string_view r) { reports.emplace_back(r); };
    }
};

TEST(ShopFirstRun, ItemZeroOfEachCategoryIsOwnedAndEquippedAndLaterRunsKeepOwnership) {
    {
        // The inner scope ends the first run: the destructor shuts this world down before the
        // later one is built, while the stored values stay behind for it.
        ShopWorld w;
        // The fallback of -1 separates a key that was never written from one that holds a value.
        EXPECT_EQ(PlayerPrefs::GetInt("#_ValueSet", -1), 1);
        for (ShopItemTypes t : kAll) {
            const std::string name = ItemCatalogue::kCategoryNames[static_cast<int>(t)];
            EXPECT_EQ(w.store->GetItemDataOf(name, 0), 1) << name;
            EXPECT_EQ(w.store->GetItemDataOf(name, 1), 0) << name;
            EXPECT_EQ(w.shop->ShopItemData[static_cast<size_t>(t)].SelectedItemInUseIndex, 0);
            EXPECT_FALSE(w.Button(t, 0)->IsLocked) << name;
            EXPECT_TRUE(w.Button(t, 1)->IsLocked) << name;
        }
        // Opening the weapon screen views the equipped pistol, which on a first run is item 0, so
        // the name, the viewed button and the face colour can all be checked without a tap.
        w.Open(true);
        EXPECT_EQ(w.shop->ViewedButton(), w.Button(ShopItemTypes::Pistol, 0));
        EXPECT_EQ(ShopWorld::TextOf(kWeapons + "ItemName"), "Viper 9");
        EXPECT_EQ(w.Button(ShopItemTypes::Pistol, 0)->BtnBaseImage->color,
                  w.Button(ShopItemTypes::Pistol, 0)->SelectedColor)
            << "the equipped face";
        // This run the player owns and equips pistol 2.
        w.store->SetUnlockItemDataOf("Pistols", 2);
        // Both values go straight to the store, past the shop's own buttons, so the later run can
        // only learn of them by reading the store.
        w.store->SetSelectItemDataOf("Pistols", 2);
    }
    // With keepStore the constructor neither replaces the store nor sets a level. Pistol 0 must
    // still be owned and sniper 1 still not, which shows that the first-run setup did not run over
    // the saved values.
    ShopWorld later({.keepStore = true});
    EXPECT_EQ(later.store->GetItemDataOf("Pistols", 0), 1);
    EXPECT_EQ(later.store->GetItemDataOf("Pistols", 2), 1);
    EXPECT_EQ(later.store->GetItemDataOf("Snipers", 1), 0);
    EXPECT_EQ(later.shop->ShopItemData[1].SelectedItemInUseIndex, 2);
    EXPECT_FALSE(later.Button(ShopItemTypes::Pistol, 2)->IsLocked);
}

TEST(ShopFirstRun, AStoreFromBeforeTheShopGetsItemZeroMarkedOwnedOnce) {
    PlayerPrefs::UseFreshMemoryStore();
    PlayerPrefs::SetInt("IniSystemsValues", 1);  // a store that started without the shop
    PlayerPrefs::SetInt("_Level", 3);
    // keepStore is needed here, or the constructor would swap in an empty store and drop the two
    // values just written.
    ShopWorld w({.keepStore = true});
    for (ShopItemTypes t : kAll)
        EXPECT_EQ(w.store->GetItemDataOf(ItemCatalogue::kCategoryNames[static_cast<int>(t)], 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("#_ValueSet", -1), 1);
}

TEST(ShopLevelLock, AnItemThreeLevelsAwayShowsLevelsLeftAndTappedOnlyTellsWhen) {
    // Level 2 against an unlock level of 5 gives the 3 that both the label and the message must
    // show.
    ShopWorld w({.level = 2});
    Heard heard;
    heard.Listen(w.shop);
    w.Open(false);
    BtnShopDataSet* rook = w.Button(ShopItemTypes::Character, 1);  // unlocks at level 5
    ASSERT_EQ(rook->BtnLevelUnlockAfter, 5);
    const std::string path = ShopWorld::ItemPath(ShopItemTypes::Character, 1);
    EXPECT_TRUE(rook->IsLevelLocked);
    EXPECT_EQ(ShopWorld::TextOf(path + "/LevelLock/LevelLeft"), "3 LV LEFT");
    EXPECT_TRUE(ShopWorld::Visible(path + "/LevelLock"));
    EXPECT_FALSE(ShopWorld::Visible(path + "/Locked"));

    // The action and the balance are read before the tap, so the checks below compare against what
    // was really there and do not depend on which action the starting gold happens to allow.
    const std::string actionBefore = ShopWorld::Action(false);
    const int goldPro = w.store->GetGoldProValue();
    ASSERT_TRUE(w.Tap(path));
    EXPECT_EQ(w.Message(), "AVAILABLE AFTER 3 LEVEL");
    // The view has to stay on item 0. If a locked item could become the viewed one, the action
    // buttons would then act on it.
    EXPECT_EQ(w.shop->ViewedButton(), w.Button(ShopItemTypes::Character, 0));
    EXPECT_EQ(ShopWorld::TextOf(kAgents + "ItemName"), "Nova");
    EXPECT_EQ(ShopWorld::Action(false), actionBefore);
    EXPECT_EQ(w.store->GetGoldProValue(), goldPro);
    EXPECT_EQ(w.store->GetItemDataOf("Characters", 1), 0);
    EXPECT_TRUE(heard.reports.empty());
    // Steps just past the display time, so the check does not land on the very frame in which the
    // message is due to go.
    w.world->StepSeconds(w.shop->MessageShowTime + 0.1);
    EXPECT_EQ(w.Message(), "") << "the message goes away by itself";
}

TEST(ShopLevelLock, ADamagedLevelFarBelowOneKeepsLevelLockedItemsLocked) {
    // Levels left = unlock level - current level; with the current level at the bottom of an
    // int that difference does not fit and must not wrap round to "unlocked long ago".
    ShopWorld w({.level = std::numeric_limits<int>::min()});
    w.Open(false);
    BtnShopDataSet* rook = w.Button(ShopItemTypes::Character, 1);
    // Makes sure the item has an unlock level at all. With 5, for example, the true difference is
    // 2147483653, six more than an int can hold, and a wrapped result would come out negative and
    // read as unlocked.
    ASSERT_GT(rook->BtnLevelUnlockAfter, 0);
    EXPECT_TRUE(rook->IsLevelLocked);
    // Only the sign is checked, so the count may be capped at whatever value the shop chooses as
    // long as it stays positive.
    EXPECT_GT(rook->LevetLeftToUnlockAfter, 0);
    EXPECT_FALSE(w.Button(ShopItemTypes::Character, 0)->IsLevelLocked) << "owned stays open";
}

TEST(ShopLevelLock, AnItemOwnedBeforeItsLevelIsNotLocked) {
    // The win screen's reward box can give an item before its unlock level, and equips it.
    {
        ShopWorld first({.level = 2});
        first.store->SetUnlockItemDataOf("Characters", 1);
        first.store->SetSelectItemDataOf("Characters", 1);
    }
    // The level option has no effect together with keepStore, so the stored level 2 still applies.
    // That is below the 5 this item asks for, and ownership alone has to keep it open.
    ShopWorld w({.keepStore = true});
    w.Open(false);
    EXPECT_FALSE(w.Button(ShopItemTypes::Character, 1)->IsLevelLocked);
    EXPECT_EQ(w.shop->ViewedButton(), w.Button(ShopItemTypes::Character, 1));
    EXPECT_EQ(w.Message(), "");
}

TEST(ShopBuy, TooLittleOfTheRightCurrencyTakesNothingAndOpensTheShopTab) {
    struct Case {
        const char* what;
        ShopItemTypes type;
        int gold, goldPro;  // what the player has
    };
    // Rook costs 150 gold pro, the Hornet 1800 gold: each is short of its own currency only.
    const Case cases[] = {
        {"character with gold but no gold pro", ShopItemTypes::Character, 99999, 149},
        {"weapon with gold pro but no gold", ShopItemTypes::Pistol, 1799, 99999},
    };
    // Each player is one unit short, 149 against 150 and 1799 against 1800, with plenty of the
    // other currency. A price checked against the wrong balance would let the purchase through,
    // and an off-by-one in the comparison would too. Level 10 keeps the level lock out of the way,
    // so the buy button shows.
    for (const Case& c : cases) {
        ShopWorld w({.gold = c.gold, .goldPro = c.goldPro, .level = 10});
        Heard heard;
        heard.Listen(w.shop);
        const bool weapons = c.type != ShopItemTypes::Character;
        w.Open(weapons);
        ASSERT_TRUE(w.Tap(ShopWorld::ItemPath(c.type, 1))) << c.what;
        EXPECT_EQ(ShopWorld::Action(weapons), "BtnBuy") << c.what;
        ASSERT_TRUE(w.Tap((weapons ? kWeapons : kAgents) + "Actions/BtnBuy")) << c.what;
        // Exactly one call: a refused purchase asks for the tab once, and both balances, the lock
        // and the reports stay as they were.
        EXPECT_EQ(heard.shopTabs, 1) << c.what;
        EXPECT_EQ(w.store->GetGoldValue(), c.gold) << c.what;
        EXPECT_EQ(w.store->GetGoldProValue(), c.goldPro) << c.what;
        EXPECT_TRUE(w.Button(c.type, 1)->IsLocked) << c.what;
        EXPECT_TRUE(heard.reports.empty()) << c.what;
    }
}

TEST(ShopBuy, APurchaseTakesThePriceOnceFromItsCurrencyEvenWhenTappedTwiceInAFrame) {
    struct Case {
        ShopItemTypes type;
        int price;
        const char* report;
    };
    // The two rows catch a double charge in different ways. After the character 350 gold pro are
    // left, enough to pay 150 again, so the balance would show it. After the sniper 2000 gold are
    // left, less than 3000, so a second attempt would open the shop tab and raise shopTabs.
    const Case cases[] = {{ShopItemTypes::Character, 150, "UnlockCharacter"},
                          {ShopItemTypes::Sniper, 3000, "UnlockWeapon"}};
    for (const Case& c : cases) {
        ShopWorld w({.gold = 5000, .goldPro = 500, .level = 10});
        Heard heard;
        heard.Listen(w.shop);
        const bool weapons = c.type != ShopItemTypes::Character;
        w.Open(weapons);
        // The weapon screen opens on the pistols, so the sniper list has to be brought up before
        // one of its items can be tapped.
        if (c.type == ShopItemTypes::Sniper) {
            ASSERT_TRUE(w.Tap(kWeapons + "PanelButtons/SniperPanalButton"));
        }
        ASSERT_TRUE(w.Tap(ShopWorld::ItemPath(c.type, 1)));
        const std::string buy = (weapons ? kWeapons : kAgents) + "Actions/BtnBuy";
        EXPECT_EQ(ShopWorld::TextOf(buy + "/Price"), std::to_string(c.price));
        // Two fingers' worth of taps land in the same frame.
        ASSERT_TRUE(engine::UiAutomation::Get()->Click(buy));
        ASSERT_TRUE(engine::UiAutomation::Get()->Click(buy));
        w.world->StepFrames(2);
        w.shop->OnBtnBuyItem();  // and a stale call after the purchase
        // The rows end at 5000 gold and 350 gold pro for the character, and at 2000 gold and 500
        // gold pro for the sniper: only the currency of the category moves.
        const int gold = c.type == ShopItemTypes::Character ? 5000 : 5000 - c.price;
        const int goldPro = c.type == ShopItemTypes::Character ? 500 - c.price : 500;
        EXPECT_EQ(w.store->GetGoldValue(), gold);
        EXPECT_EQ(w.store->GetGoldProValue(), goldPro);
        EXPECT_EQ(
            w.store->GetItemDataOf(ItemCatalogue::kCategoryNames[static_cast<int>(c.type)], 1), 1);
        EXPECT_EQ(heard.reports, std::vector<std::string>{c.report});
        EXPECT_EQ(heard.shopTabs, 0);
        EXPECT_FALSE(w.Button(c.type, 1)->IsLocked);
        EXPECT_EQ(w.Button(c.type, 1)->BtnBuyPrice, 0);
        // The second finger landed on what replaced the buy button: the equip button.
        EXPECT_EQ(
            w.store->GetSelectedItemDataOf(ItemCatalogue::kCategoryNames[static_cast<int>(c.type)]),
            1);
    }
}

TEST(ShopEquip, EquippingStoresTheIndexAndMovesTheEquippedFace) {
    // Level 10 opens the Hornet and 5000 gold pays its 1800 with enough left for an upgrade, so
    // the action after equipping is the paid one and not the video.
    ShopWorld w({.gold = 5000, .level = 10});
    w.Open(true);
    // The taps build on each other: the first makes the Hornet the viewed item, the purchase
    // replaces the buy button with the equip button, and only then is there something to equip.
    ASSERT_TRUE(w.Tap(ShopWorld::ItemPath(ShopItemTypes::Pistol, 1)));
    ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnBuy"));
    ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnEquip"));
    // The equipped index lives in the store and in the shop's own data. Both have to change
    // together, or the screen and the next run would disagree about the weapon in use.
    EXPECT_EQ(w.store->GetSelectedItemDataOf("Pistols"), 1);
    EXPECT_EQ(w.shop->ShopItemData[1].SelectedItemInUseIndex, 1);
    BtnShopDataSet* hornet = w.Button(ShopItemTypes::Pistol, 1);
    BtnShopDataSet* viper = w.Button(ShopItemTypes::Pistol, 0);
    EXPECT_EQ(hornet->BtnBaseImage->color, hornet->SelectedColor);
    // The former pistol goes back to the unlocked colour and not to a locked one, since it is
    // still owned.
    EXPECT_EQ(viper->BtnBaseImage->color, viper->UnLockedColor);
    EXPECT_EQ(ShopWorld::Action(true), "BtnUpgrade") << "3200 gold left covers the first step";
}

TEST(ShopUpgrade, TheLastStepMaxesOutAndTappingNamesTheItem) {
    ShopWorld w({.gold = 100000});
    Heard heard;
    heard.Listen(w.shop);
    w.Open(true);
    BtnShopDataSet* viper = w.Button(ShopItemTypes::Pistol, 0);
    const int steps = static_cast<int>(viper->weapon()->UpgradeValues.size());
    // Guards the loop below: with an empty upgrade list it would not run once, and the test would
    // say nothing about paying for steps.
    ASSERT_GE(steps, 5);
    int paid = 0;
    for (int step = 0; step < steps; ++step) {
        ASSERT_EQ(ShopWorld::Action(true), "BtnUpgrade") << step;
        // The price has to be read before the tap, because a successful upgrade moves the button
        // on to the price of the next step.
        paid += viper->BtnUpgradePrice;
        ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnUpgrade"));
        EXPECT_TRUE(w.shop->WeaponsUpgradesParticles->activeSelf()) << "the effect plays";
    }
    // Waits past the effect's own time after the last tap, so the particles must have switched
    // themselves off.
    w.world->StepSeconds(w.shop->UpgradeVfxTime + 0.1);
    EXPECT_FALSE(w.shop->WeaponsUpgradesParticles->activeSelf()) << "once";
    EXPECT_EQ(viper->BtnLevelNumber, steps);
    EXPECT_EQ(PlayerPrefs::GetInt("#weaponData_Viper 9"), steps);
    EXPECT_EQ(w.store->GetGoldValue(), 100000 - paid);
    // One report for each paid step and no other kind, so the expected list is the same word
    // repeated as often as there are steps.
    EXPECT_EQ(heard.reports, std::vector<std::string>(static_cast<size_t>(steps), "UpgradeWeapon"));
    EXPECT_EQ(ShopWorld::Action(true), "BtnMaxedOut");
    ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnMaxedOut"));
    EXPECT_EQ(w.Message(), "Viper 9 MAXED OUT");
    // Called directly because the upgrade button is no longer shown at the last level. The handler
    // itself has to refuse.
    w.shop->OnBtnUpgradeItem();  // nothing left to buy: nothing taken
    EXPECT_EQ(w.store->GetGoldValue(), 100000 - paid);
}

TEST(ShopUpgrade, ShortOfGoldTheVideoUpgradesForFreeAndAnUnfinishedVideoChangesNothing) {
    struct Case {
        Rewarded outcome;
        // Doubles as the expected number of reports, since a granted upgrade reports once and a
        // refused one not at all.
        int level;  // the sniper's level afterwards
    };
    const Case cases[] = {
        {Rewarded::Watched, 1}, {Rewarded::ClosedEarly, 0}, {Rewarded::NoFill, 0}};
    for (const Case& c : cases) {
        ShopWorld w({.gold = 100, .rewarded = c.outcome});  // the first sniper step costs 600
        Heard heard;
        heard.Listen(w.shop);
        w.Open(true);
        ASSERT_TRUE(w.Tap(kWeapons + "PanelButtons/SniperPanalButton"));
        EXPECT_EQ(ShopWorld::Action(true), "BtnUpgradeFree");
        ASSERT_TRUE(w.Tap(kWeapons + "Actions/BtnUpgradeFree"));
        // Called for each outcome, so the two rows that expect level 0 also give a late reward the
        // time to arrive.
        w.ads->AfterVideo();  // the reward arrives half a second after the video
        BtnShopDataSet* longbow = w.Button(ShopItemTypes::Sniper, 0);
        EXPECT_EQ(longbow->BtnLevelNumber, c.level);
        EXPECT_EQ(PlayerPrefs::GetInt("#weaponData_Longbow R1"), c.level);
        EXPECT_EQ(w.store->GetGoldValue(), 100) << "a video upgrade costs nothing";
        // Being short of gold on this path offers the video and must not send the player to the
        // currency tab as well.
        EXPECT_EQ(heard.shopTabs, 0);
        EXPECT_EQ(heard.reports.size(), static_cast<size_t>(c.level));
        // The placement is compared only where a video could open, whether it was watched to the
        // end or closed early.
        if (c.outcome != Rewarded::NoFill) {
            EXPECT_EQ(w.ads->RewardedShown(), std::vector<std::string>{"Upgrade Item"});
        }
    }
}

TEST(ShopUpgrade, TheRewardUpgradesTheItemTheVideoWasAskedFor) {
    // The Long outcome keeps the video open until FinishVideo, which leaves room to change the
    // view between asking for the reward and getting it.
    ShopWorld w({.gold = 0, .rewarded = Rewarded::Long});
    w.Open(false);
    ASSERT_TRUE(w.Tap(kAgents + "Actions/BtnUpgradeFree"));  // for Nova
    w.shop->ShowingWeaponsScreen();                          // the view moves meanwhile
    // The item has to be fixed when the video is asked for. If the reward looked up the viewed
    // item on arrival, Viper 9 would gain the level in place of Nova.
    w.ads->FinishVideo();
    EXPECT_EQ(PlayerPrefs::GetInt("#CharacterData_Nova"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("#weaponData_Viper 9"), 0);
}

TEST(ShopTestBuyMode, TakesNoCurrencyAndReportsNothing) {
    // Both balances are zero, so buying Rook at 150 gold pro can only work because of the test
    // mode. Level 10 is above the unlock level, so the level lock does not interfere.
    ShopWorld w({.gold = 0, .goldPro = 0, .level = 10});
    Heard heard;
    heard.Listen(w.shop);
    w.shop->TestBuyMode = true;
    w.Open(false);
    ASSERT_TRUE(w.Tap(ShopWorld::ItemPath(ShopItemTypes::Character, 1)));
    ASSERT_TRUE(w.Tap(kAgents + "Actions/BtnBuy"));
    ASSERT_TRUE(w.Tap(kAgents + "Actions/BtnEquip"));
    EXPECT_EQ(w.store->GetItemDataOf("Characters", 1), 1);
    // With no gold the video button shows; a granted video upgrades, still without a report.
    ASSERT_TRUE(w.Tap(kAgents + "Actions/BtnUpgradeFree"));
    w.ads->AfterVideo();
    // Called directly, since the button on show without gold is the video one. In test mode this
    // step is free as well, so Rook reaches level 2: one from the video and one from here.
    w.shop->OnBtnUpgradeItem();
    EXPECT_EQ(PlayerPrefs::GetInt("#CharacterData_Rook"), 2);
    EXPECT_EQ(w.store->GetGoldValue(), 0);
    EXPECT_EQ(w.store->GetGoldProValue(), 0);
    EXPECT_TRUE(heard.reports.empty());
    EXPECT_EQ(heard.shopTabs, 0);
}

TEST(ShopBars, AWorseItemComparesInTheComparingColoursWithTheEquippedValueAsOverlay) {
    PlayerPrefs::UseFreshMemoryStore();
    {
        // This first run leaves sniper 4 owned and equipped at level 30. The second world keeps
        // that level, so the viewed Falcon is held back by its price and not by a level lock.
        ShopWorld first({.level = 30});
        first.store->SetUnlockItemDataOf("Snipers", 4);
        first.store->SetSelectItemDataOf("Snipers", 4);
    }
    ShopWorld w({.keepStore = true});
    w.Open(true);
    ASSERT_TRUE(w.Tap(kWeapons + "PanelButtons/SniperPanalButton"));
    ASSERT_TRUE(w.Tap(ShopWorld::ItemPath(ShopItemTypes::Sniper, 1)));  // Falcon, not owned
    // The bars move towards their values over time, so the images are read only once they have
    // settled.
    w.world->StepSeconds(2.0);
    ShopInfoHolder* damage = w.shop->ShopUiRefrence.Info1.get();
    const BtnShopDataSet* titan = w.Button(ShopItemTypes::Sniper, 4);
    const BtnShopDataSet* falcon = w.Button(ShopItemTypes::Sniper, 1);
    // The comparison is worth checking only while the equipped sniper is the stronger one. Should
    // the catalogue change that order, the test stops here and not in a puzzling colour mismatch.
    ASSERT_GT(titan->Base_Info_1, falcon->Base_Info_1);
    EXPECT_EQ(ShopWorld::TextOf(kWeapons + "StatBars/Info1/Value"),
              std::to_string(falcon->Base_Info_1) + "%");
    EXPECT_EQ(damage->InfoTextColor, damage->InfoTextColorComparing);
    auto* fill = ShopWorld::Find(kWeapons + "StatBars/Info1/Fill")->GetComponent<engine::Image>();
    auto* overlay =
        ShopWorld::Find(kWeapons + "StatBars/Info1/UpgradeFill")->GetComponent<engine::Image>();
    // The main fill shows the smaller value and the overlay the larger one, here the equipped
    // sniper's, while the text stays with the viewed item. Stats are percentages, so a value of 40
    // fills 0.40 of the bar.
    EXPECT_NEAR(fill->fillAmount(), falcon->Base_Info_1 / 100.0f, 0.01f);
    EXPECT_NEAR(overlay->fillAmount(), titan->Base_Info_1 / 100.0f, 0.01f);
    EXPECT_EQ(overlay->color, damage->UpgradeFillerColorComparing);
}

TEST(ShopBars, SetValuesByCase) {
    struct Case {
        const char* what;
        float first, second;
        bool overlay, compare;
        float text, fill, overlayFill;
        bool comparingColours;  // else upgrading (compare) or normal
    };
    // Without compare, the text and fill take the first value and the overlay takes the second.
    // With compare, first is the equipped item and second the viewed one: the text shows the
    // second, the fill the smaller and the overlay the larger. So 70 against 40 gives text 40,
    // fill 0.40, overlay 0.70 and the comparing colours.
    const Case cases[] = {
        {"own item with a next step", 40, 45, true, false, 40, 0.40f, 0.45f, false},
        {"viewed item better than equipped", 40, 70, true, true, 70, 0.40f, 0.70f, false},
        {"equipped item better than viewed", 70, 40, true, true, 40, 0.40f, 0.70f, true},
        {"maxed: no overlay", 90, 0, false, false, 90, 0.90f, 0.0f, false},
    };
    testing_support::TestWorld world;
    // One bar goes through all the rows in order, so each row also checks that nothing is left
    // from the one before: the maxed row has to bring the overlay down from 0.70 to nothing.
    auto* bar = world.Add<ShopInfoHolder>("Bar");
    for (const Case& c : cases) {
        bar->SetValues(c.first, c.second, c.overlay, c.compare);
        // The text and fill targets are set at once by SetValues, while the shown fills follow
        // over the next frames and are checked after the wait.
        EXPECT_EQ(bar->InfoTextValue, c.text) << c.what;
        EXPECT_FLOAT_EQ(bar->InfoFillerValue, c.fill) << c.what;
        world.StepSeconds(3.0);
        EXPECT_NEAR(bar->shownFill(), c.fill, 0.01f) << c.what;
        EXPECT_NEAR(bar->shownOverlayFill(), c.overlayFill, 0.01f) << c.what;
        // The comparing colour wins whenever the viewed item is worse. Otherwise a comparison uses
        // the upgrading colour, and an item shown by itself the normal one.
        const engine::Color text = c.comparingColours ? bar->InfoTextColorComparing
                                   : c.compare        ? bar->InfoTextColorUpgrading
                                                      : bar->InfoTextColorNormal;
        EXPECT_EQ(bar->InfoTextColor, text) << c.what;
        // The overlay has no normal colour: an item's own next step is drawn in the upgrading
        // colour too, as the first row shows.
        EXPECT_EQ(bar->UpgradeFillerColor, c.comparingColours ? bar->UpgradeFillerColorComparing
                                                              : bar->UpgradeFillerColorUpgrading)
            << c.what;
    }
}

TEST(ShopPanels, ThePanelButtonsSwitchPanelAndShowcaseAndEveryShowcaseKeepsItsEquippedModel) {
    ShopWorld w;
    w.Open(true);
    EXPECT_TRUE(ShopWorld::Visible(kWeapons + "PistolPanal"));
    EXPECT_FALSE(ShopWorld::Visible(kWeapons + "SniperPanal"));
    // The button of the open panel is disabled and shows its active text, so the panel in view
    // cannot be chosen again.
    EXPECT_FALSE(w.shop->ShopUiRefrence.PistolPanalButton->interactable);
    EXPECT_TRUE(ShopWorld::Visible(kWeapons + "PanelButtons/PistolPanalButton/ActiveText"));
    ASSERT_TRUE(w.Tap(kWeapons + "PanelButtons/SniperPanalButton"));
    EXPECT_FALSE(ShopWorld::Visible(kWeapons + "PistolPanal"));
    EXPECT_TRUE(ShopWorld::Visible(kWeapons + "SniperPanal"));
    EXPECT_EQ(w.shop->SelectedDatasIndex, ShopItemTypes::Sniper);
    EXPECT_EQ(ShopWorld::TextOf(kWeapons + "ItemName"), "Longbow R1");
    // The open showcase is checked through its parents, as one of those could hide it. For the
    // closed one its own flag is enough.
    EXPECT_TRUE(w.shop->ShopUiRefrence.SnipersShowObjectsBase->activeInHierarchy());
    EXPECT_FALSE(w.shop->ShopUiRefrence.PistolShowObjectsBase->activeSelf());
    auto* selector = w.shop->mainMenuPlayerItemSelector.get();
    EXPECT_TRUE(selector->AllShopSnipers[0]->activeSelf());
    // The pistol showcase is hidden by now, yet the equipped model inside it keeps its own flag
    // on, so it is there as soon as the showcase returns. Models that are not equipped stay off.
    EXPECT_TRUE(selector->AllShopPistols[0]->activeSelf());
    EXPECT_FALSE(selector->AllShopSnipers[1]->activeSelf());
    // The showcase goes with its screen.
    ShopWorld::Find("MainMenuCanvas/MainMenu/WeaponScreen")->SetActive(false);
    // The frame gives the showcase its chance to follow the screen that was just closed.
    w.world->Step();
    EXPECT_FALSE(w.shop->ShopUiRefrence.SnipersShowObjectsBase->activeInHierarchy());
}

}  // namespace

namespace {

// A layout change that puts one widget over another, or off the screen, shows up here.
TEST(ShopLayout, EveryItemAndTheShownActionCanBeTappedOnBothScreens) {
    ShopWorld w;
    auto* ui = engine::UiAutomation::Get();
    w.Open(false);
    // CanClick only asks whether a tap would reach the widget, so the viewed item and the shown
    // action stay the same throughout the loop. A failure prints the reason it gives.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(ui->CanClick(ShopWorld::ItemPath(ShopItemTypes::Character, i)))
            << ui->CanClick(ShopWorld::ItemPath(ShopItemTypes::Character, i)).error;
    EXPECT_TRUE(ui->CanClick(kAgents + "Actions/BtnUpgrade"))
        << ui->CanClick(kAgents + "Actions/BtnUpgrade").error;
    // Open does not close the other screen, so the agents are put away first. Otherwise both
    // screens would be up and could cover each other's widgets.
    ShopWorld::Find("MainMenuCanvas/MainMenu/AgentsScreen")->SetActive(false);
    w.Open(true);
    for (ShopItemTypes t : {ShopItemTypes::Pistol, ShopItemTypes::Sniper}) {
        if (t == ShopItemTypes::Sniper) {
            ASSERT_TRUE(w.Tap(kWeapons + "PanelButtons/SniperPanalButton"));
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(ui->CanClick(ShopWorld::ItemPath(t, i)))
                << ui->CanClick(ShopWorld::ItemPath(t, i)).error;
        EXPECT_TRUE(ui->CanClick(kWeapons + "Actions/BtnUpgrade"))
            << ui->CanClick(kWeapons + "Actions/BtnUpgrade").error;
    }
    // The loop ends on the snipers, which leaves the pistol button enabled again. While its own
    // panel is open it could not be tapped.
    EXPECT_TRUE(ui->CanClick(kWeapons + "PanelButtons/PistolPanalButton"));
    EXPECT_TRUE(ui->CanClick(kWeapons + "Showcase/SpinArea"))
        << ui->CanClick(kWeapons + "Showcase/SpinArea").error;
}

}  // namespace
