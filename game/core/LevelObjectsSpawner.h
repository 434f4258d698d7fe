#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

class AiScriptBase;
class MovePointsHolder;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Creates the mission's agents and chest at the level's marked points and hands each agent its
// route data.
class LevelObjectsSpawner : public engine::MonoBehaviour {
public:
    static inline engine::Ref<LevelObjectsSpawner> instance;

    engine::Ref<engine::Transform> LookAtPlayerPosForHealth;  // what agents' health bars face
    engine::Prefab EnemiesPrefab;
    engine::Prefab BossPrefab;
    engine::Prefab VipPrefab;
    engine::Prefab CivilianPrefab;
    engine::Prefab ChestPrefab;
    std::vector<engine::Ref<engine::Transform>> EnemiesSpwanPoints;
    engine::Ref<engine::Transform> BossSpwanPoint;
    std::vector<engine::Ref<engine::Transform>> VipSpwanPoints;
    std::vector<engine::Ref<engine::Transform>> CivilianSpwanPoints;
    engine::Ref<engine::Transform> ChestSpwanPoint;
    std::vector<engine::Prefab> AiWeapons;  // indexed by AIWeaponTypes

    void SpwanEnemiesAndBoss(
        const std::vector<engine::Ref<engine::Transform>>& EnemiesSpwanPointsX,
        int EnemyVariantionSetToUse, int EnemyBodyVariantionSetToUse, int EnemyHealthMax,
        int EnemyHealthMin, engine::Transform* BossSpwanPointX, int BossPresetToUse,
        int BossBodyPresetToUse, int BossHealthMax, int BossHealthMin,
        const std::vector<engine::Ref<engine::Transform>>& VipSpwanPointsX,
        int VipVariantionSetToUse, int VipBodyVariantionSetToUse, int VipHealthMax,
        int VipHealthMin, const std::vector<engine::Ref<engine::Transform>>& CivilianSpwanPointsX,
        engine::Transform* ChestSpwanPointX);

    const engine::Prefab* GetAiWeapon(AIWeaponTypes type) const;

    // What the last spawn created, for the HUD, tests and the bot.
    std::vector<engine::Ref<engine::GameObject>> Spawned;
    // Spawn points whose agent was refused (broken template or route) at the last spawn.
    int Refused = 0;

    // Why an agent's templates cannot make a working body, or null when they can.
    static const char* AgentTemplateProblem(const AiScriptBase& ai, bool twoHanded);

protected:
    void Awake() override;

private:
    engine::GameObject* SpawnAt(const engine::Prefab& prefab, engine::Transform* point);
    template <class TAi>
    TAi* SpawnAgent(const engine::Prefab& prefab, engine::Transform* point, bool needsRoute,
                    MovePointsHolder*& holder);
};
