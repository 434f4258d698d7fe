/*
 * Assembles the splash scene's objects in code. BuildSplash creates the store and mission managers
 * and fills them from the loaded game content, lays out the loading overlay, brings up the ads
 * facade and services root, adds the rate-us dialog, audio and vibration, and makes the game
 * starter last. Components are wired by looking objects up by path in JSON layouts and assigning
 * them to public fields. Missing clips, a missing mixer, absent game content and broken services
 * content are reported through SceneWiring::Fail. The scene can be built more than once in a run,
 * so objects that persist are either guarded by their Instance or left to remove their own
 * duplicate.
 */
#include <string>

#include "common/GameDataHandler.h"
#include "common/LoadingScreen.h"
#include "common/MissionDataManager.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameStarter.h"
#include "scenes/EngagementScenes.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"
#include "scenes/prefabs/Prefabs.h"
#include "services/CustomAdsScript.h"
#include "services/RateUsAPIScript.h"
#include "services/RateUsDialogueScript.h"
#include "services/ServicesContent.h"
#include "services/ServicesRoot.h"
#include "settings/Audio_Manager.h"
#include "settings/VibrationManager.h"

namespace scenes {

namespace {

// The rate-us dialog lives as long as the application, like the facade it is offered beside.
void BuildRateUs() {
    using namespace NorvaneMediation::RateUSAPI;
    // Without this test a second splash in the same run would build another dialog beside the one
    // that is still alive.
    if (RateUsDialogueScript::Instance) return;
    SceneLayout ui = SceneLayout::Load("ui/rate_us.json");
    engine::GameObject* root = ui.root();
    // A layout without a root leaves the game with no rate-us dialog; nothing is reported from
    // here.
    if (root == nullptr) return;
    // Climbs to the topmost object of the layout, so both scripts sit on the object that carries
    // the whole hierarchy.
    engine::GameObject* canvasRoot = root->transform()->root()->gameObject();
    auto* api = canvasRoot->AddComponent<RateUsAPIScript>();
    auto* dialog = canvasRoot->AddComponent<RateUsDialogueScript>();
    dialog->rateUsAPIScript = api;
    dialog->CanvasMain = ui.FindGameObject("CanvasMain");
    dialog->RateUsDialogue = ui.FindGameObject("CanvasMain/RateUsDialogue");
    dialog->ThankYouPanel = ui.FindGameObject("CanvasMain/ThankYouPanel");
    dialog->StarLimitToLaunch = 3;
    // The listeners below capture this handle rather than the raw pointer and test it on each
    // call, so a callback that finds no dialog does nothing.
    engine::Ref<RateUsDialogueScript> handle = dialog;
    // Star objects are numbered from 0 in the layout, and the same number goes to StarButton. For
    // i = 2 the button is CanvasMain/RateUsDialogue/Stars/Star2, its fill is that path plus /Fill,
    // and a click calls StarButton(2).
    for (int i = 0; i < 5; ++i) {
        const std::string star = "CanvasMain/RateUsDialogue/Stars/Star" + std::to_string(i);
        // Appended without a null test, so entry i of the list stays the fill of star i even when
        // a lookup finds nothing.
        dialog->StarsFillAmountImage.emplace_back(ui.Find<engine::Image>(star + "/Fill"));
        if (auto* b = ui.Find<engine::Button>(star))
            b->onClick.AddListener(dialog, [handle, i] {
                if (RateUsDialogueScript* d = handle.get()) d->StarButton(i);
            });
    }
    if (auto* b = ui.Find<engine::Button>("CanvasMain/RateUsDialogue/RateNoThanksBtn"))
        b->onClick.AddListener(dialog, [handle] {
            if (RateUsDialogueScript* d = handle.get()) d->NoThanksBtn();
        });
    // A high rating keeps the dialog up through the review; it closes once that has ended.
    api->OnUserRated.emplace_back([handle] {
        if (RateUsDialogueScript* d = handle.get())
            if (d->CanvasMain) d->CanvasMain->SetActive(false);
    });
}

// Finds a clip by name and reports a missing one against the clip table, so a misspelt name fails
// the scene's load instead of surfacing later as silence.
engine::AudioClipPtr SplashClip(const char* name) {
    engine::AudioClipPtr clip = engine::AudioClip::Find(name);
    if (!clip)
        SceneWiring::Fail(engine::kAudioClipTablePath, "$",
                          std::string("no audio clip named \"") + name + "\"");
    return clip;
}

// Music and interface sounds for the whole run; a later Splash finds it alive and its own copy
// removes itself.
void BuildAudioManager() {
    engine::GameObject* go = engine::GameObject::Create("Audio_Manager");
    auto* audio = go->AddComponent<Audio_Manager>();
    // MixerGroup looks up the same mixer and returns null without a report when it is absent, so
    // the check here is what makes a missing mixer fail the load.
    audio->mixer = engine::AudioMixer::Find("Main");
    if (!audio->mixer) SceneWiring::Fail(engine::kAudioMixersPath, "$", "no mixer named \"Main\"");
    audio->audioMixerForMusic = prefabs::MixerGroup("Music");
    audio->audioMixerForSound = prefabs::MixerGroup("Sound");
    audio->BackGroundMenuIntro = SplashClip("MusicMenu");
    audio->BackGroundNormal1 = SplashClip("MusicMission1");
    audio->BackGroundNormal2 = SplashClip("MusicMission2");
    audio->BackGroundNormal3 = SplashClip("MusicMission3");
    audio->BackBtnSound = SplashClip("ClickBack");
    audio->PlayBtnSound = SplashClip("ClickPlay");
    audio->ShopSelectSound = SplashClip("ClickShopSelect");
    audio->ShopEquipSound = SplashClip("ClickShopEquip");
    audio->ShopBuy_VideoSound = SplashClip("ClickShopBuyVideo");
    audio->Settings_PauseSound = SplashClip("ClickSettingsPause");
    audio->FreeRewardsSound = SplashClip("ClickFreeRewards");
    audio->ShopPanalChangerSound = SplashClip("ClickPanelChanger");
    audio->FooterChangerSound = SplashClip("ClickFooter");
    audio->ErrorSound = SplashClip("ClickError");
    // Filled after the clip fields because both entries copy from them; placed earlier, they would
    // take null clips.
    audio->Audios = {
        Audio_Variables{
            "BtnClick", audio->BackBtnSound, 0.8f, 1.0f, false, false, TypeOfAudio::Sound, {}},
        // The menu track starts with the splash; missions switch it.
        Audio_Variables{"BackGround",
                        audio->BackGroundMenuIntro,
                        0.45f,
                        1.0f,
                        true,
                        true,
                        TypeOfAudio::Music,
                        {}},
    };
}

}  // namespace

void BuildSplash(engine::Scene&) {
    // Null when no game content is loaded; that case is reported in the else branch below.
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
        // One shop record per catalogue category, in catalogue order, holding its name and item
        // count. A category of six items yields its name, 6 and 0.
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
        // Made and filled only by the first splash of the run; later ones keep the existing facade
        // and do not read the services content again.
        auto* facade = GameObject::Create("CustomAdsScript")
                           ->AddComponent<NorvaneMediation::CustomAdsScript>();
        engine::content::ContentErrors errors;
        // A broken file fails the load like any other content, and `sniper content check`
        // reports it by building this scene.
        if (!NorvaneMediation::LoadServicesContent(*facade, errors)) SceneWiring::Fail(errors);
    }
    // Comes after the block above, so the facade already exists and has its content when the
    // services root is made.
    NorvaneMediation::CreateServicesRoot();

    BuildRateUs();
    BuildAudioManager();
    GameObject::Create("VibrationManager")->AddComponent<VibrationManager>();

    auto* starter = GameObject::Create("GameStarter")->AddComponent<GameStarter>();
    starter->ChestAndKeyManagerObject = BuildChestAndKeyFeature();
    starter->AllNotifications = {
        {"Your targets are waiting", "A new contract is ready. Take the shot."},
        {"The city needs you", "Fresh intel on a high-value target has come in."},
        {"Daily reward ready", "Come back and claim today's reward."},
    };
    // Both start as null and are filled by reference, so a group that is not built reaches the
    // starter as null and not as an indeterminate pointer.
    GameObject* achievements = nullptr;
    GameObject* dailyRewards = nullptr;
    BuildEngagementGroups(achievements, dailyRewards);
    starter->UserEngagementAchievements = achievements;
    starter->UserEngagementDailyRewards = dailyRewards;
}

}  // namespace scenes
