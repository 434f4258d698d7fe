/*
 * Stands up a playable mission for tests and lets them drive and inspect it. Construction goes in
 * a fixed order: the preference store, the content with the fixture map swapped in, the world, the
 * optional simulated ads, the persistent objects, then the level activation. No frame is stepped
 * after that activation, so a test calls StartPlay and then StepUntilReady to bring the player to
 * a shooting point. The queries read the world's live objects and the mission interface, and
 * teardown keeps the ads alive until the world is gone.
 */
#include "tests/support/game/MissionHarness.h"

#include <cassert>
#include <memory>

#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/automation/UiAutomation.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "services/CustomAdsScript.h"

namespace testing_support {

std::string MissionHarness::FixturePath(const std::string& relative) {
    return std::string(SNIPER_TEST_FIXTURES) + "/" + relative;
}

namespace {
// The real content with the fixture map in the city's place and one mission per fixture entry.
void InstallFixtureContent(MissionStyleType style, int mission) {
    engine::content::ContentErrors errors;
    // Content whose first map is already named "Fixture" is reused, so a later harness in the same
    // process skips the full load.
    if (GameContent::Current() == nullptr || GameContent::Current()->maps[0]->name != "Fixture") {
        // Load runs outside the assert because a build with NDEBUG drops the whole assert
        // expression, call included.
        bool loaded = GameContent::Load(errors);
        assert(loaded && "the game's content must load");
        (void)loaded;
    }
    auto content = std::make_unique<GameContent>(*GameContent::Current());
    const std::string file = MissionHarness::FixturePath("maps/fixture.json");
    auto json = engine::content::ReadJsonFile(file, errors, "fixture.json");
    assert(json && "fixture map must parse");
    content->maps[0] = mapfile::ReadMap(engine::content::JsonReader(*json, errors, "fixture.json"));
    assert(errors.ok() && "fixture map must validate");
    auto asset = std::make_shared<MissionDataScriptable>();
    asset->name = "Fixture " + std::to_string(mission);
    asset->LevelData.LevelIs = MissionLevelTypes::City;
    asset->LevelData.LevelMissionNumberIs = mission;
    asset->LevelData.MissionIs = style;
    asset->LevelData.InGame_EnemySmallImage = "icon_enemy";
    asset->LevelData.InGame_BossSmallImage = "icon_boss";
    // Both lists share the one asset, so a change made through either shows in the other.
    content->missions.campaign = {asset};
    content->missions.repeating = {asset};
    GameContent::Install(std::move(content));
}
}  // namespace

MissionHarness::MissionHarness(Options options) {
    // Comes before the world exists, so nothing built below can have read the older store.
    if (!options.keepStore) engine::PlayerPrefs::UseFreshMemoryStore();
    InstallFixtureContent(options.style, options.mission);
    world_ = std::make_unique<TestWorld>(engine::WorldConfig{.seed = options.seed});
    if (options.ads) ads_ = std::make_unique<SimulatedAds>(*world_, options.rewarded);
    scenes::RegisterScenes();

    world_->BeginBuild(nullptr);
    auto* store = world_->Add<GameDataHandler>("GameDataHandler");
    store->StartingHealthKit = options.medKits;
    store->ShopDatas.shopItemsData = {{"Characters", 3, 0}, {"Pistols", 3, 0}, {"Snipers", 3, 0}};
    auto* missions = world_->Add<MissionDataManager>("MissionDataManager");
    missions->AllMissionsSet = GameContent::Current()->missions.campaign;
    missions->AllRepatingMissionsSet = GameContent::Current()->missions.repeating;
    if (options.chestAndKey)
        if (engine::GameObject* keys = scenes::BuildChestAndKeyFeature())
            keys->SetActive(options.chestAndKeyOn);
    if (ads_) facade_ = world_->Add<NorvaneMediation::CustomAdsScript>("CustomAdsScript");
    world_->EndBuild();
    world_->Step();
    // Steps the world itself, up to 3600 frames, so the ads' start-up time passes before the
    // mission is activated.
    if (ads_) ads_->Start(*facade_);
    store->SetCurrentLevel(options.level);
    missions->ActivateLevel();
}

MissionHarness::~MissionHarness() {
    // Default member destruction would drop ads_ first, as it is declared after world_, while the
    // world still runs services and a system made from what ads_ owns.
    if (ads_) world_->Shutdown();
    world_.reset();
    ads_.reset();
}

GameManager& MissionHarness::game() const {
    return *GameManager::instance;
}
ControllerManager& MissionHarness::player() const {
    return *ControllerManager::instance;
}
GameDataHandler& MissionHarness::store() const {
    return *GameDataHandler::instance;
}

bool MissionHarness::StartPlay(int maxFrames) {
    return world_->StepUntil(
               [] {
                   // MoveIndex above 0 also counts, in case the first walk has already ended.
                   return ControllerManager::instance &&
                          ControllerManager::instance->MovePoints.size() > 0 &&
                          (ControllerManager::instance->Moving ||
                           ControllerManager::instance->MoveIndex > 0);
               },
               maxFrames) >= 0;
}

bool MissionHarness::StepUntilReady(int maxFrames) {
    return world_->StepUntil(
               [] {
                   ControllerManager* c = ControllerManager::instance.get();
                   // A pending MoveToNextPoint_Delayed means the player is about to leave, so
                   // standing still is not enough.
                   return c && !c->Moving && c->CanShoot && c->MoveIndex > 0 &&
                          c->ControllerHudBase && c->ControllerHudBase->activeSelf() &&
                          !c->IsInvoking("MoveToNextPoint_Delayed");
               },
               maxFrames) >= 0;
}

std::vector<AiScriptBase*> MissionHarness::Agents(AiType type) const {
    std::vector<AiScriptBase*> out;
    for (AiScriptBase* ai : world_->FindObjectsOfType<AiScriptBase>())
        if (ai->AiIs == type && ai->isSetUp()) out.push_back(ai);
    return out;
}

// The kill relies on 1e6 exceeding the agent's health.
void MissionHarness::Kill(AiScriptBase* agent, bool headShot) {
    agent->GetDamage(1e6f, 1e6f, headShot, false, PerkBulletType::None, true);
}

std::string MissionHarness::Text(const std::string& path) const {
    return engine::UiAutomation::Get()->TextOf("MissionCanvas/MissionUi/" + path);
}

bool MissionHarness::Visible(const std::string& path) const {
    engine::GameObject* go =
        engine::UiAutomation::Get()->FindWidget("MissionCanvas/MissionUi/" + path);
    // Inactive parents count as hidden, and a path that matches no widget gives false too.
    return go != nullptr && go->activeInHierarchy();
}

}  // namespace testing_support
