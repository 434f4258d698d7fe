/*
 * Drives CustomAdsScript in a small world and checks what it does with requests for rewarded
 * videos and interstitials. FacadeWorld builds the facade, starts simulated networks with one
 * chosen video outcome and counts rewards. The tests then ask for a video, step the world past it
 * and compare the count, the log and the adverts shown. The last test leaves the networks out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "services/AdsManager.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SimulatedAds.h"

using NorvaneMediation::AdsManager;
using NorvaneMediation::CustomAdsScript;
using NorvaneMediation::InterstitialType;
using testing_support::LogCapture;
using testing_support::SimulatedAds;
using testing_support::TestWorld;

namespace {

// What the facade itself decides, over the simulated networks behind the real services (the
// reward's delay and the newest request winning are the show gate's, tested with the
// services).
struct FacadeWorld {
    explicit FacadeWorld(SimulatedAds::Rewarded rewarded) : ads(world, rewarded) {
        world.BeginBuild(nullptr);
        facade = world.Add<CustomAdsScript>("Facade");
        world.EndBuild();
        // The networks start after EndBuild, when the facade they are handed is already in the
        // world.
        ads.Start(*facade);
    }
    // Shutdown runs in the destructor body, so ads and world still exist while the objects are
    // taken down.
    ~FacadeWorld() { world.Shutdown(); }
    void Ask() {
        facade->ShowRewardedVideo("Test Reward", [this] { ++rewards; });
    }

    // Declared before ads because members are constructed in this order and ads takes world in its
    // constructor.
    TestWorld world;
    SimulatedAds ads;
    CustomAdsScript* facade = nullptr;
    int rewards = 0;
};

TEST(AdsFacade, NoRewardWithoutAVideoAndNothingAtAllUnderReview) {
    {
        FacadeWorld w(SimulatedAds::Rewarded::NoFill);
        LogCapture log;
        w.Ask();
        w.ads.AfterVideo();
        EXPECT_TRUE(log.Contains("toast: No Video Available"));
        EXPECT_EQ(w.rewards, 0);
    }
    FacadeWorld w(SimulatedAds::Rewarded::Watched);
    w.facade->REVIEW_BOOL = true;
    LogCapture log;
    w.Ask();
    w.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, false, true);
    w.ads.AfterVideo();
    EXPECT_FALSE(log.Contains("toast"));
    EXPECT_EQ(w.rewards, 0);
    EXPECT_TRUE(w.ads.RewardedShown().empty());
    EXPECT_TRUE(w.ads.InterstitialsShown().empty());
}

TEST(AdsFacade, AWatchedVideoRewardsOnceAMomentAfterItCloses) {
    FacadeWorld w(SimulatedAds::Rewarded::Watched);
    w.Ask();
    // Steps just the watch time, so the count must still be 0 here; AfterVideo then covers the
    // closing and the delay.
    w.world.StepSeconds(SimulatedAds::kWatchSeconds);
    EXPECT_EQ(w.rewards, 0) << "not while it plays";
    w.ads.AfterVideo();
    EXPECT_EQ(w.rewards, 1);
    EXPECT_EQ(w.ads.RewardedShown(), std::vector<std::string>{"Test Reward"});
}

TEST(AdsFacade, NextButtonInterstitialsOnlyWhenSwitchedOn) {
    FacadeWorld w(SimulatedAds::Rewarded::Watched);
    AdsManager* manager = AdsManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    // Cleared first, so an empty string afterwards proves that the call with the switch off set no
    // placement.
    manager->InterstitialPlacement.clear();
    w.facade->ShowNextBtnAds("OnBtnWinNext");
    EXPECT_EQ(manager->InterstitialPlacement, "") << "not asked for";
    w.facade->AD_ON_NEXT_BTN = true;
    w.facade->ShowNextBtnAds("OnBtnWinNext");
    EXPECT_EQ(manager->InterstitialPlacement, "OnBtnWinNext");
}

TEST(AdsFacade, WithoutAProviderNothingIsEverReady) {
    TestWorld world;
    auto* facade = world.Add<CustomAdsScript>("Facade");
    int rewards = 0;
    EXPECT_FALSE(facade->IsRewardedVideoLoaded());
    EXPECT_FALSE(facade->IsInterstitialLoaded());
    facade->ShowRewardedVideo("Test Reward", [&rewards] { ++rewards; });
    // Gives a delayed reward a second to arrive, so the zero is not merely early.
    world.StepSeconds(1.0);
    EXPECT_EQ(rewards, 0);
}

}  // namespace
