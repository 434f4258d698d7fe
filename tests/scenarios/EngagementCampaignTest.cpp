/*
 * Plays twelve missions with a headless bot and checks that the achievement counts kept in
 * PlayerPrefs equal totals gathered separately from the missions' own counters. The loop samples
 * the current GameManager after a step and folds an attempt into the totals when that object
 * changes. Unlocks are counted from the captured log instead, once the world is gone. The fresh
 * store and the altered content go in before the world is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engagement/AchievementStrings.h"
#include "engagement/AchievementsScriptable.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/HeadlessBot.h"
#include "game/core/GameManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using UserEngagementContent::AchievementType;
using UserEngagementContent::AchievementSystem::AchievementsScriptable;

namespace {

// What the missions' own counters and end screens said, summed over every attempt.
struct Counted {
    int kills = 0, headShots = 0, bosses = 0, wins = 0;
};

// The shipped content with one achievement per kind counted here, each with a target no
// campaign reaches, so its stored count is the number of events exactly.
void InstallUnreachableTargets() {
    engine::content::ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    auto content = std::make_unique<GameContent>(*GameContent::Current());
    content->engagement.achievements.clear();
    for (AchievementType t : {AchievementType::KillEnemy, AchievementType::ShootHeadshot,
                              AchievementType::KillBoss, AchievementType::WinLevel,
                              AchievementType::UnlockCharacter, AchievementType::UnlockWeapon}) {
        AchievementsScriptable a;
        a.AchievementTypeIs = t;
        // Stored() has this number written into its key, so the two must change together.
        a.TotalAchievementPoints = 100000;
        a.RewardDatas = {
            {UserEngagementContent::AchievementSystem::AchievementRewardType::Gold, 1, 0}};
        content->engagement.achievements.push_back(a);
    }
    GameContent::Install(std::move(content));
}

// The key joins a fixed prefix, the type's text and the target. A key that was never written reads
// as -1, which cannot pass for a true count of zero.
int Stored(AchievementType t) {
    return PlayerPrefs::GetInt(
        "_#UEs_Achievement_CurrentPoints_" +
            UserEngagementContent::AchievementSystem::AchievementStrings::GetInfoMain(t) +
            "100000 Times",
        -1);
}

TEST(EngagementCampaign, TwelveMissionsCountEveryKillHeadShotBossWinAndUnlock) {
    PlayerPrefs::UseFreshMemoryStore();
    InstallUnreachableTargets();
    testing_support::LogCapture log;
    Counted counted;
    {
        testing_support::TestWorld world(engine::WorldConfig{.seed = 5});
        scenes::RegisterScenes();
        frontend::HeadlessBot bot([](const std::string&) {});
        engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
        // Each attempt's counters are read while it runs; a restart starts new ones.
        engine::Ref<GameManager> seen;
        Counted attempt;
        bool ended = false;
        // Clearing the attempt lets close() run again without counting twice; the first call,
        // before a mission has been seen, adds zeros.
        auto close = [&] {
            counted.kills += attempt.kills;
            counted.headShots += attempt.headShots;
            counted.bosses += attempt.bosses;
            counted.wins += attempt.wins;
            attempt = {};
        };
        // 216,000 steps at most, so a bot that gets stuck ends in the failed check for twelve
        // missions and not in an endless loop.
        for (int frames = 0; bot.missionsFinished() < 12 && frames < 60 * 60 * 60; ++frames) {
            world.Step();
            bot.Act();
            GameManager* gm = GameManager::instance.get();
            if (gm != seen.get()) {
                close();
                seen = gm;
                ended = false;
            }
            if (gm == nullptr) continue;
            // The manager's counters are running totals, so they replace the last sample and are
            // not added to it; a negative kill or boss count is taken as zero.
            attempt.kills = std::max(0, gm->TotalEnemiesKilled);
            attempt.bosses = std::max(0, gm->TotalBossKilled);
            attempt.headShots = gm->TotalHeadShot;
            if (!ended && gm->gameplayState == GameplayState::Won) {
                attempt.wins = 1;
                ended = true;
            }
        }
        // The loop can stop while the twelfth mission's manager is still current, so its counters
        // are folded in here.
        close();
        world.StepFrames(400);
        ASSERT_EQ(bot.missionsFinished(), 12);
        EXPECT_EQ(Stored(AchievementType::KillEnemy), counted.kills);
        EXPECT_EQ(Stored(AchievementType::ShootHeadshot), counted.headShots);
        EXPECT_EQ(Stored(AchievementType::KillBoss), counted.bosses);
        EXPECT_EQ(Stored(AchievementType::WinLevel), counted.wins);
        EXPECT_EQ(counted.wins, bot.missionsWon());
        world.Shutdown();
    }
    int characters = 0, weapons = 0;
    for (const auto& line : log.lines())
        if (line.text.find("[WinScreenRewards] granted") != std::string::npos) {
            const bool agent = line.text.find("Agent") != std::string::npos;
            (agent ? characters : weapons) += 1;
        }
    // Without a floor, equal counts of zero would pass the checks above.
    EXPECT_GT(counted.kills, 20);
    EXPECT_GT(counted.bosses, 0);
    EXPECT_EQ(Stored(AchievementType::UnlockCharacter), characters);
    EXPECT_EQ(Stored(AchievementType::UnlockWeapon), weapons);
    EXPECT_GT(characters + weapons, 0) << "a reward box was won";
    GameContent::Install(nullptr);
}

}  // namespace
