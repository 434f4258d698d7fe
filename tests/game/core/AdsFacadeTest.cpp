#include <gtest/gtest.h>

#include "services/CustomAdsScript.h"
#include "tests/game/core/ScriptedAds.h"
#include "tests/support/TestWorld.h"

using NorvaneMediation::CustomAdsScript;
using NorvaneMediation::InterstitialType;
using testing_support::LogCapture;
using testing_support::ScriptedAds;
using testing_support::TestWorld;

namespace {

// What the facade itself decides, whatever provider stands behind it (the reward's delay and
// the newest request winning are the show gate's, tested with the services).
struct AdsFacade : ::testing::Test {
    std::shared_ptr<ScriptedAds> ads = ScriptedAds::Install();
    TestWorld world;
    CustomAdsScript* facade = world.Add<CustomAdsScript>("Facade");
    int rewards = 0;
    void TearDown() override { ScriptedAds::Uninstall(); }
    void Ask() {
        facade->ShowRewardedVideo("Test Reward", [this] { ++rewards; });
    }
};

TEST_F(AdsFacade, NoRewardWithoutAVideoAndNothingAtAllUnderReview) {
    ads->rewarded = ScriptedAds::Rewarded::NoFill;
    {
        LogCapture log;
        Ask();
        world.StepSeconds(1.0);
        EXPECT_TRUE(log.Contains("toast: No Video Available"));
    }
    ads->rewarded = ScriptedAds::Rewarded::Grant;
    facade->REVIEW_BOOL = true;
    {
        LogCapture log;
        Ask();
        facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, true, true);
        world.StepSeconds(1.0);
        EXPECT_FALSE(log.Contains("toast"));
    }
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads->rewardedShown.empty());
    EXPECT_TRUE(ads->interstitialsShown.empty());
}

TEST_F(AdsFacade, NextButtonInterstitialsOnlyWhenSwitchedOn) {
    facade->ShowNextBtnAds("OnBtnWinNext");
    EXPECT_TRUE(ads->interstitialsShown.empty());
    facade->AD_ON_NEXT_BTN = true;
    facade->ShowNextBtnAds("OnBtnWinNext");
    EXPECT_EQ(ads->interstitialsShown, std::vector<std::string>{"OnBtnWinNext"});
}

TEST_F(AdsFacade, WithoutAProviderNothingIsEverReady) {
    ScriptedAds::Uninstall();
    EXPECT_FALSE(facade->IsRewardedVideoLoaded());
    EXPECT_FALSE(facade->IsInterstitialLoaded());
    Ask();
    world.StepSeconds(1.0);
    EXPECT_EQ(rewards, 0);
}

}  // namespace
