#include <gtest/gtest.h>

#include <limits>

#include "common/GameDataHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using testing_support::TestWorld;

namespace {

// A store configured as a scene would, started in a fresh world over the current prefs.
GameDataHandler* StartStore(TestWorld& world, int gold = 500, int goldPro = 20, int kits = 3) {
    // The fields are filled in between BeginBuild and EndBuild, so they are in place when the step
    // starts the store and the starting values are used.
    world.BeginBuild(nullptr);
    auto* store = world.Add<GameDataHandler>("Store");
    store->StartingGold = gold;
    store->StartingGoldPro = goldPro;
    store->StartingHealthKit = kits;
    // The second value is the number of items: 3 characters give the keys Characters0 to
    // Characters2.
    store->ShopDatas.shopItemsData = {{"Characters", 3, 0}, {"Pistols", 2, 0}, {"Snipers", 2, 0}};
    world.EndBuild();
    world.Step();
    return store;
}

class ProgressStore : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::UseFreshMemoryStore(); }
};

TEST_F(ProgressStore, FirstLaunchWritesStartingValuesAndUnlocksFirstItems) {
    TestWorld world;
    GameDataHandler* store = StartStore(world);
    EXPECT_EQ(PlayerPrefs::GetInt("IniSystemsValues"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("GoldPro_"), 20);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthKit_"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Characters0", -1), 1);
    // The default of -1 tells a stored 0, meaning locked, from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("Characters1", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Characters2", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Characters_Selected", -1), 0);
    EXPECT_EQ(store->CurrentGold, 500);
    EXPECT_EQ(store->GetCurrentLevel(), 1);
    EXPECT_EQ(GameDataHandler::instance.get(), store);
}

TEST_F(ProgressStore, SecondLaunchKeepsProgress) {
    {
        // The inner scope ends the first world before the second begins, as quitting the game
        // would.
        TestWorld world;
        GameDataHandler* store = StartStore(world);
        store->AddGoldValue(250);
        store->GotoNextLevel();
        store->SetUnlockItemDataOf("Pistols", 1);
        store->SetSelectItemDataOf("Pistols", 1);
    }
    TestWorld world;
    // The 9999s would show up below if a second launch wrote the starting values again. Expected
    // instead is 500 + 250 = 750.
    GameDataHandler* store = StartStore(world, 9999, 9999, 9999);
    EXPECT_EQ(store->CurrentGold, 750);
    EXPECT_EQ(store->CurrentGoldPro, 20);
    EXPECT_EQ(store->GetCurrentLevel(), 2);
    EXPECT_EQ(store->GetItemDataOf("Pistols", 1), 1);
    // Row 1 is Pistols: the saved selection is loaded back into the shop data.
    EXPECT_EQ(store->ShopDatas.shopItemsData[1].selectedItemColor, 1);
}

TEST_F(ProgressStore, CheckAndSubtractAtTheBoundary) {
    TestWorld world;
    GameDataHandler* store = StartStore(world);
    EXPECT_TRUE(store->CheckAndSubGoldValue(500));
    EXPECT_EQ(store->GetGoldValue(), 0);
    store->AddGoldValue(499);
    EXPECT_FALSE(store->CheckAndSubGoldValue(500));
    EXPECT_EQ(store->GetGoldValue(), 499);
    EXPECT_TRUE(store->CheckAndSubHealthKitValue(3));
    EXPECT_FALSE(store->CheckAndSubHealthKitValue(1));
    EXPECT_EQ(PlayerPrefs::GetInt("HealthKit_"), 0);
    // Plain subtraction has no floor; callers check first. What it leaves below zero is kept in
    // the store but plays as none.
    store->SubGoldProValue(25);
    EXPECT_EQ(PlayerPrefs::GetInt("GoldPro_"), -5);
    EXPECT_EQ(store->CurrentGoldPro, 0);
}

// A save pushed to the edge of an int (damaged, edited, or a long career) must not wrap a full
// purse or the last level into a negative one: the sum stops at the edge.
TEST_F(ProgressStore, CountersAtTheEdgeOfAnIntDoNotWrap) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    TestWorld world;
    GameDataHandler* store = StartStore(world);
    // Written to the prefs behind the store's back while CurrentGold is still 500. The expected
    // result holds only if adding starts from the saved value; starting from the field would give
    // 600.
    PlayerPrefs::SetInt("Gold_", kMax - 5);
    store->AddGoldValue(100);
    EXPECT_EQ(store->GetGoldValue(), kMax);
    PlayerPrefs::SetInt("GoldPro_", kMax);
    store->AddGoldProValue(1);
    EXPECT_EQ(store->CurrentGoldPro, kMax);
    PlayerPrefs::SetInt("HealthKit_", kMax - 1);
    store->AddHealthKitValue(3);
    EXPECT_EQ(store->CurrentHealthKit, kMax);

    // A purse far below zero cannot pay by wrapping round to a positive balance.
    PlayerPrefs::SetInt("Gold_", kMin + 10);
    // Unchecked, the balance would go 490 below the minimum and wrap to 2147483158, which looks
    // like plenty of gold.
    EXPECT_FALSE(store->CheckAndSubGoldValue(500));
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), kMin + 10);

    store->SetCurrentLevel(kMax);
    store->GotoNextLevel();
    EXPECT_EQ(store->GetCurrentLevel(), kMax);
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), kMax);
}

TEST_F(ProgressStore, LevelJumpSwitch) {
    struct Case {
        bool mode;
        int jump;
        int expected;
    };
    // With the switch off the jump of 5 is ignored, 1 + 1 = 2. With it on, 1 + 5 = 6, while -1
    // counts as a step of 1 and does not lead back to level 0.
    for (Case c : {Case{false, 5, 2}, Case{true, 1, 2}, Case{true, 5, 6}, Case{true, -1, 2}}) {
        // Without a fresh store each case would start from the level the one before it saved.
        PlayerPrefs::UseFreshMemoryStore();
        TestWorld world;
        GameDataHandler* store = StartStore(world);
        store->TestLevelJumpNextMode = c.mode;
        store->TestLevelJumpNextTo = c.jump;
        store->GotoNextLevel();
        EXPECT_EQ(store->GetCurrentLevel(), c.expected) << "mode " << c.mode << " jump " << c.jump;
    }
}

TEST_F(ProgressStore, LockedLevelPinsTheLevelButStoresTheAdvance) {
    TestWorld world;
    world.BeginBuild(nullptr);
    auto* store = world.Add<GameDataHandler>("Store");
    // The lock has to be set inside the build, which StartStore gives no room for.
    store->TestLevelLockedMode = true;
    store->TestLevelNumber = 7;
    world.EndBuild();
    world.Step();
    EXPECT_EQ(store->GetCurrentLevel(), 7);
    store->GotoNextLevel();
    // The advance counts from the pinned level, 7 + 1 = 8, not from the saved level 1.
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 8);
    EXPECT_EQ(store->GetCurrentLevel(), 7);
}

TEST_F(ProgressStore, SecondStoreDoesNotReplaceTheFirst) {
    TestWorld world;
    GameDataHandler* first = StartStore(world);
    // Added while the first store is alive, so `instance` is already taken when this one starts.
    auto* second = world.Add<GameDataHandler>("Store 2");
    world.Step();
    EXPECT_EQ(GameDataHandler::instance.get(), first);
    EXPECT_NE(second, nullptr);
}

}  // namespace

namespace {

// Values the game can never have written were kept and played: gold -1e6, level -5, a sniper
// selection of -1e6, the first character stored as not owned while equipped.
TEST_F(ProgressStore, StoredValuesThatCannotBePlayAsTheNearestSoundOneAndStayStored) {
    {
        TestWorld world;
        StartStore(world);
    }
    PlayerPrefs::SetInt("Gold_", -1000000);
    PlayerPrefs::SetInt("_Level", -5);
    PlayerPrefs::SetInt("Snipers_Selected", -1000000);
    PlayerPrefs::SetInt("Pistols_Selected", 1);  // pistol 1 was never bought
    PlayerPrefs::SetInt("Characters0", 0);
    PlayerPrefs::SetInt("Characters_Selected", 0);
    TestWorld world;
    GameDataHandler* store = StartStore(world);
    EXPECT_EQ(store->CurrentGold, 0);
    EXPECT_EQ(store->GetCurrentLevel(), 1);
    EXPECT_EQ(store->GetSelectedItemDataOf("Snipers"), 0);
    EXPECT_EQ(store->GetSelectedItemDataOf("Pistols"), 0);
    EXPECT_EQ(store->GetItemDataOf("Characters", 0), 1);
    EXPECT_FALSE(store->CheckAndSubGoldValue(1)) << "no gold to spend";
    // Nothing was written over: the store keeps what it holds until the game changes it.
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), -1000000);
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), -5);
    EXPECT_EQ(PlayerPrefs::GetInt("Snipers_Selected"), -1000000);
    // A win pays onto what the player could see: 0, not -1e6.
    store->AddGoldValue(300);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), 300);
}

}  // namespace
