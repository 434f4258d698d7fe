/*
 * Checks when a mission contains a chest and what happens to the key that a shot chest gives. The
 * key count and the level of the last key live in the saved preferences, so the tests write them
 * before the harness is built and read them back afterwards. One test ends a first mission and
 * starts a second on the same store to stand for a restart.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/player/ChestScript.h"
#include "meta/ChestAndKeyManager.h"
#include "tests/support/game/MissionHarness.h"

using engine::PlayerPrefs;
using testing_support::MissionHarness;

namespace {

// Fixture mission 2 has a chest place; the others have none.
constexpr int kMissionWithChest = 2;

struct Case {
    const char* what;
    int level;
    int keys;
    int lastKeyLevel;  // 0: never
    bool featureOn;
    bool chest;
};

// Fills a fresh store first and then builds the mission with keepStore set, so that the harness
// starts from these keys instead of clearing them.
MissionHarness Play(const Case& c) {
    PlayerPrefs::UseFreshMemoryStore();
    PlayerPrefs::SetInt(ChestAndKeyManager::KeyNumber, c.keys);
    PlayerPrefs::SetInt(ChestAndKeyManager::LevelNumber, c.lastKeyLevel);
    MissionHarness::Options o;
    o.mission = kMissionWithChest;
    o.level = c.level;
    o.keepStore = true;
    o.chestAndKey = true;
    o.chestAndKeyOn = c.featureOn;
    return MissionHarness(o);
}

TEST(ChestsInMissions, AppearByLevelKeysHeldAndTheLevelOfTheLastKey) {
    // Two separate rules show here. A new chest needs three levels since the last key, so 7 blocks
    // 9 and allows 10, and no chest comes before level 4, although level 3 is already three past
    // 0.
    const Case cases[] = {
        {"level 3 never", 3, 0, 0, true, false},
        {"level 4, no key ever", 4, 0, 0, true, true},
        {"level 4, two keys", 4, 2, 0, true, true},
        {"three keys held", 4, 3, 0, true, false},
        {"key from level 7, level 9", 9, 0, 7, true, false},
        {"key from level 7, level 10", 10, 0, 7, true, true},
        {"feature switched off", 4, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        MissionHarness m = Play(c);
        ASSERT_TRUE(m.StartPlay()) << c.what;
        EXPECT_EQ(engine::GameObject::Find("Chest(Clone)") != nullptr, c.chest) << c.what;
    }
}

TEST(ChestsInMissions, AMissionWithoutAChestPlaceHasNoneEvenWhenAllowed) {
    PlayerPrefs::UseFreshMemoryStore();
    MissionHarness::Options o;
    o.mission = 0;
    // Level 4 without keys is a state that allows a chest in the table above, so only the missing
    // place can keep it away.
    o.level = 4;
    o.chestAndKey = true;
    MissionHarness m(o);
    ASSERT_TRUE(m.StartPlay());
    EXPECT_EQ(engine::GameObject::Find("Chest(Clone)"), nullptr);
}

// The key is collected while the kill camera has time nearly stopped: it still lands.
TEST(ChestsInMissions, AShotChestGivesAKeyThatFliesToTheBarInRealTimeAndIsStored) {
    MissionHarness m = Play({"", 7, 1, 0, true, true});
    ASSERT_TRUE(m.StartPlay());
    engine::GameObject* chestObject = engine::GameObject::Find("Chest(Clone)");
    ASSERT_NE(chestObject, nullptr);
    ChestAndKeyManager* keys = ChestAndKeyManager::instance.get();
    ASSERT_NE(keys, nullptr);

    engine::Time::timeScale = 0.0001f;
    chestObject->GetComponent<ChestScript>()->ShootChest();
    // The key is stored at once, before its flight ends, so leaving the mission on the way would
    // not lose it. The bar catches up only on landing.
    EXPECT_EQ(PlayerPrefs::GetInt(ChestAndKeyManager::KeyNumber, 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(ChestAndKeyManager::LevelNumber, 0), 7);
    EXPECT_TRUE(keys->NewKeyShow->gameObject()->activeSelf()) << "the key is on its way";
    EXPECT_TRUE(keys->KeysInGamePlay[0]->activeSelf()) << "the key held before";
    // Slots count from 0, so the second key belongs in slot 1 and stays hidden until it lands.
    EXPECT_FALSE(keys->KeysInGamePlay[1]->activeSelf());

    // At this time scale 1.1 real seconds are only 0.00011 of game time, so a flight running on
    // scaled time would hardly have begun.
    m.world().StepSeconds(1.1);
    // The time scale is static and would stay slowed for whatever runs next.
    engine::Time::timeScale = 1.0f;
    EXPECT_FALSE(keys->NewKeyShow->gameObject()->activeSelf());
    EXPECT_TRUE(keys->KeysInGamePlay[1]->activeSelf()) << "landed in its slot";
    EXPECT_TRUE(keys->KeysBasesInGamePlay[1]->enabled());
    EXPECT_TRUE(keys->KeyInGameShowBase->activeSelf());
}

TEST(ChestsInMissions, KeysAndTheLevelOfTheLastKeySurviveARestart) {
    {
        MissionHarness m = Play({"", 7, 0, 0, true, true});
        ASSERT_TRUE(m.StartPlay());
        // The inner block destroys the first mission right after this, so the second can know of
        // the key only through the store.
        ChestAndKeyManager::instance->AddNewKey(engine::Vector3::zero, nullptr, 7);
    }
    MissionHarness::Options o;
    o.mission = kMissionWithChest;
    o.level = 9;
    o.keepStore = true;
    o.chestAndKey = true;
    MissionHarness later(o);
    ChestAndKeyManager* keys = ChestAndKeyManager::instance.get();
    ASSERT_NE(keys, nullptr);
    // Gives the manager time to start and read the store before its fields are checked.
    later.world().StepFrames(2);
    EXPECT_EQ(keys->CurrnetNumberOfKeys, 1);
    EXPECT_EQ(keys->CurrentNumberOfLevel, 7);
    EXPECT_FALSE(keys->CanSpawnTarget(9));
    EXPECT_TRUE(keys->CanSpawnTarget(10));
}

}  // namespace
