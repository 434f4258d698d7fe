/*
 * Checks the bridges between the engagement features and the rest of the game. The first three
 * tests add an achievements bridge to a launch and call it directly: events go in through the
 * static Report, payouts go out to the store. The last one uses the launch's own bridge, which
 * remembers the daily reward a running video is to pay.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engagement/AchievementsScriptable.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "tests/engagement/EngagementWorld.h"

using namespace engagement_test;
using UserEngagementContent::AchievementType;
using Bridge = UserEngagementContent::UserEngagementHandshake_AchievementsManager;
using UserEngagementContent::AchievementSystem::AchievementRewardInfo;
using UserEngagementContent::AchievementSystem::AchievementRewardType;

namespace {

TEST(Bridge, EventsWithoutABridgeOrWithoutAListAreDropped) {
    Launch launch(0, true);
    // No bridge has been added so far, so the Report below meets a null instance. The later call
    // reaches a bridge that has no manager.
    ASSERT_EQ(Bridge::instance, nullptr);
    Bridge::Report(AchievementType::KillEnemy);  // nothing to reach, nothing breaks
    auto* bridge = launch.world->Add<Bridge>("Bridge");
    EXPECT_EQ(Bridge::instance.get(), bridge);
    bridge->CheckAchievementPoint(AchievementType::KillEnemy);
}

TEST(Bridge, APayoutWithoutAHeaderStillReachesTheStore) {
    Launch launch(0, true);
    auto* bridge = launch.world->Add<Bridge>("Bridge");
    const int gold = launch.store->GetGoldValue(), pro = launch.store->GetGoldProValue(),
              med = launch.store->GetHealthKitValue();
    bridge->AchievementRewardToGive({AchievementRewardType::Gold, 120, 0}, false);
    // The second argument doubles the amount: 3 becomes 6 here and 1 kit becomes 2 below, while
    // the 120 gold above is paid as it is.
    bridge->AchievementRewardToGive({AchievementRewardType::Gold_Pro, 3, 0}, true);
    bridge->AchievementRewardToGive({AchievementRewardType::Med, 1, 0}, true);
    EXPECT_EQ(launch.store->GetGoldValue(), gold + 120);
    EXPECT_EQ(launch.store->GetGoldProValue(), pro + 6);
    EXPECT_EQ(launch.store->GetHealthKitValue(), med + 2);

    // The payouts above ran with this callback unset; once set, it is called once per payment.
    int refreshed = 0;
    bridge->RefreshHeaderCounter = [&](AchievementRewardType) { ++refreshed; };
    bridge->AddGold(1);
    EXPECT_EQ(refreshed, 1);
}

TEST(Bridge, IconsAndTargetsFollowTheRewardKind) {
    Launch launch(0, true);
    auto* bridge = launch.world->Add<Bridge>("Bridge");
    bridge->Currency2IconFinalPos = launch.world->Create("GoldProText")->transform();
    EXPECT_EQ(bridge->GetRewardIcon(AchievementRewardType::Gold_Pro), "coin_pro");
    // An unknown kind falls back to the gold icon but has no target, so callers must expect null.
    EXPECT_EQ(bridge->GetRewardIcon(static_cast<AchievementRewardType>(9)), "coin");
    EXPECT_EQ(bridge->GetRewardIconFinalPos(static_cast<AchievementRewardType>(9)), nullptr);
    EXPECT_EQ(bridge->GetRewardIconFinalPos(AchievementRewardType::Gold_Pro),
              bridge->Currency2IconFinalPos.get());
}

TEST(Bridge, ASecondRewardedRequestTakesTheRewardOver) {
    Launch launch(0, true, Launch::SimulatedAds::Profile(Launch::SimulatedAds::Rewarded::Long));
    DailyRewardsManager* daily = launch.BuildDaily(Sets(1, 2), 2, 0);
    // The free slot is asked for first, then the step; only the step's video can pay.
    launch.bridge->OnCollectRewardedClicked_ForReward(daily->FreeItem.get());
    // The bridge holds a single pending item, so this request replaces the free slot.
    launch.bridge->OnCollectRewardedClicked_ForReward(daily->AllItems[0].get());
    EXPECT_EQ(launch.bridge->DailyRewardItemBaseForRewarded, daily->AllItems[0].get());
    const int gold = launch.store->GetGoldValue();
    // One video ends and one reward is paid: the step's 1 gold, with the free slot still
    // unclaimed.
    launch.ads->FinishVideo();
    EXPECT_EQ(launch.store->GetGoldValue(), gold + 1);
    EXPECT_EQ(daily->FreeItem->ItemStateIs, DailyRewardItemState::Available);
}

}  // namespace
