#include "common/GameDataHandler.h"
#include "common/LoadingScreen.h"
#include "common/MissionDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/GameStarter.h"
#include "scenes/EngagementScenes.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"
#include "services/CustomAdsScript.h"
#include "services/ServicesContent.h"
#include "services/ServicesRoot.h"

namespace scenes {

void BuildSplash(engine::Scene&) {
    const GameContent* content = GameContent::Current();
    using engine::GameObject;

    // The splash picture itself; it goes with the scene.
    SceneLayout splash = SceneLayout::Load("ui/splash.json");

    auto* store = GameObject::Create("GameDataHandler")->AddComponent<GameDataHandler>();
    auto* missions = GameObject::Create("MissionDataManager")->AddComponent<MissionDataManager>();
    if (content != nullptr) {
        const ItemCatalogue& items = content->items;
        store->StartingGold = items.startingGold;
        store->StartingGoldPro = items.startingGoldPro;
        store->StartingHealthKit = items.startingHealthKit;
        for (const auto& category : items.categories)
            store->ShopDatas.shopItemsData.push_back(
                ShopItemsData{category.name, static_cast<int>(category.items.size()), 0});
        missions->AllMissionsSet = content->missions.campaign;
        missions->AllRepatingMissionsSet = content->missions.repeating;
    } else {
        SceneWiring::Fail("content", "$", "no game content loaded; the store would start empty");
    }

    SceneLayout overlay = SceneLayout::Load("ui/loading.json");
    if (GameObject* root = overlay.root()) {
        // The overlay's canvas is its own root so that it survives scene loads with the manager.
        GameObject* canvasRoot = root->transform()->root()->gameObject();
        auto* loading = canvasRoot->AddComponent<LoadingScreen>();
        loading->LoadScreenObject = overlay.FindGameObject("LoadScreenObject");
    }

    // The facade and the services root come first and persist: the starter reaches them
    // through their instances, and so does every later scene.
    if (!NorvaneMediation::CustomAdsScript::Instance) {
        auto* facade = GameObject::Create("CustomAdsScript")
                           ->AddComponent<NorvaneMediation::CustomAdsScript>();
        engine::content::ContentErrors errors;
        // A broken file fails the load like any other content, and `sniper content check`
        // reports it by building this scene.
        if (!NorvaneMediation::LoadServicesContent(*facade, errors)) SceneWiring::Fail(errors);
    }
    NorvaneMediation::CreateServicesRoot();

    auto* starter = GameObject::Create("GameStarter")->AddComponent<GameStarter>();
    starter->AllNotifications = {
        {"Your targets are waiting", "A new contract is ready. Take the shot."},
        {"The city needs you", "Fresh intel on a high-value target has come in."},
        {"Daily reward ready", "Come back and claim today's reward."},
    };
    GameObject* achievements = nullptr;
    GameObject* dailyRewards = nullptr;
    BuildEngagementGroups(achievements, dailyRewards);
    starter->UserEngagementAchievements = achievements;
    starter->UserEngagementDailyRewards = dailyRewards;
}

}  // namespace scenes
