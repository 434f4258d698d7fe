#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "engine/automation/UiAutomation.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/HeadlessBot.h"
#include "game/core/GameManager.h"
#include "meta/HeaderManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SimulatedAds.h"

using engine::PlayerPrefs;
using engine::SceneManager;
using testing_support::SimulatedAds;
using testing_support::TestWorld;

namespace {

constexpr const char* kMenu = "MainMenuCanvas/MainMenu/";
constexpr const char* kClaim = "MissionCanvas/MissionUi/WinScreen/BtnWinClaimNext_Normal";

// The game's content with the fixture map in the city's place; its first mission is the whole
// campaign.
void InstallFixtureContent() {
    engine::content::ContentErrors errors;
    ASSERT_TRUE(GameContent::Load(errors)) << errors.ToString();
    // The changes are made on a copy, and the current content stays as loaded until Install takes
    // the finished one.
    auto content = std::make_unique<GameContent>(*GameContent::Current());
    const std::string file = std::string(SNIPER_TEST_FIXTURES) + "/maps/fixture.json";
    auto json = engine::content::ReadJsonFile(file, errors, "fixture.json");
    ASSERT_TRUE(json) << errors.ToString();
    // Reading reports its problems through `errors`, so the check after it must come before the
    // map is used.
    content->maps[0] = mapfile::ReadMap(engine::content::JsonReader(*json, errors, "fixture.json"));
    ASSERT_TRUE(errors.ok()) << errors.ToString();
    auto mission = std::make_shared<MissionDataScriptable>();
    mission->name = "Fixture";
    mission->LevelData.LevelIs = MissionLevelTypes::City;
    mission->LevelData.LevelMissionNumberIs = 0;
    mission->LevelData.MissionIs = MissionStyleType::Normal;
    mission->LevelData.InGame_EnemySmallImage = "icon_enemy";
    mission->LevelData.InGame_BossSmallImage = "icon_boss";
    // Both lists share the one mission, so there is still one to offer once the campaign's single
    // mission is won.
    content->missions.campaign = {mission};
    content->missions.repeating = {mission};
    GameContent::Install(std::move(content));
}

// One launch of the game: the facade the services start-up leaves behind, then the splash,
// which starts the services over the simulated networks; every video is watched.
struct Launch {
    Launch() {
        world = std::make_unique<TestWorld>(engine::WorldConfig{.seed = 21});
        ads = std::make_unique<SimulatedAds>(*world, SimulatedAds::Rewarded::Watched);
        scenes::RegisterScenes();
        world->BeginBuild(nullptr);
        world->Add<NorvaneMediation::CustomAdsScript>("Facade");
        world->EndBuild();
        SceneManager::LoadScene(ToInt(SceneNames::Splash));
    }
    // Until Play can be pressed, and one frame on: the menu's screens start then, before the
    // first frame a player sees is drawn.
    bool StepUntilMenu(int maxFrames = 2000) {
        const bool reached = world->StepUntil(
                                 [] {
                                     return engine::UiAutomation::Get()
                                         ->CanClick(std::string(kMenu) + "MissionScreen/BtnPlay")
                                         .ok;
                                 },
                                 maxFrames) >= 0;
        world->Step();
        return reached;
    }
    std::string Text(const std::string& below) const {
        return engine::UiAutomation::Get()->TextOf(kMenu + below);
    }
    ~Launch() {
        world->Shutdown();
        world.reset();
        ads.reset();
    }
    std::unique_ptr<TestWorld> world;
    std::unique_ptr<SimulatedAds> ads;
};

TEST(WholeRun, PlayWinClaimWithAVideoAndTheMenuShowsTheNewGoldAfterARelaunchToo) {
    PlayerPrefs::UseFreshMemoryStore();
    InstallFixtureContent();
    std::vector<std::string> story;
    int goldAtWin = -1, earning = -1, claimed = -1;
    {
        Launch game;
        ASSERT_TRUE(game.StepUntilMenu()) << "the splash leads to the menu";
        EXPECT_EQ(game.Text("MissionScreen/MissionNumber"), "MISSION : 01");
        EXPECT_EQ(game.Text("Header/HeaderBase/HeaderCashText"),
                  HeaderManager::ConvertWithPrefix(
                      static_cast<float>(GameDataHandler::instance->GetGoldValue())));

        // The bot plays the mission through the real interface; the claim is ours.
        frontend::HeadlessBot bot([&story](const std::string& line) { story.push_back(line); });
        engine::UiAutomation* ui = engine::UiAutomation::Get();
        int frames = 0;
        for (; frames < 60 * 60 * 5 && claimed < 0; ++frames) {
            game.world->Step();
            GameManager* gm = GameManager::instance.get();
            if (gm && gm->gameplayState == GameplayState::Won && ui->CanClick(kClaim)) {
                goldAtWin = GameDataHandler::instance->GetGoldValue();
                earning = gm->TotalEarning;
                ASSERT_TRUE(ui->Click(kClaim));
                // The video completes; its reward arrives 0.5 s after it was earned.
                game.ads->AfterVideo();
                claimed = GameManager::instance ? GameManager::instance->TotalEarning : -1;
                break;
            }
            bot.Act();
        }
        ASSERT_GT(claimed, 0) << ::testing::PrintToString(story);
        EXPECT_EQ(game.ads->RewardedShown(), std::vector<std::string>{"Win Claim Reward"});
        ASSERT_GT(earning, 0);
        EXPECT_EQ(claimed % earning, 0) << "the claim multiplies the earnings";
        const int k = claimed / earning;
        EXPECT_GE(k, 2) << "a claim pays at least twice";
        EXPECT_EQ(GameDataHandler::instance->GetGoldValue(), goldAtWin + claimed);

        // Back to the menu on its own, with the new gold in the header and the next mission.
        ASSERT_TRUE(game.StepUntilMenu(60 * 20)) << "the claim leads back to the menu";
        game.world->StepFrames(5);
        EXPECT_EQ(game.Text("Header/HeaderBase/HeaderCashText"),
                  HeaderManager::ConvertWithPrefix(static_cast<float>(goldAtWin + claimed)));
        EXPECT_EQ(game.Text("MissionScreen/MissionNumber"), "MISSION : 02");
        EXPECT_EQ(game.Text("MissionScreen/MissionMap/Point1/Active/LevelNumberText"), "002");
    }
    // A second launch on the same saved progress.
    Launch again;
    ASSERT_TRUE(again.StepUntilMenu());
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), goldAtWin + claimed);
    EXPECT_EQ(again.Text("Header/HeaderBase/HeaderCashText"),
              HeaderManager::ConvertWithPrefix(static_cast<float>(goldAtWin + claimed)));
    EXPECT_EQ(again.Text("MissionScreen/MissionNumber"), "MISSION : 02");
}

}  // namespace
