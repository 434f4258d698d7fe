#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engagement/UserEngagementHandshake_DailyRewardsManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/HeadlessBot.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SimulatedAds.h"

using engine::PlayerPrefs;
using testing_support::SimulatedAds;
using testing_support::TestWorld;

namespace {

struct Playthrough {
    int won = 0;
    int lost = 0;
    int shots = 0;
    int frames = 0;
    std::vector<std::string> story;
    std::vector<frontend::MissionLine> missions;
    std::vector<std::string> rewardedShown;  // the videos' placements, with ads only
};

using AchievementsBridge = UserEngagementContent::UserEngagementHandshake_AchievementsManager;
using DailyRewardsBridge = UserEngagementContent::UserEngagementHandshake_DailyRewardsManager;

template <class Bridge>
engine::GameObject* EngagementGroup() {
    Bridge* bridge = Bridge::instance.get();
    return bridge ? bridge->gameObject() : nullptr;
}

// The game from the splash scene on, played by the bot until `missions` have ended and the
// way back to the menu is done. `everyFrame` runs after each frame, before the bot looks. With
// `ads`, the splash starts the services over the simulated networks, whose videos do that.
Playthrough Play(int missions, uint32_t seed, const std::function<void()>& everyFrame = {},
                 std::optional<SimulatedAds::Rewarded> ads = std::nullopt) {
    Playthrough run;
    engine::content::ContentErrors errors;
    EXPECT_TRUE(GameContent::Load(errors)) << errors.ToString();
    TestWorld world(engine::WorldConfig{.seed = seed});
    std::unique_ptr<SimulatedAds> networks;
    if (ads) networks = std::make_unique<SimulatedAds>(world, *ads);
    scenes::RegisterScenes();
    frontend::HeadlessBot bot([&run](const std::string& line) { run.story.push_back(line); });
    bot.OnMission([&run](const frontend::MissionLine& m) { run.missions.push_back(m); });
    engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
    while (bot.missionsFinished() < missions && run.frames < 60 * 60 * 10) {
        world.Step();
        // These runs look at the missions and their economy: daily rewards and achievements
        // stay off, as their remote flags can switch them (their own campaign test has them).
        for (engine::GameObject* group :
             {EngagementGroup<AchievementsBridge>(), EngagementGroup<DailyRewardsBridge>()})
            if (group != nullptr && group->activeSelf()) group->SetActive(false);
        if (everyFrame) everyFrame();
        bot.Act();
        ++run.frames;
    }
    world.StepFrames(400);
    run.won = bot.missionsWon();
    run.lost = bot.missionsLost();
    run.shots = bot.shotsFired();
    if (networks) run.rewardedShown = networks->RewardedShown();
    world.Shutdown();
    return run;
}

TEST(BotPlaythrough, TheCitysThreeMissionsAreWonAndTheProgressKept) {
    PlayerPrefs::UseFreshMemoryStore();
    Playthrough run = Play(3, 11);
    ASSERT_EQ(run.won, 3) << ::testing::PrintToString(run.story);
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 4);
    // Each win pays at least the base of 250 on top of the starting gold.
    EXPECT_GE(PlayerPrefs::GetInt("Gold_"), 500 + 3 * 250);
    EXPECT_EQ(PlayerPrefs::GetInt("^_HardTargetFreeUsed"), 1)
        << "the hard mission's free med kit was taken";
    // 3 to start, the free one, and the boss bonus's 5, less what the bot spent on revives:
    // the soldiers fire back at an aiming player.
    EXPECT_LE(PlayerPrefs::GetInt("HealthKit_"), 9);
    EXPECT_GE(PlayerPrefs::GetInt("HealthKit_"), 6);
    EXPECT_GT(PlayerPrefs::GetInt("GoldPro_"), 20) << "the boss bonus was collected";
    EXPECT_EQ(PlayerPrefs::GetInt("_$RewardsListValue"), 1)
        << "the first box filled in two wins and was passed on";
    // What the bot saw of each mission: the menu's number, the HUD's style, the win screen.
    ASSERT_EQ(run.missions.size(), 3u);
    const char* styles[] = {"normal", "hard", "boss"};
    for (size_t i = 0; i < 3; ++i) {
        const frontend::MissionLine& m = run.missions[i];
        EXPECT_EQ(m.level, static_cast<int>(i) + 1);
        EXPECT_EQ(m.style, styles[i]);
        EXPECT_TRUE(m.won);
        EXPECT_GE(m.shots, m.hits);
        EXPECT_GT(m.hits, 0);
        EXPECT_GE(m.earnings, 250);
        EXPECT_GT(m.simSeconds, 10.0);
    }
}

// When videos fill, the bot takes what they pay for: the win screen's multiplied claim, the
// hard target's med kit once the free one is used, the doubled boss bonus and the reward box.
TEST(BotPlaythrough, WithVideosTheBotTakesTheRewardedClaims) {
    PlayerPrefs::UseFreshMemoryStore();
    Playthrough run = Play(3, 11, {}, SimulatedAds::Rewarded::Watched);
    ASSERT_EQ(run.won, 3) << ::testing::PrintToString(run.story);
    const auto shown = [&run](const char* placement) {
        return std::count(run.rewardedShown.begin(), run.rewardedShown.end(), placement);
    };
    EXPECT_EQ(shown("Win Claim Reward"), 3) << ::testing::PrintToString(run.rewardedShown);
    EXPECT_EQ(shown("Extra Gold Reward"), 1) << ::testing::PrintToString(run.rewardedShown);
    int earned = 0;
    for (const frontend::MissionLine& m : run.missions)
        earned += m.earnings;
    // Each claim pays at least twice the win screen's total.
    EXPECT_GE(PlayerPrefs::GetInt("Gold_"), 500 + 2 * earned)
        << ::testing::PrintToString(run.story);
}

// The test deals the blow itself, so the loss does not hang on how well the enemies aim: the
// first time the player raises the weapon, with no med kit left to save him.
struct FatalBlow {
    bool dealt = false;
    void operator()() {
        ControllerManager* c = ControllerManager::instance.get();
        if (dealt || c == nullptr || !c->WeaponDrawn) return;
        dealt = c->PlayerTakeDamage(1e6f);
    }
};

void NoMedKits() {
    PlayerPrefs::UseFreshMemoryStore();
    PlayerPrefs::SetInt("IniSystemsValues", 1);
    PlayerPrefs::SetInt("_Level", 1);
    PlayerPrefs::SetInt("Gold_", 500);
    PlayerPrefs::SetInt("HealthKit_", 0);
}

bool Told(const Playthrough& run, const std::string& line) {
    return std::find(run.story.begin(), run.story.end(), line) != run.story.end();
}

TEST(BotPlaythrough, ALostMissionGoesThroughTheLoseScreenBackToTheMenu) {
    NoMedKits();
    FatalBlow blow;
    Playthrough run = Play(1, 11, std::ref(blow), SimulatedAds::Rewarded::NoFill);
    ASSERT_TRUE(blow.dealt);
    EXPECT_EQ(run.lost, 1) << ::testing::PrintToString(run.story);
    EXPECT_EQ(run.won, 0);
    // No video to revive or skip with: the plain way on, and the mission is still to play.
    EXPECT_TRUE(Told(run, "lose: revive for a video")) << ::testing::PrintToString(run.story);
    EXPECT_TRUE(Told(run, "lose: next")) << ::testing::PrintToString(run.story);
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 1);
    ASSERT_EQ(run.missions.size(), 1u);
    EXPECT_FALSE(run.missions[0].won);
    EXPECT_EQ(run.missions[0].earnings, 0);
}

TEST(BotPlaythrough, WithVideosALostMissionIsRevivedAndWon) {
    NoMedKits();
    FatalBlow blow;
    Playthrough run = Play(1, 11, std::ref(blow), SimulatedAds::Rewarded::Watched);
    ASSERT_TRUE(blow.dealt);
    EXPECT_EQ(run.won, 1) << ::testing::PrintToString(run.story);
    EXPECT_TRUE(Told(run, "lose: revive for a video")) << ::testing::PrintToString(run.story);
    EXPECT_NE(std::find(run.rewardedShown.begin(), run.rewardedShown.end(), "Lose Player Revive"),
              run.rewardedShown.end());
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 2);
}

// Levels 4 to 6 with perk bullets on: the free offer, a VIP mission without one, and the video
// offer on the hard mission, whose video the bot watches when one fills and declines when none
// does.
TEST(BotPlaythrough, TheBotTakesTheFreePerkAndAVideoPerkByWhatFills) {
    for (const bool fills : {true, false}) {
        SCOPED_TRACE(fills ? "videos fill" : "no video fills");
        PlayerPrefs::UseFreshMemoryStore();
        PlayerPrefs::SetInt("IniSystemsValues", 1);
        PlayerPrefs::SetInt("_Level", 4);
        Playthrough run = Play(
            3, 11,
            [] {
                if (auto* facade = NorvaneMediation::CustomAdsScript::Instance.get())
                    facade->BULLET_PERKS = true;
            },
            fills ? SimulatedAds::Rewarded::Watched : SimulatedAds::Rewarded::NoFill);
        const std::string story = ::testing::PrintToString(run.story);
        EXPECT_EQ(run.won, 3) << story;
        EXPECT_EQ(std::count(run.story.begin(), run.story.end(), "perks: free ice bullets"), 1)
            << story;
        // A player tries the video once either way; with none there, no thanks.
        EXPECT_TRUE(Told(run, "perks: fire bullets for a video")) << story;
        EXPECT_EQ(Told(run, "perks: no thanks"), !fills) << story;
        EXPECT_EQ(std::count(run.rewardedShown.begin(), run.rewardedShown.end(), "BulletPerk_Fire"),
                  fills ? 1 : 0);
    }
}

TEST(BotPlaythrough, SameSeedSameRun) {
    PlayerPrefs::UseFreshMemoryStore();
    Playthrough first = Play(1, 5);
    PlayerPrefs::UseFreshMemoryStore();
    Playthrough second = Play(1, 5);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.story, second.story);
    ASSERT_EQ(first.missions.size(), second.missions.size());
    for (size_t i = 0; i < first.missions.size(); ++i) {
        EXPECT_EQ(first.missions[i].shots, second.missions[i].shots);
        EXPECT_EQ(first.missions[i].hits, second.missions[i].hits);
        EXPECT_EQ(first.missions[i].earnings, second.missions[i].earnings);
        EXPECT_EQ(first.missions[i].simSeconds, second.missions[i].simSeconds);
    }
}

}  // namespace
