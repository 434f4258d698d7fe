/*
 * Runs start-up from the splash scene and checks which scene it opens and what it leaves in
 * storage. The outcome depends on the saved level, the ads facade's direct-play flag, remote
 * configuration and the notification permission, so a test puts these in place before the splash
 * scene plays. The first fixture works without SDKs; the second installs simulated ones and can
 * launch repeatedly over the same saved data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/LoadingScreen.h"
#include "engine/automation/UiAutomation.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/SimulationProfile.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimSdks.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using engine::SceneManager;
using NorvaneMediation::CustomAdsScript;
using testing_support::TestWorld;

namespace {

// Start-up waits about 7 s of game time for the services; 20 s leaves room.
constexpr int kStartupFrames = 60 * 20;

// Every test gets an empty preference store, loaded content and a new world with the scenes
// registered in it. If the content fails to load, the fatal assertion ends SetUp and the test body
// is not run.
struct Startup : ::testing::Test {
    void SetUp() override {
        PlayerPrefs::UseFreshMemoryStore();
        engine::content::ContentErrors errors;
        ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
        world = std::make_unique<TestWorld>();
        scenes::RegisterScenes();
    }
    // A returning player at this level.
    static void SavedLevel(int level) {
        // Marks the store as already set up, so start-up keeps the level written below and does
        // not put the first-launch values in its place.
        PlayerPrefs::SetInt("IniSystemsValues", 1);
        PlayerPrefs::SetInt("_Level", level);
    }
    void WithFacade(bool directInGame) {
        auto* facade = world->Add<CustomAdsScript>("Facade");
        facade->DIRECT_IN_GAME = directInGame;
    }
    // Plays the splash scene and reports where start-up went.
    std::string RunSplash() {
        SceneManager::LoadScene(ToInt(SceneNames::Splash));
        world->Step();
        // Without this check, a splash scene that never loaded would satisfy the wait below at
        // once and look like a finished start-up.
        if (SceneManager::GetSceneByName("Splash") == nullptr)
            return "the splash scene did not load";
        int frames = world->StepUntil(
            [] { return SceneManager::GetSceneByName("Splash") == nullptr; }, kStartupFrames);
        // A negative count means that the frame limit was reached with the splash scene still
        // open.
        if (frames < 0) return "stayed on the splash scene";
        return SceneManager::GetSceneAt(0)->name();
    }
    std::unique_ptr<TestWorld> world;
};

TEST_F(Startup, DirectPlayForLevelsBelowFive) {
    struct Case {
        int level;
        bool direct;
        const char* expected;
    };
    // Direct play needs both the flag and a level below 5: level 4 goes to the map, level 5 goes
    // to the menu, and level 1 without the flag goes to the menu too.
    for (Case c :
         {Case{4, true, "MapCity"}, Case{5, true, "MainMenu"}, Case{1, false, "MainMenu"}}) {
        // The old world is destroyed first; assigning the new one directly would construct it
        // while the old one was still alive.
        world.reset();
        PlayerPrefs::UseFreshMemoryStore();
        world = std::make_unique<TestWorld>();
        scenes::RegisterScenes();
        SavedLevel(c.level);
        WithFacade(c.direct);
        EXPECT_EQ(RunSplash(), c.expected) << "level " << c.level;
    }
}

TEST_F(Startup, WithoutAFacadeTheMainMenuOpensAndTheOverlayGoesDown) {
    SavedLevel(2);
    EXPECT_EQ(RunSplash(), "MainMenu");
    // The overlay is checked one frame after the scene change, which gives it time to go down.
    world->Step();
    ASSERT_NE(LoadingScreen::instance, nullptr);
    EXPECT_FALSE(LoadingScreen::instance->isShowing());
    EXPECT_EQ(GameDataHandler::instance->GetCurrentLevel(), 2);
}

TEST_F(Startup, LockedTestLevelDecidesDirectPlay) {
    // Level 9 alone would lead to the menu, so reaching the map shows that the locked level 3 was
    // the one compared with 5.
    SavedLevel(9);
    WithFacade(true);
    // The store comes from the splash scene; pin its test level as a developer would.
    SceneManager::LoadScene(ToInt(SceneNames::Splash));
    // The step carries out the scene load, and only then does the data handler exist to be
    // changed.
    world->Step();
    ASSERT_NE(GameDataHandler::instance, nullptr);
    GameDataHandler::instance->TestLevelLockedMode = true;
    GameDataHandler::instance->TestLevelNumber = 3;
    world->StepUntil([] { return SceneManager::GetSceneByName("MapCity") != nullptr; },
                     kStartupFrames);
    EXPECT_NE(SceneManager::GetSceneByName("MapCity"), nullptr);
}

TEST_F(Startup, ALockedTestLevelLeftAtMinusOneDoesNotHoldStartUp) {
    SavedLevel(2);
    SceneManager::LoadScene(ToInt(SceneNames::Splash));
    world->Step();
    ASSERT_NE(GameDataHandler::instance, nullptr);
    // Before the store has started: it then takes -1 as its level and never counts as loaded.
    GameDataHandler::instance->TestLevelLockedMode = true;
    // Only leaving the splash scene within the limit counts here; the test level number is left
    // unset on purpose.
    EXPECT_GE(world->StepUntil([] { return SceneManager::GetSceneByName("Splash") == nullptr; },
                               kStartupFrames),
              0)
        << "stayed on the splash scene";
    EXPECT_NE(SceneManager::GetSceneByName("MainMenu"), nullptr);
}

// Launches on the simulated SDKs of a profile, with scheduled notifications kept in a folder
// and a device clock the test sets.
struct StartupOnSdks : Startup {
    // Acts as the next launch on the same device: world and SDKs are new, while preferences and
    // the data folder carry over. The services are uninstalled before the world and the SDK
    // objects go, so nothing global points at destroyed ones, and the new ones are installed
    // before any scene loads.
    void Relaunch(const nlohmann::json& profileJson) {
        sdk::Sdks::Uninstall();
        world.reset();
        sdks.reset();
        engine::content::ContentErrors errors;
        auto profile = engine::SimulationProfile::Parse(profileJson, "test.json", errors);
        ASSERT_TRUE(profile) << errors.ToString();
        world = std::make_unique<TestWorld>();
        scenes::RegisterScenes();
        // The device clock is the launch time plus the time played since, so it moves on as frames
        // are stepped. The lambda reads deviceClock at each call through the fixture.
        sdks = std::make_unique<sdk::sim::SimSdks>(*profile, nullptr, data.path(), [this] {
            return deviceClock + engine::Time::unscaledTimeAsDouble;
        });
        sdk::Sdks::Install(sdks->services());
    }
    void TearDown() override {
        sdk::Sdks::Uninstall();
        world.reset();
        sdks.reset();
    }
    // Declared before sdks and therefore destroyed after it, so the folder outlives the SDK
    // objects that were given its path.
    testing_support::TempFolder data{"sniper-startup"};
    double deviceClock = 1.8e9;
    std::unique_ptr<sdk::sim::SimSdks> sdks;
};

TEST_F(StartupOnSdks, RemoteDirectPlayTakesAnEarlyLevelStraightIntoItsMission) {
    SavedLevel(4);
    // No facade is added here, so the flag checked below comes from the remote value and not from
    // the test.
    Relaunch({{"remoteConfig", {{"values", {{"DirectInGame", true}}}}}});
    EXPECT_EQ(RunSplash(), "MapCity");
    ASSERT_NE(CustomAdsScript::Instance, nullptr);
    EXPECT_TRUE(CustomAdsScript::Instance->DIRECT_IN_GAME);
}

TEST_F(StartupOnSdks, ThreeLaunchesLeaveOneReminderADayAfterTheLast) {
    for (int launch = 0; launch < 3; ++launch) {
        deviceClock = 1.8e9 + launch * 3600.0;  // an hour apart
        Relaunch(nlohmann::json::object());
        EXPECT_EQ(RunSplash(), "MainMenu");
    }
    const double lastLaunch = deviceClock;
    // Launches once more without playing the splash scene, so the list read next is what the
    // folder kept from the third launch and nothing new has been scheduled.
    Relaunch(nlohmann::json::object());
    const std::vector<sdk::ScheduledNotification> scheduled = sdks->notifications.Scheduled();
    // Each launch replaces the reminder of the one before. The launches start at 0, 3600 and 7200
    // s, and only the reminder counted from 7200 s remains.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].Id, 10001);
    // Sent when the permission answer came, half a second into the launch.
    EXPECT_NEAR(scheduled[0].notification.FireTime, lastLaunch + 24 * 3600.0, 1.0);
    EXPECT_FALSE(scheduled[0].notification.Title.empty());
}

TEST_F(StartupOnSdks, ARefusedPermissionSchedulesNoReminder) {
    // A refusal must not hold up start-up: the menu still opens, with neither a reminder nor a
    // notification channel created.
    Relaunch({{"notifications", {{"permission", "denied"}}}});
    EXPECT_EQ(RunSplash(), "MainMenu");
    EXPECT_TRUE(sdks->notifications.Scheduled().empty());
    EXPECT_TRUE(sdks->notifications.channels().empty());
}

// No level is saved first, so the empty store makes this a first launch, and the amounts are
// compared with the loaded content so that they can be retuned freely.
TEST_F(Startup, FirstLaunchStoresTheAuthoredStartingValues) {
    EXPECT_EQ(RunSplash(), "MainMenu");
    const ItemCatalogue& items = GameContent::Current()->items;
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), items.startingGold);
    EXPECT_EQ(PlayerPrefs::GetInt("HealthKit_"), items.startingHealthKit);
    EXPECT_EQ(PlayerPrefs::GetInt("Snipers0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 1);
}

TEST_F(Startup, ATapOnTheMenusFirstFrameReachesItsButton) {
    EXPECT_EQ(RunSplash(), "MainMenu");
    // The menu has just been built; its Play button is wired when its screen starts.
    ASSERT_TRUE(
        engine::UiAutomation::Get()->Click("MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"));
    // Gives the tap a frame to take effect before the button is tested again.
    world->Step();
    EXPECT_FALSE(
        engine::UiAutomation::Get()->CanClick("MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"))
        << "Play hides the menu";
}

}  // namespace
