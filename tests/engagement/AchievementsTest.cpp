/*
 * Drives achievements from a reported game event to the paid reward, through a real manager, its
 * bridge, the list's cards and the menu button. The fixture's Start builds a simulated launch with
 * that whole group; a test then reports events through the static Bridge::Report and reads the
 * outcome from the cards, the badge, the gold and the stored prefs. Progress lives in the prefs
 * under keys made from the achievement's description, so a second Start sees what the first one
 * left. The last two tests need no world and check one achievement's loading alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engagement/AchievementBaseData.h"
#include "engagement/AchievementBtn.h"
#include "engagement/AchievementRewardData.h"
#include "engagement/AchievementsManager.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engagement/EngagementWorld.h"

using engine::PlayerPrefs;
using namespace engagement_test;
using namespace UserEngagementContent::AchievementSystem;
using UserEngagementContent::AchievementType;
using Bridge = UserEngagementContent::UserEngagementHandshake_AchievementsManager;

namespace {

// The default reward is 100 gold, for tests that don't care what is paid. The description and the
// state stay unset here: IniAndCheck works them out from the type, the target and the prefs.
AchievementsScriptable Achievement(AchievementType type, int target,
                                   std::vector<AchievementRewardInfo> rewards = {
                                       {AchievementRewardType::Gold, 100, 0}}) {
    AchievementsScriptable a;
    a.AchievementTypeIs = type;
    a.TotalAchievementPoints = target;
    a.RewardDatas = std::move(rewards);
    return a;
}

// One launch lives at a time. The raw pointers below point into its world and are set anew by each
// Start, so a pointer or card taken before a second Start must not be used after it.
struct Achievements : ::testing::Test {
    // What the videos of the launches that follow do.
    Launch::SimulatedAds::Rewarded rewarded = Launch::SimulatedAds::Rewarded::Watched;
    void Start(std::vector<AchievementsScriptable> list, bool showUsed = false) {
        // The old launch is torn down before the new one is made, so two worlds never exist side
        // by side; assigning alone would build the second first.
        launch.reset();
        launch = std::make_unique<Launch>(0, first_, Launch::SimulatedAds::Profile(rewarded));
        // Only the first launch of a test is a first run; those after it find the saved progress.
        // A test sets the flag again to begin afresh, or clears it early to keep prefs it has
        // seeded.
        first_ = false;
        auto& w = *launch->world;
        w.BeginBuild(nullptr);
        engine::GameObject* group = w.Create("UserEngagementAchievements");
        bridge = group->AddComponent<Bridge>();
        manager = group->AddComponent<AchievementsManager>();
        // The two refer to each other: events go from the bridge to the manager, payouts from the
        // manager back to the bridge.
        bridge->achievementsManager = manager;
        manager->userEngagementHandshake = bridge;
        manager->AchievementsPanalBase = w.Create("Panel", group->transform());
        manager->AllCompletedBase = w.Create("AllCompleted", group->transform());
        manager->AchievementBaseSpwanArea = w.Create("List", group->transform())->transform();
        manager->CanShowUsedAchievement = showUsed;
        // Each achievement is copied into an object of its own, so a test must read progress
        // through the manager or a card, not from the list it passed in.
        for (auto& a : list)
            manager->AllAchievementsScriptables.push_back(
                std::make_shared<AchievementsScriptable>(a));
        // The prefabs capture the launch pointer by value. They belong to the manager inside that
        // launch, and must not be called once it is reset.
        Launch* l = launch.get();
        manager->AchievementBasePrefab = [l](engine::Transform* parent) {
            engine::GameObject* go = l->world->Create("Card", parent);
            auto* card = go->AddComponent<AchievementBaseData>();
            card->CollectButton = l->NewButton("Collect", go->transform());
            card->CollectRewardedButton = l->NewButton("Collect2x", go->transform());
            card->ProgressText = l->NewText("Progress", go->transform());
            card->AchievementInfoText.emplace_back(l->NewText("Info", go->transform()));
            card->CollectedLabel = l->world->Create("Collected", go->transform());
            return card;
        };
        manager->AchievementRewardPrefab = [l](engine::Transform* parent) {
            return l->world->Create("Reward", parent)->AddComponent<AchievementRewardData>();
        };
        // The manager's group is finished and stepped once before the button is built, so the
        // button starts beside a manager that already has its list.
        w.EndBuild();
        w.Step();
        w.BeginBuild(nullptr);
        engine::GameObject* go = w.Create("BtnAchievements");
        button = go->AddComponent<AchievementBtn>();
        button->myButton = go->AddComponent<engine::Button>();
        button->NewAchievementIcon = w.Create("Badge", go->transform());
        button->NewAchievementText = launch->NewText("Count", go->transform());
        w.EndBuild();
        w.Step();
    }
    // The index is a place in the current order, not an identity: after a sort or a removal the
    // same index can be another achievement. Keep MyAchievementsScriptable to follow one of them.
    AchievementBaseData* Card(size_t i) const { return manager->AllAchievementInList[i].get(); }
    const std::string& Badge() const { return button->NewAchievementText->text; }

    std::unique_ptr<Launch> launch;
    Bridge* bridge = nullptr;
    AchievementsManager* manager = nullptr;
    AchievementBtn* button = nullptr;
    bool first_ = true;
};

TEST_F(Achievements, TheTenthKillMakesATargetOfTenCollectableAndFurtherKillsStopAtTen) {
    PlayerPrefs::UseFreshMemoryStore();
    // Clearing the flag makes Start treat this as a later launch, so the count of 9 stored below
    // survives into it.
    first_ = false;
    PlayerPrefs::SetInt("_#UEs_Achievement_CurrentPoints_Kill Enemies 10 Times", 9);
    Start({Achievement(AchievementType::KillEnemy, 10), Achievement(AchievementType::KillBoss, 1)});
    // In progress ones sort by target: the boss's 1 comes first.
    AchievementsScriptable* a = Card(1)->MyAchievementsScriptable;
    ASSERT_EQ(a->AchievementTypeIs, AchievementType::KillEnemy);
    EXPECT_EQ(a->ProgressValue, "9/10");
    Bridge::Report(AchievementType::WinLevel);  // nobody counts wins here
    EXPECT_EQ(a->CurrentAchievementPoints, 9);
    Bridge::Report(AchievementType::KillEnemy);
    EXPECT_EQ(a->AchievementIs, AchievementState::Available);
    // The stored state is 1 once collectable; collecting turns it into 2.
    EXPECT_EQ(PlayerPrefs::GetInt("_#UEs_Achievement_Kill Enemies 10 Times"), 1);
    EXPECT_EQ(Badge(), "1");
    EXPECT_TRUE(button->NewAchievementIcon->activeSelf());
    // Three more kills would make 13; the stored count has to stay at the target of 10.
    for (int i = 0; i < 3; ++i)
        Bridge::Report(AchievementType::KillEnemy);
    EXPECT_EQ(PlayerPrefs::GetInt("_#UEs_Achievement_CurrentPoints_Kill Enemies 10 Times"), 10);
    // Opening the panel sorts the cards again. The kill achievement moves from place 1 to 0, ahead
    // of the boss with the smaller target, because it can be collected now.
    manager->ShowAchievementPanal(true);
    ASSERT_EQ(Card(0)->MyAchievementsScriptable, a) << "available ones sort first";
    EXPECT_EQ(Card(0)->ProgressText->text, "10/10");
    EXPECT_EQ(Card(0)->AchievementInfoText[0]->text, "Kill Enemies 10 Times");
    EXPECT_TRUE(Card(0)->CollectButton->interactable);
    EXPECT_FALSE(Card(1)->CollectButton->interactable) << "the boss is still to come";
}

TEST_F(Achievements, CollectingPaysEachRewardOnceAndTheVideoDoublesIt) {
    const std::vector<AchievementRewardInfo> rewards = {{AchievementRewardType::Gold, 100, 0},
                                                        {AchievementRewardType::Med, 2, 0}};
    struct Case {
        bool doubled;
        int gold, med;
    };
    // Plain collecting pays 100 gold and 2 kits, the video pays 200 and 4. Both rewards of the one
    // achievement must be paid by a single click.
    for (const Case c : {Case{false, 100, 2}, Case{true, 200, 4}}) {
        SCOPED_TRACE(c.doubled);
        // Each case begins as a first run; otherwise the second would find the achievement already
        // collected by the first.
        first_ = true;
        Start({Achievement(AchievementType::WinLevel, 1, rewards)});
        Bridge::Report(AchievementType::WinLevel);
        // The balances are read after the win is reported, so the differences below hold nothing
        // but the payout.
        const int gold = launch->store->GetGoldValue(), med = launch->store->GetHealthKitValue();
        manager->ShowAchievementPanal(true);  // the player opens the list to collect
        if (c.doubled)
            Card(0)->CollectRewardedButton->Click();
        else
            Card(0)->CollectButton->Click();
        // Run in both cases: the doubled reward comes only after the video, and the plain one must
        // gain nothing more from the wait.
        launch->ads->AfterVideo();
        EXPECT_EQ(launch->store->GetGoldValue(), gold + c.gold);
        EXPECT_EQ(launch->store->GetHealthKitValue(), med + c.med);
        EXPECT_EQ(PlayerPrefs::GetInt("_#UEs_Achievement_Win Levels 1 Times"), 2);
        EXPECT_EQ(launch->ads->RewardedShown().size(), c.doubled ? 1u : 0u);
    }
}

TEST_F(Achievements, AClosedVideoLeavesTheAchievementCollectable) {
    // This must be set before Start, which hands the ad profile to the launch it creates.
    rewarded = Launch::SimulatedAds::Rewarded::ClosedEarly;
    Start({Achievement(AchievementType::WinLevel, 1)});
    Bridge::Report(AchievementType::WinLevel);
    const int gold = launch->store->GetGoldValue();
    manager->ShowAchievementPanal(true);
    Card(0)->CollectRewardedButton->Click();
    launch->ads->AfterVideo();
    EXPECT_EQ(launch->store->GetGoldValue(), gold);
    EXPECT_EQ(Card(0)->MyAchievementsScriptable->AchievementIs, AchievementState::Available);
}

TEST_F(Achievements, CollectedOnesLeaveTheListAndTheLastOneShowsTheAllCompletedView) {
    Start({Achievement(AchievementType::WinLevel, 1), Achievement(AchievementType::KillBoss, 1)});
    EXPECT_FALSE(manager->AllCompletedBase->activeSelf());
    Bridge::Report(AchievementType::WinLevel);
    Bridge::Report(AchievementType::KillBoss);
    EXPECT_EQ(Badge(), "2");
    // Calling the manager directly skips the click and the video. The collected card leaves the
    // list, so Card(0) in the next call is the other achievement.
    manager->AchievementUsed(Card(0), false);
    EXPECT_EQ(manager->AllAchievementInList.size(), 1u);
    EXPECT_EQ(Badge(), "1");
    EXPECT_TRUE(button->gameObject()->activeSelf());
    manager->AchievementUsed(Card(0), false);
    EXPECT_TRUE(manager->AreAllCompleted);
    EXPECT_TRUE(manager->AllCompletedBase->activeSelf());
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(button->NewAchievementIcon->activeSelf());

    // A collected achievement counts no more, and the next launch starts all completed.
    Bridge::Report(AchievementType::WinLevel);
    // The count stays at its target of 1 after the extra win.
    EXPECT_EQ(PlayerPrefs::GetInt("_#UEs_Achievement_CurrentPoints_Win Levels 1 Times"), 1);
    // The same two achievements are built anew with no event reported, so only the stored states
    // can make them completed.
    Start({Achievement(AchievementType::WinLevel, 1), Achievement(AchievementType::KillBoss, 1)});
    EXPECT_TRUE(manager->AreAllCompleted);
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

TEST_F(Achievements, KeptCollectedOnesSortLastAndAvailableOnesFirst) {
    // The list is given out of order on purpose, and showUsed keeps collected cards in it.
    Start({Achievement(AchievementType::KillEnemy, 50), Achievement(AchievementType::KillEnemy, 5),
           Achievement(AchievementType::WinLevel, 1), Achievement(AchievementType::KillBoss, 1)},
          true);
    Bridge::Report(AchievementType::WinLevel);
    Bridge::Report(AchievementType::KillBoss);
    manager->AchievementUsed(Card(0), false);  // the first available: the win
    std::vector<std::string> order;
    for (const auto& c : manager->AllAchievementInList)
        order.push_back(c->MyAchievementsScriptable->InfoStringToShow);
    // The boss is the one still collectable, then come the unfinished ones by target, 5 before 50,
    // and the collected win goes last although its target is only 1.
    EXPECT_EQ(order, (std::vector<std::string>{"Kill Bosses 1 Times", "Kill Enemies 5 Times",
                                               "Kill Enemies 50 Times", "Win Levels 1 Times"}));
    // The place on screen follows the sibling index, so it has to agree with the place in the
    // list.
    EXPECT_EQ(manager->AllAchievementInList[3]->transform()->GetSiblingIndex(), 3);
    EXPECT_TRUE(manager->AllAchievementInList[3]->CollectedLabel->activeSelf());
}

TEST_F(Achievements, TheBadgeNeverCountsBelowZero) {
    Start({Achievement(AchievementType::WinLevel, 1)});
    // Nothing is new yet, so both removals hit an empty count. Were it to fall to -2, the single
    // addition below would show -1 instead of 1.
    manager->RemoveNewAchievement();
    manager->RemoveNewAchievement();
    EXPECT_EQ(manager->GetNewAchievementNumber(), 0);
    EXPECT_FALSE(manager->GetNewAchievementCheck());
    manager->AddNewAchievement();
    EXPECT_EQ(Badge(), "1");
}

TEST(AchievementDescription, ATypeOutsideTheTableIsTheTargetAndTimesAlone) {
    PlayerPrefs::UseFreshMemoryStore();
    AchievementsScriptable a = Achievement(static_cast<AchievementType>(42), 7);
    // This builds the description and, from it, the prefs keys. With no wording for type 42 only
    // the target and the last word remain, and the keys still come out usable.
    a.IniAndCheck();
    EXPECT_EQ(a.InfoStringToShow, "7 Times");
    EXPECT_EQ(a.StateKey(), "_#UEs_Achievement_7 Times");
    EXPECT_EQ(PlayerPrefs::GetInt("_#UEs_Achievement_CurrentPoints_7 Times", -1), 0)
        << "absent keys are created";
}

TEST(AchievementDescription, DamagedStoredCountsAreMendedWithAWarning) {
    struct Case {
        int stored;
        int count;
        AchievementState state;
    };
    // With a target of 10, a stored -3 is raised to 0 and 25 is cut to 10. The cut one has reached
    // its target, so it becomes collectable at once.
    for (const Case c :
         {Case{-3, 0, AchievementState::InProgress}, Case{25, 10, AchievementState::Available}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::UseFreshMemoryStore();
        PlayerPrefs::SetInt("_#UEs_Achievement_CurrentPoints_Kill Enemies 10 Times", c.stored);
        // Mending must touch only the achievement's own keys; this foreign entry is checked to be
        // still 2 at the end.
        PlayerPrefs::SetInt("_#UEs_Achievement_Win Levels 3 Times", 2);  // another one's state
        // The capture has to exist before IniAndCheck, which logs the one warning expected for
        // each damaged count.
        testing_support::LogCapture log;
        AchievementsScriptable a = Achievement(AchievementType::KillEnemy, 10);
        a.IniAndCheck();
        EXPECT_EQ(a.CurrentAchievementPoints, c.count);
        EXPECT_EQ(a.AchievementIs, c.state);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("_#UEs_Achievement_Win Levels 3 Times"), 2);
    }
}

}  // namespace
