/*
 * Plays nine missions in one world with the bot and checks that live objects and coroutine frames
 * stay near the counts taken after the first mission. Both counts are taken with the menu loaded,
 * because a mission scene holds different objects and would make them incomparable.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include "engine/core/Scene.h"

#include "common/GameEnums.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/coro/FramePool.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/HeadlessBot.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "tests/support/TestWorld.h"

namespace {

// Campaign and two rounds of the repeating list: scene after scene, nothing may pile up.
TEST(LongRun, NineMissionsInARowLeaveNothingBehind) {
    engine::PlayerPrefs::UseFreshMemoryStore();
    engine::content::ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    testing_support::TestWorld world(engine::WorldConfig{.seed = 3});
    scenes::RegisterScenes();
    // Only the newest line is kept, to show where a failed run stopped.
    std::string last;
    frontend::HeadlessBot bot([&last](const std::string& line) { last = line; });
    engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
    size_t objectsAfterFirst = 0;
    uint64_t framesInUseAfterFirst = 0;
    // 108000 frames are the limit for all nine missions together.
    for (int frames = 0; bot.missionsFinished() < 9 && frames < 60 * 60 * 30; ++frames) {
        world.Step();
        bot.Act();
        // Zero means not counted yet, so the counts are taken once, on the first menu frame after
        // mission one.
        if (bot.missionsFinished() == 1 && objectsAfterFirst == 0 &&
            engine::SceneManager::GetSceneByName("MainMenu")) {
            objectsAfterFirst = world.objectCount();
            framesInUseAfterFirst = engine::FramePool::stats().inUse;
        }
    }
    ASSERT_EQ(bot.missionsWon(), 9) << last;
    // The bot leaves the last win screen for the menu, where the first count was taken.
    for (int frames = 0; !engine::SceneManager::GetSceneByName("MainMenu") && frames < 2000;
         ++frames) {
        world.Step();
        bot.Act();
    }
    world.StepFrames(5);
    // A fresh store starts at level 1, and nine wins add nine.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_Level"), 10);
    // With 100 objects at first, 102 still pass and 103 print the listing; the expectation below
    // does the failing.
    if (world.objectCount() > objectsAfterFirst + 2) {
        std::map<std::string, int> names;
        for (const auto& go : world.objects())
            names[(go->scene() ? go->scene()->name() : std::string("?")) + ":" + go->name]++;
        for (auto& [n, c] : names)
            if (c > 3) printf("%s x%d\n", n.c_str(), c);
    }
    EXPECT_LE(world.objectCount(), objectsAfterFirst + 2)
        << "objects pile up from mission to mission";
    EXPECT_LE(engine::FramePool::stats().inUse, framesInUseAfterFirst + 2)
        << "routines outlive their scenes";
}

}  // namespace
