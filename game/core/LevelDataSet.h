#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The level data of one mission in a map scene: where the player, the camera and every agent
// start. Switched off until its mission is chosen.
class LevelDataSet : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> ObjectsToTurnOffOnStart;
    engine::Ref<engine::Transform> PlayerStartPosition;  // carries the player's route
    engine::Ref<engine::Transform> CameraStartPosition;  // carries the camera route
    std::vector<engine::Ref<engine::Transform>> EnemySpwanPoints;
    int EnemyVariantionSetToUse = 0;
    int EnemyBodyVariantionSetToUse = 0;
    int EnemyHealthMax = 100;
    int EnemyHealthMin = 100;
    engine::Ref<engine::Transform> BossSpwanPoints;  // unset: no boss
    int BossPresetToUse = 0;
    int BossBodyPresetToUse = 0;
    int BossHealthMax = 100;
    int BossHealthMin = 100;
    std::vector<engine::Ref<engine::Transform>> VipSpwanPoints;
    int VipPresetToUse = 0;
    int VipBodyPresetToUse = 0;
    int VipHealthMax = 100;
    int VipHealthMin = 100;
    std::vector<engine::Ref<engine::Transform>> CivilainSpwanPoints;
    engine::Ref<engine::Transform> ChestSpwanPoint;  // unset: no chest
    // Zoomed fields of view carried by the level (pistol, sniper); nothing copies them into the
    // player controller, whose own values are scene data.
    float ZoomInFov[2] = {35.0f, 25.0f};

protected:
    void Start() override;
};
