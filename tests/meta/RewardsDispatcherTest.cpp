/*
 * Checks how watched videos turn into gold and gold pro in the shop. The fixture opens a menu
 * world with simulated ads, taps a pack and lets the video finish; the reward handler then moves a
 * counter kept in PlayerPrefs, and the last video of a pack pays out. Each effect is looked for in
 * several places: the store's balance, the stored counter, the counter text, the dots and the
 * header. Each test has to call Open first, because the world and the rewards pointer are not set
 * before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "meta/CoinAnimCostum.h"
#include "meta/HeaderManager.h"
#include "meta/RewardsAndIapCallings.h"
#include "tests/meta/MainMenuWorld.h"

using engine::PlayerPrefs;
using menu_test::MainMenuWorld;

namespace {

// The shipped pack table: CashPack01 needs one video, CashPack04 three.
constexpr const char* kPack04 = "ShopScreen/CashShopRewarded/CashPack04";

// Holds one menu world at a time along with a borrowed pointer to its rewards object. The pointer
// is fetched again by each Open, and any copy kept from an earlier world is no longer valid.
struct Dispatcher : ::testing::Test {
    // The defaults give level 3, which unlocks the shop, and turn the rewarded cash shop on. A
    // failed ASSERT in a helper like this one leaves only the helper, and the test carries on.
    void Open(MainMenuWorld::Options o = MainMenuWorld::With(3, true, 0, true)) {
        // Assignment alone would construct the new world before destroying the old one, whose
        // destructor would then shut down and reset the application state under the new world.
        menu.reset();  // one world at a time
        menu = std::make_unique<MainMenuWorld>(o);
        rewards = RewardsAndIapCallings::instance.get();
        ASSERT_NE(rewards, nullptr);
    }
    // Shows the shop and taps a pack's button; the reward comes 0.5 s after the video.
    void Watch(const std::string& pack) {
        // The shop tab cannot be pressed while it is selected, so a second Watch in a row would
        // fail if it tapped the tab again.
        if (!menu->Shown("ShopScreen")) {
            ASSERT_TRUE(menu->Tap("Footer/FooterBase/BtnToShop"));
        }
        const auto r = menu->Tap(pack + "/Btn");
        ASSERT_TRUE(r) << r.error;
        menu->ads->AfterVideo();
    }
    // Tries Dot0, Dot1 and so on until a name is not found, so packs with different numbers of
    // dots need no table here. A path without dots also gives 0.
    int FilledDots(const std::string& pack) {
        int filled = 0;
        for (int d = 0;; ++d) {
            engine::GameObject* dot =
                menu->ui()->FindWidget(MainMenuWorld::Path(pack + "/Dots/Dot" + std::to_string(d)));
            if (dot == nullptr) return filled;
            filled += dot->GetComponent<engine::Image>()->color == rewards->ActivePointColor;
        }
    }
    std::unique_ptr<MainMenuWorld> menu;
    RewardsAndIapCallings* rewards = nullptr;
};

// Counter texts are compared only up to the slash, because the number of videos needed differs
// between packs.
TEST_F(Dispatcher, FirstStartShowsNoVideosWatchedForEveryPack) {
    Open();
    EXPECT_TRUE(menu->Shown("Footer")) << "footer";
    for (const auto& p : RewardsAndIapCallings::kPacks) {
        SCOPED_TRACE(p.name);
        // The default of -1 separates a counter that was stored as 0 from one that was never
        // written.
        EXPECT_EQ(PlayerPrefs::GetInt(p.key, -1), 0);
        const std::string path = std::string("ShopScreen/CashShopRewarded/") + p.name;
        const std::string counter = menu->Text(path + "/Counter");
        EXPECT_EQ(counter.substr(0, 2), "0/");
        EXPECT_EQ(FilledDots(path), 0);
    }
    EXPECT_EQ(rewards->CounterValue_CashPack04, 0);
    EXPECT_EQ(rewards->CounterValue_CashPack04_Max, 3);
    EXPECT_EQ(menu->Text(std::string(kPack04) + "/Counter"), "0/3");
}

// CashPack04 needs three videos: the first two move the counter to 2/3 and pay nothing, and the
// third pays 500000 and sets the counter back to 0 in the text, the dots and the store.
TEST_F(Dispatcher, APackPaysOnItsLastVideoAndStartsAgain) {
    Open();
    const int gold = menu->store->GetGoldValue();
    Watch(kPack04);
    Watch(kPack04);
    EXPECT_EQ(menu->Text(std::string(kPack04) + "/Counter"), "2/3");
    EXPECT_EQ(FilledDots(kPack04), 2);
    EXPECT_EQ(menu->store->GetGoldValue(), gold) << "nothing paid before the last video";
    Watch(kPack04);
    EXPECT_EQ(menu->store->GetGoldValue(), gold + 500000);
    EXPECT_EQ(menu->Text(std::string(kPack04) + "/Counter"), "0/3");
    EXPECT_EQ(FilledDots(kPack04), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("$%_Counter_CashPack04"), 0);
    EXPECT_EQ(menu->Text("Header/HeaderBase/HeaderCashText"),
              HeaderManager::ConvertWithPrefix(static_cast<float>(gold + 500000)))
        << "the header shows the new balance";
    EXPECT_TRUE(rewards->CashPack04CoinAnim_Reward->gameObject()->activeSelf())
        << "the pack's coins fly";
    // The newest entry names the placement, which ties the payment to this pack's own reward and
    // not to another video.
    EXPECT_EQ(menu->ads->RewardedShown().back(), "OnCashPack04_Reward_Give");

    // A one-video pack pays every time; gold pro packs pay gold pro.
    Watch("ShopScreen/CashShopRewarded/CashPack01");
    Watch("ShopScreen/CashShopRewarded/CashPack01");
    // CashPack01 needs one video and pays 10000, so two videos add 20000 on top of the 500000
    // already earned. Its counter reads 0/1 after each payment.
    EXPECT_EQ(menu->store->GetGoldValue(), gold + 500000 + 2 * 10000);
    EXPECT_EQ(menu->Text("ShopScreen/CashShopRewarded/CashPack01/Counter"), "0/1");
    const int goldPro = menu->store->GetGoldProValue();
    Watch("ShopScreen/CashShopRewarded/GoldProPack01");
    EXPECT_EQ(menu->store->GetGoldProValue(), goldPro + 100);
}

// Both outcomes are followed through three requests: a pack that needs several videos, one that
// needs a single video, and the free coins. Neither the balance nor the counter may move.
TEST_F(Dispatcher, NothingIsGrantedWithoutACompletedVideo) {
    for (MainMenuWorld::Rewarded outcome :
         {MainMenuWorld::Rewarded::ClosedEarly, MainMenuWorld::Rewarded::NoFill}) {
        MainMenuWorld::Options o = MainMenuWorld::With(3, true, 0, true);
        o.rewarded = outcome;
        Open(o);
        const int gold = menu->store->GetGoldValue();
        Watch(kPack04);
        Watch("ShopScreen/CashShopRewarded/CashPack01");
        rewards->OnFreeCoinsRewads();
        // The free coins call bypasses Watch, so the time after the video has to be run here;
        // checking at once would pass even if a late reward were on its way.
        menu->ads->AfterVideo();
        EXPECT_EQ(menu->store->GetGoldValue(), gold);
        EXPECT_EQ(PlayerPrefs::GetInt("$%_Counter_CashPack04"), 0);
        EXPECT_EQ(menu->Text(std::string(kPack04) + "/Counter"), "0/3");
        if (outcome == MainMenuWorld::Rewarded::ClosedEarly) {
            // Three requests give three videos, which shows that the missing reward comes from
            // closing early and not from videos that never played.
            EXPECT_EQ(menu->ads->RewardedShown().size(), 3u) << "each video was shown";
        }
    }

    // Without the facade a rewarded button does nothing at all.
    Open(MainMenuWorld::With(3, false));
    rewards->OnCashPack01_Reward();
    rewards->OnFreeGoldProRewads();
    // There are no simulated ads in this world to wait on, so time is stepped directly, and one
    // second is longer than the 0.5 second reward delay.
    menu->world->StepSeconds(1.0);
    EXPECT_EQ(menu->store->GetGoldValue(), 500);
    EXPECT_EQ(menu->store->GetGoldProValue(), 20);
}

// The amount is one of a list, so the test measures the change in balance and looks it up there
// instead of expecting a fixed sum. Five rounds give different amounts a chance to come up.
TEST_F(Dispatcher, FreeRewardsPayOneOfTheirAmountsAndRefreshTheHeader) {
    Open();
    for (int i = 0; i < 5; ++i) {
        const int gold = menu->store->GetGoldValue();
        rewards->OnFreeCoinsRewads();
        menu->ads->AfterVideo();
        const int paid = menu->store->GetGoldValue() - gold;
        EXPECT_NE(std::find(rewards->FreeRewardsAmmounts.begin(),
                            rewards->FreeRewardsAmmounts.end(), paid),
                  rewards->FreeRewardsAmmounts.end())
            << paid;
        EXPECT_EQ(menu->Text("Header/HeaderBase/HeaderCashText"),
                  HeaderManager::ConvertWithPrefix(static_cast<float>(gold + paid)));
    }
    const int goldPro = menu->store->GetGoldProValue();
    ASSERT_TRUE(menu->Tap("Footer/FooterBase/BtnToShop"));
    // The tab and the button are tapped here directly because Watch expects a pack with a child
    // named Btn.
    ASSERT_TRUE(menu->Tap("ShopScreen/FreeRewards/BtnFreeGoldPro"));
    menu->ads->AfterVideo();
    const int paid = menu->store->GetGoldProValue() - goldPro;
    EXPECT_NE(std::find(rewards->FreeGoldProRewardsAmmounts.begin(),
                        rewards->FreeGoldProRewardsAmmounts.end(), paid),
              rewards->FreeGoldProRewardsAmmounts.end())
        << paid;
    EXPECT_EQ(menu->Text("Header/HeaderBase/HeaderGoldProText"),
              HeaderManager::ConvertWithPrefix(static_cast<float>(goldPro + paid)));
    EXPECT_EQ(menu->ads->RewardedShown().back(), "Free GoldPro Reward");
}

TEST_F(Dispatcher, TheCashShopShowsOnlyWhenTheRemoteValueAsks) {
    for (bool remote : {false, true}) {
        Open(MainMenuWorld::With(3, true, 0, remote));
        // The shop has to be open first; on a hidden screen the cash shop would count as not shown
        // whatever the remote value is.
        ASSERT_TRUE(menu->Tap("Footer/FooterBase/BtnToShop"));
        EXPECT_EQ(menu->Shown("ShopScreen/CashShopRewarded"), remote);
    }
}

TEST_F(Dispatcher, CountersPersistAndADamagedOneCountsAsZeroWithAReason) {
    Open();
    Watch(kPack04);
    EXPECT_EQ(PlayerPrefs::GetInt("$%_Counter_CashPack04"), 1);
    // The damaged values are written while the first world is still running, and the next Open
    // reads them from the same store as a later launch would.
    PlayerPrefs::SetInt("$%_Counter_CashPack02", -7);
    PlayerPrefs::SetInt("$%_Counter_GoldProPack03", 2000000000);
    testing_support::LogCapture log;
    // Level 0 and the last argument keep the saved level and store, and the capture above is
    // already running because the warnings are logged during this start.
    Open(MainMenuWorld::With(0, true, 0, true, true));
    EXPECT_EQ(menu->Text(std::string(kPack04) + "/Counter"), "1/3") << "kept between launches";
    EXPECT_EQ(menu->Text("ShopScreen/CashShopRewarded/CashPack02/Counter"), "0/2");
    EXPECT_EQ(menu->Text("ShopScreen/CashShopRewarded/GoldProPack03/Counter"), "0/3");
    EXPECT_TRUE(log.Contains("$%_Counter_CashPack02 = -7 is negative", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("$%_Counter_GoldProPack03 = 2000000000 is beyond any pack",
                             engine::LogLevel::Warning));
    // Counting goes on from 0 as from a fresh pack.
    rewards->OnCashPack02_Reward_Give();
    // The damaged -7 was taken as 0, so one reward brings the stored counter to 1. Calling the
    // reward handler directly leaves out the video.
    EXPECT_EQ(PlayerPrefs::GetInt("$%_Counter_CashPack02"), 1);
    // The operation's edge values: -1 stores 0; another pack number selects nothing.
    rewards->SetCounterPrefAndValue(false, 2, -1);
    EXPECT_EQ(PlayerPrefs::GetInt("$%_Counter_CashPack02"), 0);
    rewards->SetCounterPrefAndValue(false, 6, 1);
    rewards->SetCounterPrefAndValue(true, 0, 1);
    // CashPack04 still holds 1 from its watched video, so the limit is 1 and not 0. It also shows
    // that the huge GoldProPack03 value was replaced in the store and not just ignored for
    // display.
    for (const auto& p : RewardsAndIapCallings::kPacks)
        EXPECT_LE(PlayerPrefs::GetInt(p.key), 1) << p.name;
}

}  // namespace
