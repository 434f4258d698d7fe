/*
 * Plays the daily rewards across several launches: one free reward and a ladder of steps, each
 * step paid by a rewarded video. Start gives the launch a time in hours after kStart and builds
 * the manager on the saved progress. The prefs carry the due moment, the claimed steps and the
 * index of the reward set from launch to launch. Tests claim through the manager or the buttons,
 * then start again later to see whether the day was kept or begun anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/engagement/EngagementWorld.h"

using engine::PlayerPrefs;
using namespace engagement_test;

namespace {

// Only one launch exists at a time, and slots belong to it. Fetch them again through Slot and Free
// after each Start.
struct Daily : ::testing::Test {
    // What the videos of the launches that follow do.
    nlohmann::json adsProfile =
        Launch::SimulatedAds::Profile(Launch::SimulatedAds::Rewarded::Watched);
    // A launch `hours` after the first, on the saved progress of the ones before.
    DailyRewardsManager* Start(double hours, int sets = 3, int steps = 3, int markers = 4) {
        launch.reset();
        launch = std::make_unique<Launch>(hours, first_, adsProfile);
        first_ = false;
        return launch->BuildDaily(Sets(sets, steps), steps, markers);
    }
    DailyRewardItemBase* Slot(int i) const { return launch->daily->AllItems[i].get(); }
    DailyRewardItemBase* Free() const { return launch->daily->FreeItem.get(); }
    // A step's video; its reward arrives half a second after the video ends.
    void Watch(int step) {
        // AfterVideo waits long enough for a normal video and its reward, but not for a long one;
        // tests with long videos call FinishVideo as well.
        launch->daily->OnCollectRewardedClicked(Slot(step));
        launch->ads->AfterVideo();
    }
    // Claims the free reward and every step (each after its video).
    void ClaimAll() {
        launch->daily->OnCollectClicked(Free());
        // The steps go in rising order because each is locked until the one before it is claimed.
        for (size_t i = 0; i < launch->daily->AllItems.size(); ++i)
            Watch(static_cast<int>(i));
    }
    std::vector<DailyRewardItemState> States() const {
        std::vector<DailyRewardItemState> s;
        for (const auto& slot : launch->daily->AllItems)
            s.push_back(slot->ItemStateIs);
        return s;
    }
    int Gold() const { return launch->store->GetGoldValue(); }

    std::unique_ptr<Launch> launch;
    bool first_ = true;
};

using S = DailyRewardItemState;

TEST_F(Daily, FirstRunOffersTheFreeRewardAndTheFirstStepDueADayLater) {
    DailyRewardsManager* m = Start(0);
    EXPECT_EQ(Free()->ItemStateIs, S::Available);
    EXPECT_EQ(States(), (std::vector<S>{S::Available, S::Locked, S::Locked}));
    // The due moment is stored as text, a full day after the launch and not at the next midnight.
    EXPECT_EQ(PlayerPrefs::GetString(DailyRewardsManager::DateTimeKey),
              engine::DeviceClock::Format(kStart + 24 * 3600));
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsManager::DateTimeCheckKey, -1), 0);
    EXPECT_TRUE(Free()->AvailableButton->gameObject()->activeSelf());
    EXPECT_FALSE(Free()->LockedButton->gameObject()->activeSelf());
    EXPECT_EQ(m->DataIndex, 0);
}

// Claimed state across launches: within the day it stays, after the due moment it resets.
TEST_F(Daily, ALaunchBeforeTheDueMomentKeepsTheDayAndOneAfterStartsANewOne) {
    struct Case {
        double hours;
        bool reset;
    };
    // The due moment is hour 24. 23.99 is still the same day, and 24 exactly already counts as the
    // next.
    for (const Case c : {Case{23, false}, Case{23.99, false}, Case{24, true}, Case{25, true}}) {
        SCOPED_TRACE(c.hours);
        // Starting over as a first run sets the due moment anew, so no case inherits the one
        // before.
        first_ = true;
        Start(0);
        launch->daily->OnCollectClicked(Free());
        Watch(0);
        Start(c.hours);
        if (c.reset) {
            EXPECT_EQ(Free()->ItemStateIs, S::Available);
            EXPECT_EQ(States(), (std::vector<S>{S::Available, S::Locked, S::Locked}));
            // The next due moment counts from this launch, not from the missed one: a launch at
            // hour 25 makes it hour 49.
            EXPECT_EQ(
                PlayerPrefs::GetString(DailyRewardsManager::DateTimeKey),
                engine::DeviceClock::Format(kStart + static_cast<int64_t>(c.hours * 3600) + 86400));
        } else {
            EXPECT_EQ(Free()->ItemStateIs, S::Collected);
            EXPECT_EQ(States(), (std::vector<S>{S::Collected, S::Available, S::Locked}));
        }
    }
}

TEST_F(Daily, ClimbingTheWholeLadderHidesTheMenuButtonAndTheSetsCycle) {
    Start(0, 2);
    DailyRewardIBtn* button = launch->BuildMenuButton();
    ClaimAll();
    EXPECT_TRUE(launch->daily->AreAllCompleted);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // Claiming the last step moves the stored index to the next set at once, while the day itself
    // runs on.
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsManager::DataIndexKey), 1);

    // Later the same day the button does not come back.
    Start(5, 2);
    EXPECT_FALSE(launch->BuildMenuButton()->gameObject()->activeSelf());

    // The next day shows set 1 (its free reward pays 150), the day after set 0 again.
    Start(30, 2);
    EXPECT_TRUE(launch->BuildMenuButton()->gameObject()->activeSelf());
    EXPECT_EQ(launch->daily->DataIndex, 1);
    int gold = Gold();
    launch->daily->OnCollectClicked(Free());
    EXPECT_EQ(Gold(), gold + 150);
    // With the free reward already taken, these three steps complete set 1, and the index goes
    // from 1 back to 0 as there are two sets.
    for (int i = 0; i < 3; ++i)
        Watch(i);
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsManager::DataIndexKey), 0) << "wrapped";
    // The launch at hour 30 made hour 54 the due moment, so hour 60 is another new day.
    Start(60, 2);
    gold = Gold();
    Watch(0);
    EXPECT_EQ(Gold(), gold + 1) << "set 0's first step";
}

TEST_F(Daily, APartlyClimbedLadderStartsAgainAtItsFirstStepOfTheSameSet) {
    Start(0);
    Watch(0);
    Watch(1);
    // Hour 26 is past the due moment with two of three steps claimed. The steps start over, but
    // the set index stays, since only a finished ladder moves it.
    Start(26);
    EXPECT_EQ(launch->daily->DataIndex, 0);
    EXPECT_EQ(States(), (std::vector<S>{S::Available, S::Locked, S::Locked}));
    const int gold = Gold();
    Watch(0);
    EXPECT_EQ(Gold(), gold + 1);
}

TEST_F(Daily, MarkersFollowTheLadder) {
    Start(0, 1, 3, 4);
    auto marks = [&] {
        std::vector<DailyRewardPointState> out;
        for (const auto& p : launch->daily->AllPoints)
            out.push_back(p->PointTypeIs);
        return out;
    };
    using P = DailyRewardPointState;
    // Three steps have four markers. The available one stands at the number of steps claimed, so
    // it is the first now and the third after two claims.
    EXPECT_EQ(marks(), (std::vector<P>{P::Available, P::Next, P::Next, P::Next}));
    Watch(0);
    Watch(1);
    EXPECT_EQ(marks(), (std::vector<P>{P::Used, P::Used, P::Available, P::Next}));
    EXPECT_TRUE(launch->daily->AllPoints[2]->AvailablePoint->activeSelf());
    EXPECT_FALSE(launch->daily->AllPoints[2]->NextPoint->activeSelf());
}

TEST_F(Daily, AStepPaysOnceAndOnlyAfterItsVideoRewards) {
    // The first video is closed halfway, the second watched to its end; both are long.
    const nlohmann::json video = {{"show", {"closedEarly", "watched"}},
                                  {"watchSeconds", Launch::SimulatedAds::kLongWatchSeconds}};
    // Both ad sources get the same script, so the outcome does not depend on which one serves the
    // video. The app-open ad gets no fill.
    const nlohmann::json network = {{"rewarded", video}, {"appOpen", {{"fill", false}}}};
    adsProfile = {{"ads", {{"network", network}, {"mediation", {{"rewarded", video}}}}}};
    Start(0);
    const int gold = Gold();
    launch->daily->OnCollectRewardedClicked(Slot(0));
    launch->ads->FinishVideo();
    EXPECT_EQ(Gold(), gold) << "a closed video pays nothing";
    EXPECT_EQ(Slot(0)->ItemStateIs, S::Available);

    // The slot stayed available after the closed video, so the same step can be asked for again.
    Watch(0);
    EXPECT_EQ(Gold(), gold) << "not while it plays";
    launch->ads->FinishVideo();
    EXPECT_EQ(Gold(), gold + 1);
    EXPECT_EQ(Slot(0)->ItemStateIs, S::Collected);
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsManager::RewardIndexKey), 1);
    // A late second reward for the same step finds it claimed.
    launch->bridge->DailyRewardItemBaseForRewarded = Slot(0);
    // Setting the pending item by hand imitates a repeated reward callback. The slot is already
    // collected, so the gold must not rise a second time.
    launch->bridge->OnCollectRewardedClicked_RewardGiven();
    EXPECT_EQ(Gold(), gold + 1);
    EXPECT_EQ(launch->ads->RewardedShown().back(), "User Engagement DailyRewards");
}

TEST_F(Daily, TheSlotButtonClaimsTheFreeRewardAtOnceAndAStepThroughAVideo) {
    Start(0);
    const int gold = Gold();
    Free()->AvailableButton->Click();
    EXPECT_EQ(Gold(), gold + 50);
    EXPECT_EQ(PlayerPrefs::GetInt(DailyRewardsManager::FreeRewardKey), 1);
    EXPECT_TRUE(launch->ads->RewardedShown().empty());
    Slot(0)->AvailableButton->Click();
    launch->ads->AfterVideo();
    EXPECT_EQ(launch->ads->RewardedShown().size(), 1u);
    // The free reward's 50 and the first step's 1 add up to 51, with a single video shown.
    EXPECT_EQ(Gold(), gold + 51);
    EXPECT_TRUE(Slot(1)->AvailableButton->gameObject()->activeSelf());
}

TEST_F(Daily, AnUnreadableDueMomentIsANewDayAndKeepsTheRewardSet) {
    Start(0);
    ClaimAll();  // set 0 done: set 1 is next
    PlayerPrefs::SetString(DailyRewardsManager::DateTimeKey, "03/11/2027 8:00:00 AM");
    testing_support::LogCapture log;
    // Hour 1 would still be the same day had the due moment been readable, so the fresh rewards
    // below come from the unreadable text alone.
    Start(1);
    EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Warning));
    EXPECT_EQ(launch->daily->DataIndex, 1);
    EXPECT_EQ(Free()->ItemStateIs, S::Available);
    // The damaged text is replaced by a valid moment, hour 25, so the next launch can read it
    // again.
    EXPECT_EQ(PlayerPrefs::GetString(DailyRewardsManager::DateTimeKey),
              engine::DeviceClock::Format(kStart + 3600 + 86400));
}

}  // namespace
