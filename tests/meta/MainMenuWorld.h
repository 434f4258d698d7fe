#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/MissionDataManager.h"
#include "engine/automation/UiAutomation.h"
#include "engine/content/ContentError.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SimulatedAds.h"

namespace menu_test {

inline std::shared_ptr<MissionDataScriptable> Mission(MissionStyleType style) {
    auto m = std::make_shared<MissionDataScriptable>();
    m->name = "Mission";
    m->LevelData.MissionIs = style;
    return m;
}

// The main menu scene as the game builds it, over the managers the splash scene leaves behind:
// the store at a chosen level, the mission list, and (when asked) the facade with the simulated
// ad networks behind the real services.
struct MainMenuWorld {
    using Rewarded = testing_support::SimulatedAds::Rewarded;
    struct Options {
        int level = 1;  // 0: keep the stored level
        bool facade = true;
        int playBtnMod = 0;
        bool cashShopRewarded = false;
        // Empty: the game's campaign and repeating missions.
        std::vector<MissionAsset> campaign;
        std::vector<MissionAsset> repeating;
        bool keepStore = false;    // a later launch on the same saved progress
        bool chestAndKey = false;  // the persistent chest-and-key feature, as the splash makes it
        Rewarded rewarded = Rewarded::Watched;  // what the player does with every video
    };

    // Options field by field (designated initialisers would have to name every field).
    static Options With(int level, bool facade = true, int playBtnMod = 0,
                        bool cashShopRewarded = false, bool keepStore = false) {
        Options o;
        o.level = level;
        o.facade = facade;
        o.playBtnMod = playBtnMod;
        o.cashShopRewarded = cashShopRewarded;
        o.keepStore = keepStore;
        return o;
    }

    explicit MainMenuWorld(Options o) {
        engine::Application::Reset_();
        if (!o.keepStore) engine::PlayerPrefs::UseFreshMemoryStore();
        if (GameContent::Current() == nullptr) {
            engine::content::ContentErrors errors;
            GameContent::Load(errors);
        }
        world = std::make_unique<testing_support::TestWorld>(engine::WorldConfig{.seed = 9});
        if (o.facade) ads = std::make_unique<testing_support::SimulatedAds>(*world, o.rewarded);
        scenes::RegisterScenes();
        world->BeginBuild(nullptr);
        store = world->Add<GameDataHandler>("GameDataHandler");
        store->StartingGold = 500;
        store->StartingGoldPro = 20;
        store->StartingHealthKit = 3;
        auto* missions = world->Add<MissionDataManager>("MissionDataManager");
        missions->AllMissionsSet =
            o.campaign.empty() ? GameContent::Current()->missions.campaign : o.campaign;
        missions->AllRepatingMissionsSet =
            o.repeating.empty() ? GameContent::Current()->missions.repeating : o.repeating;
        NorvaneMediation::CustomAdsScript* facade = nullptr;
        if (o.facade) {
            facade = world->Add<NorvaneMediation::CustomAdsScript>("Facade");
            facade->PLAY_BTN_MOD = o.playBtnMod;
            facade->CASH_SHOP_TYPE_REWARDED = o.cashShopRewarded;
        }
        if (o.chestAndKey) scenes::BuildChestAndKeyFeature();
        world->EndBuild();
        world->Step();
        if (o.level != 0) store->SetCurrentLevel(o.level);
        if (ads) ads->Start(*facade);
        engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
        world->StepFrames(2);
    }
    MainMenuWorld() : MainMenuWorld(Options{}) {}
    ~MainMenuWorld() {
        world->Shutdown();
        world.reset();
        ads.reset();
        engine::Application::Reset_();
    }

    static std::string Path(const std::string& below) { return "MainMenuCanvas/MainMenu/" + below; }
    engine::UiAutomation* ui() const { return engine::UiAutomation::Get(); }
    std::string Text(const std::string& below) const { return ui()->TextOf(Path(below)); }
    bool Shown(const std::string& below) const {
        engine::GameObject* go = ui()->FindWidget(Path(below));
        return go != nullptr && go->activeInHierarchy();
    }
    // A finger's tap, then a few frames for it to land and its effects to show.
    engine::UiAutomation::Result Tap(const std::string& below) {
        engine::UiAutomation::Result r = ui()->Click(Path(below));
        world->StepFrames(3);
        return r;
    }

    std::unique_ptr<testing_support::TestWorld> world;
    GameDataHandler* store = nullptr;
    std::unique_ptr<testing_support::SimulatedAds> ads;  // null without the facade
};

}  // namespace menu_test
