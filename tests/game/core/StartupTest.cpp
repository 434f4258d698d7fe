#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/LoadingScreen.h"
#include "engine/automation/UiAutomation.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TestWorld.h"

using engine::PlayerPrefs;
using engine::SceneManager;
using NorvaneMediation::CustomAdsScript;
using testing_support::TestWorld;

namespace {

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
        if (SceneManager::GetSceneByName("Splash") == nullptr)
            return "the splash scene did not load";
        int frames =
            world->StepUntil([] { return SceneManager::GetSceneByName("Splash") == nullptr; }, 600);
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
    for (Case c :
         {Case{4, true, "MapCity"}, Case{5, true, "MainMenu"}, Case{1, false, "MainMenu"}}) {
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
    world->Step();
    ASSERT_NE(LoadingScreen::instance, nullptr);
    EXPECT_FALSE(LoadingScreen::instance->isShowing());
    EXPECT_EQ(GameDataHandler::instance->GetCurrentLevel(), 2);
}

TEST_F(Startup, LockedTestLevelDecidesDirectPlay) {
    SavedLevel(9);
    WithFacade(true);
    // The store comes from the splash scene; pin its test level as a developer would.
    SceneManager::LoadScene(ToInt(SceneNames::Splash));
    world->Step();
    ASSERT_NE(GameDataHandler::instance, nullptr);
    GameDataHandler::instance->TestLevelLockedMode = true;
    GameDataHandler::instance->TestLevelNumber = 3;
    world->StepUntil([] { return SceneManager::GetSceneByName("MapCity") != nullptr; }, 600);
    EXPECT_NE(SceneManager::GetSceneByName("MapCity"), nullptr);
}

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
    world->Step();
    EXPECT_FALSE(
        engine::UiAutomation::Get()->CanClick("MainMenuCanvas/MainMenu/MissionScreen/BtnPlay"))
        << "Play hides the menu";
}

}  // namespace
