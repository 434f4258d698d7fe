#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/HeadlessBot.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using testing_support::TestWorld;

namespace {

struct Playthrough {
    int won = 0;
    int lost = 0;
    int shots = 0;
    int frames = 0;
    std::vector<std::string> story;
};

// The game from the splash scene on, played by the bot until `missions` have ended and the
// way back to the menu is done.
Playthrough Play(int missions, uint32_t seed) {
    Playthrough run;
    engine::content::ContentErrors errors;
    EXPECT_TRUE(GameContent::Load(errors)) << errors.ToString();
    TestWorld world(engine::WorldConfig{.seed = seed});
    scenes::RegisterScenes();
    frontend::HeadlessBot bot([&run](const std::string& line) { run.story.push_back(line); });
    engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
    while (bot.missionsFinished() < missions && run.frames < 60 * 60 * 10) {
        world.Step();
        bot.Act();
        ++run.frames;
    }
    world.StepFrames(400);
    run.won = bot.missionsWon();
    run.lost = bot.missionsLost();
    run.shots = bot.shotsFired();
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
}

TEST(BotPlaythrough, SameSeedSameRun) {
    PlayerPrefs::UseFreshMemoryStore();
    Playthrough first = Play(1, 5);
    PlayerPrefs::UseFreshMemoryStore();
    Playthrough second = Play(1, 5);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.shots, second.shots);
    EXPECT_EQ(first.story, second.story);
}

}  // namespace
