/*
 * Checks the advertising facade against a scripted provider that each test sets to hold, grant or
 * have no video. The fixture installs the provider before it builds the world and the facade, and
 * a counter records the rewards handed out. Rewards arrive by game time, so the world must be
 * stepped after the provider reports one before a result can be expected.
 */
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

// What the game relies on from the facade, whatever provider stands behind it.
struct AdsFacade : ::testing::Test {
    // Installed first, as members are built in the order they are declared, so the provider is in
    // place when the facade is added.
    std::shared_ptr<ScriptedAds> ads = ScriptedAds::Install();
    TestWorld world;
    CustomAdsScript* facade = world.Add<CustomAdsScript>("Facade");
    int rewards = 0;
    void TearDown() override { ScriptedAds::Uninstall(); }
    void Ask() {
        // The callback holds a pointer to the fixture, which outlives the world that calls it.
        facade->ShowRewardedVideo("Test Reward", [this] { ++rewards; });
    }
};

TEST_F(AdsFacade, RewardArrivesHalfASecondOfGameTimeAfterItWasEarnedAndOnce) {
    ads->rewarded = ScriptedAds::Rewarded::Hold;
    Ask();
    world.StepSeconds(2.0);
    EXPECT_EQ(rewards, 0) << "not before the player earned it";
    ads->Earn();
    // Ends at 0.45 s, just before the half second; the next 0.1 s passes it.
    world.StepSeconds(0.45);
    EXPECT_EQ(rewards, 0);
    world.StepSeconds(0.1);
    EXPECT_EQ(rewards, 1);
    ads->Earn();  // a provider reporting twice
    world.StepSeconds(1.0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsFacade, ANewerRequestReplacesACallbackNotYetCalled) {
    ads->rewarded = ScriptedAds::Rewarded::Hold;
    Ask();
    int newer = 0;
    facade->ShowRewardedVideo("Newer", [&newer] { ++newer; });
    // A single report answers both requests: the newer callback runs and the older one is dropped,
    // not queued.
    ads->Earn();
    world.StepSeconds(1.0);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(newer, 1);
}

TEST_F(AdsFacade, NoRewardWithoutAVideoAndNothingAtAllUnderReview) {
    ads->rewarded = ScriptedAds::Rewarded::NoFill;
    {
        LogCapture log;
        Ask();
        world.StepSeconds(1.0);
        EXPECT_TRUE(log.Contains("toast: No Video Available"));
    }
    // The provider would now pay out at once, so the absence of a reward below is due to
    // REVIEW_BOOL and not to an empty provider.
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
    // The facade stops the request itself, so the provider is not even asked to show anything.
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
    // Removed early on purpose. TearDown uninstalls again, so Uninstall must accept being called
    // with nothing installed.
    ScriptedAds::Uninstall();
    EXPECT_FALSE(facade->IsRewardedVideoLoaded());
    EXPECT_FALSE(facade->IsInterstitialLoaded());
    Ask();
    world.StepSeconds(1.0);
    EXPECT_EQ(rewards, 0);
}

}  // namespace
