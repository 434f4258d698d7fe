/*
 * Exercises the static PlayerPrefs front end: which store its calls reach, and when the
 * write-ahead log of a file store is folded into the main file. The current store is shared by the
 * whole process, so the fixture resets it around each test. A test opens a PrefsStore, installs a
 * plain pointer to it while keeping ownership, and installs null before the store goes away. The
 * folding test then drives pause, scene load and shutdown through a TestWorld and watches the
 * log's size on disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsCheckpointSystem.h"
#include "engine/storage/PrefsStore.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using engine::PrefsStore;
using storage_test::TempFolder;
using testing_support::TestWorld;

namespace {

// A log that does not exist counts as 0 bytes, so the tests need not care whether folding empties
// the file or removes it.
uintmax_t WalSize(const TempFolder& dir) {
    std::error_code ec;
    auto n = std::filesystem::file_size(dir / "prefs.db-wal", ec);
    return ec ? 0 : n;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs before and after each test, so keys or an installed store left by a test that stopped
    // early do not reach the next one.
    void SetUp() override { PlayerPrefs::UseFreshMemoryStore(); }
    void TearDown() override { PlayerPrefs::UseFreshMemoryStore(); }
};

TEST_F(PlayerPrefsTest, WorksInMemoryUntilAStoreIsInstalledAndAfterItIsRemoved) {
    PlayerPrefs::SetInt("Gold_", 500);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), 500);
    EXPECT_FALSE(PlayerPrefs::store().persistent());

    TempFolder dir;
    auto opened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(opened.ok()) << opened.error.message();
    PlayerPrefs::Install(opened.store.get());
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold_")) << "the file's store starts empty";
    PlayerPrefs::SetString("_#UEs_Achievement_Kill Enemies 10 Times", "3");
    PlayerPrefs::SetFloat("$$_SensitvitySniper", 0.75f);
    EXPECT_TRUE(opened.store->HasKey("_#UEs_Achievement_Kill Enemies 10 Times"));

    PlayerPrefs::Install(nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), 500) << "back on the memory store";
    EXPECT_EQ(PlayerPrefs::GetFloat("$$_SensitvitySniper", -1.0f), -1.0f);

    PlayerPrefs::UseFreshMemoryStore();
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold_"));
    // Swapping the memory store leaves the file store alone: it is still open, owned by opened,
    // and holds what was set while it was installed.
    EXPECT_EQ(opened.store->GetFloat("$$_SensitvitySniper"), 0.75f);
}

TEST_F(PlayerPrefsTest, TheLogIsFoldedIntoTheFileOnPauseSceneLoadAndQuit) {
    TempFolder dir;
    auto opened = PrefsStore::Open(dir.path());
    ASSERT_TRUE(opened.ok()) << opened.error.message();
    PlayerPrefs::Install(opened.store.get());

    TestWorld world;
    auto* system = world.AddSystem<engine::PrefsCheckpointSystem>();
    engine::SceneManager::RegisterScene(0, "MainMenu", [](engine::Scene&) {});
    auto writeSome = [](int from) {
        for (int i = from; i < from + 300; ++i)
            PlayerPrefs::SetInt("key " + std::to_string(i), i);
    };

    writeSome(0);
    // Makes sure there is a log to fold; otherwise the zero size expected after the pause would
    // prove nothing.
    ASSERT_GT(WalSize(dir), 100000u);
    world.SetApplicationPause(false);  // already running: no event, nothing folded
    EXPECT_GT(WalSize(dir), 0u);
    world.SetApplicationPause(true);
    EXPECT_EQ(WalSize(dir), 0u) << "pause";
    world.SetApplicationPause(false);
    EXPECT_EQ(system->checkpoints(), 1) << "resume folds nothing";

    writeSome(300);
    ASSERT_GT(WalSize(dir), 0u);
    // A load hands the fold to the store's thread and goes on without waiting for it.
    const uint64_t before = opened.store->backgroundCheckpoints();
    // The background count was read before the load, so a rise can be put down to it. The loop
    // below polls for up to 500 * 10 ms, about five seconds, and stops as soon as the count moves.
    engine::SceneManager::LoadScene(0);
    world.Step();
    for (int i = 0; i < 500 && opened.store->backgroundCheckpoints() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(opened.store->backgroundCheckpoints(), before) << "scene load";

    writeSome(600);
    ASSERT_GT(WalSize(dir), 0u);
    world.Shutdown();
    EXPECT_EQ(WalSize(dir), 0u) << "quit";
    // Pause, scene load and quit make three. Neither SetApplicationPause(false) call adds to the
    // count.
    EXPECT_EQ(system->checkpoints(), 3);
    // The last batch wrote keys 600 to 899, so this reads the final value set before the quit.
    EXPECT_EQ(PlayerPrefs::GetInt("key 899"), 899);
    PlayerPrefs::Install(nullptr);
}

}  // namespace
