#include "game/core/LevelObjectsSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/ai/BossAi.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/VipAi.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDataHandler.h"
#include "game/player/MovePointsHolder.h"

void LevelObjectsSpawner::Awake() {
    if (instance == nullptr) instance = this;
}

engine::GameObject* LevelObjectsSpawner::SpawnAt(const engine::Prefab& prefab,
                                                 engine::Transform* point) {
    engine::GameObject* copy = Instantiate(prefab, point->position(), point->rotation());
    if (copy != nullptr) Spawned.emplace_back(copy);
    return copy;
}

void LevelObjectsSpawner::SpwanEnemiesAndBoss(
    const std::vector<engine::Ref<engine::Transform>>& EnemiesSpwanPointsX,
    int EnemyVariantionSetToUse, int EnemyBodyVariantionSetToUse, int EnemyHealthMax,
    int EnemyHealthMin, engine::Transform* BossSpwanPointX, int BossPresetToUse,
    int BossBodyPresetToUse, int BossHealthMax, int BossHealthMin,
    const std::vector<engine::Ref<engine::Transform>>& VipSpwanPointsX, int VipVariantionSetToUse,
    int VipBodyVariantionSetToUse, int VipHealthMax, int VipHealthMin,
    const std::vector<engine::Ref<engine::Transform>>& CivilianSpwanPointsX,
    engine::Transform* ChestSpwanPointX) {
    EnemiesSpwanPoints = EnemiesSpwanPointsX;
    BossSpwanPoint = BossSpwanPointX;
    VipSpwanPoints = VipSpwanPointsX;
    CivilianSpwanPoints = CivilianSpwanPointsX;
    ChestSpwanPoint = ChestSpwanPointX;
    Spawned.clear();
    engine::Transform* lookAt = LookAtPlayerPosForHealth.get();

    for (const auto& pointRef : EnemiesSpwanPoints) {
        engine::Transform* point = pointRef.get();
        if (point == nullptr) continue;
        engine::GameObject* copy = SpawnAt(EnemiesPrefab, point);
        auto* h = point->GetComponent<MovePointsHolder>();
        auto* ai = copy ? copy->GetComponent<EnemyAi>() : nullptr;
        if (h == nullptr || ai == nullptr) continue;
        const int health = engine::Random::Range(EnemyHealthMin, EnemyHealthMax);
        ai->SetupAiData(h->MovePointCheckId, lookAt, EnemyVariantionSetToUse,
                        EnemyBodyVariantionSetToUse, h->MovePoints, h->EnemyCoverPoint.get(),
                        h->EnemyMissFireParticalPoints, static_cast<float>(health),
                        h->EnemiesDamageToPlayer, h->Is2HandedEnemy,
                        h->EnemyCoverPoint2HandedEnemy.get());
    }

    for (const auto& pointRef : VipSpwanPoints) {
        engine::Transform* point = pointRef.get();
        if (point == nullptr) continue;
        engine::GameObject* copy = SpawnAt(VipPrefab, point);
        auto* h = point->GetComponent<MovePointsHolder>();
        auto* ai = copy ? copy->GetComponent<VipAi>() : nullptr;
        if (h == nullptr || ai == nullptr) continue;
        const int health = engine::Random::Range(VipHealthMin, VipHealthMax);
        ai->SetupAiData(h->MovePointCheckId, lookAt, VipVariantionSetToUse,
                        VipBodyVariantionSetToUse, h->MovePoints, h->EnemyCoverPoint.get(),
                        h->EnemyMissFireParticalPoints, static_cast<float>(health),
                        h->IsVipCiviOnSpwanWait);
    }

    for (const auto& pointRef : CivilianSpwanPoints) {
        engine::Transform* point = pointRef.get();
        if (point == nullptr) continue;
        engine::GameObject* copy = SpawnAt(CivilianPrefab, point);
        auto* h = point->GetComponent<MovePointsHolder>();
        auto* ai = copy ? copy->GetComponent<CivilianAi>() : nullptr;
        if (h == nullptr || ai == nullptr) continue;
        ai->SetupAiData(h->MovePointCheckId, lookAt, h->MovePoints, h->EnemyCoverPoint.get(),
                        h->EnemyMissFireParticalPoints, h->IsVipCiviOnSpwanWait);
    }

    if (engine::Transform* point = BossSpwanPoint.get()) {
        engine::GameObject* copy = SpawnAt(BossPrefab, point);
        auto* h = point->GetComponent<MovePointsHolder>();
        auto* ai = copy ? copy->GetComponent<BossAi>() : nullptr;
        if (h != nullptr && ai != nullptr) {
            const int health = engine::Random::Range(BossHealthMin, BossHealthMax);
            ai->SetupAiData(h->MovePointCheckId, lookAt, BossPresetToUse, BossBodyPresetToUse,
                            h->MovePoints, h->EnemyCoverPoint.get(), h->EnemyMissFireParticalPoints,
                            static_cast<float>(health), h->EnemiesDamageToPlayer,
                            h->Is2HandedEnemy);
        }
        if (GameManager::instance) GameManager::instance->BossSetup();
    }

    // The chest-and-key feature decides when chests appear; without it only a map played alone
    // for testing shows one.
    const bool chestAllowed =
        LevelDataHandler::instance && LevelDataHandler::instance->IsTestingMode;
    if (chestAllowed && ChestSpwanPoint) SpawnAt(ChestPrefab, ChestSpwanPoint.get());

    const int enemies = static_cast<int>(EnemiesSpwanPoints.size() + VipSpwanPoints.size());
    if (GameManager::instance) GameManager::instance->SetupEnemiesCount(enemies);
    engine::Debug::LogVerbose("[Spawner] ", EnemiesSpwanPoints.size(), " soldiers, ",
                              VipSpwanPoints.size(), " VIPs, ", CivilianSpwanPoints.size(),
                              " civilians, boss: ", BossSpwanPoint ? "yes" : "no");
}

const engine::Prefab* LevelObjectsSpawner::GetAiWeapon(AIWeaponTypes type) const {
    const size_t i = static_cast<size_t>(type);
    return i < AiWeapons.size() ? &AiWeapons[i] : nullptr;
}
