/*
 * Checks how a level number is turned into a mission and a mission into a map scene. The fixture
 * fills the manager with 30 campaign and 7 repeating missions; a test writes a level to the store,
 * and the manager then reads it from there to choose. One separate test covers the index
 * arithmetic of LevelDataHandler.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/MissionDataManager.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/LevelDataHandler.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

MissionAsset Mission(std::string name, MissionLevelTypes map, int number) {
    auto m = std::make_shared<MissionDataScriptable>();
    m->name = std::move(name);
    m->LevelData.LevelIs = map;
    m->LevelData.LevelMissionNumberIs = number;
    return m;
}

struct Missions : ::testing::Test {
    void SetUp() override {
        // Keeps a level stored by an earlier test from deciding the mission here.
        engine::PlayerPrefs::UseFreshMemoryStore();
        manager = world.Add<MissionDataManager>("Missions");
        for (int i = 0; i < 30; ++i)
            manager->AllMissionsSet.push_back(
                Mission("c" + std::to_string(i), MissionLevelTypes::City, i));
        for (int i = 0; i < 7; ++i)
            manager->AllRepatingMissionsSet.push_back(
                Mission("r" + std::to_string(i), MissionLevelTypes::Town, i));
        store = world.Add<GameDataHandler>("Store");
        world.Step();
    }
    TestWorld world;
    MissionDataManager* manager = nullptr;
    GameDataHandler* store = nullptr;
};

// Past the campaign the level's zero-based index is taken modulo the repeating list, without
// subtracting the campaign's length. Level 31 gives 30 % 7 = 2, so r2 and not r0; level 36 gives
// 35 % 7 = 0. Levels below 1 fall back to the first mission, and for the smallest int even
// subtracting 1 would overflow.
TEST_F(Missions, CampaignThenRepeatingByTheLevelsOwnIndex) {
    struct Case {
        int level;
        const char* mission;
        bool repeating;
    };
    for (Case c : {Case{1, "c0", false}, Case{30, "c29", false}, Case{31, "r2", true},
                   Case{35, "r6", true}, Case{36, "r0", true}, Case{0, "c0", false},
                   Case{std::numeric_limits<int>::min(), "c0", false}}) {
        // The store must be written first, because the manager's call takes no level.
        store->SetCurrentLevel(c.level);
        manager->SetCurrentLevel();
        ASSERT_TRUE(manager->CurrentMissionSet);
        EXPECT_EQ(manager->CurrentMissionSet->name, c.mission) << "level " << c.level;
        EXPECT_EQ(manager->IsRepeatingMission, c.repeating);
    }
    EXPECT_EQ(manager->MissionStyleOf(30), MissionStyleType::Normal);
}

TEST_F(Missions, ActivateLevelLoadsTheMapSceneOfTheMission) {
    int loadedScene = -1;
    for (int s : {3, 4, 5})
        engine::SceneManager::RegisterScene(s, "Map" + std::to_string(s),
                                            [&loadedScene, s](engine::Scene&) { loadedScene = s; });
    struct Case {
        MissionLevelTypes map;
        int scene;
    };
    for (Case c : {Case{MissionLevelTypes::City, 3}, Case{MissionLevelTypes::Factory, 4},
                   Case{MissionLevelTypes::Town, 5}}) {
        // Level 1 picks slot 0, so swapping that one entry is enough to change the map.
        manager->AllMissionsSet[0] = Mission("m", c.map, 0);
        store->SetCurrentLevel(1);
        manager->ActivateLevel();
        world.Step();
        // The variable is not reset between cases. As the expected scenes differ, a load that
        // never happened still fails here.
        EXPECT_EQ(loadedScene, c.scene);
    }
}

TEST(LevelTesting, ContractArithmetic) {
    EXPECT_EQ(LevelDataHandler::TestingIndexOf(1, 1), 0);
    EXPECT_EQ(LevelDataHandler::TestingIndexOf(2, 3), 14);
}

}  // namespace
