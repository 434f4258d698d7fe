#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

enum class EnemyDetectionEnums { Idle = 0, Hitting = 1 };

// Colours the crosshair centre while it points at something worth a shot: a live agent, an
// unopened chest or a barrel.
class EnemyDetectionSystem : public engine::MonoBehaviour {
public:
    float inaccuracy = 0.0f;
    float range = 400.0f;
    int mask = ~0;
    engine::Ref<engine::Transform> PlayerCamera;
    std::vector<engine::Ref<engine::Image>> AimCenterItems;
    engine::Color NormalColor{1, 1, 1, 1};
    engine::Color NormalColorSniperCenter{0, 0, 0, 1};
    engine::Color HitColor{1, 1, 1, 1};
    engine::Color CurrentColor{0, 0, 0, 0};
    EnemyDetectionEnums NewDetectionState = EnemyDetectionEnums::Idle;
    EnemyDetectionEnums CurrentDetectionState = EnemyDetectionEnums::Idle;

    void CheckObjectInfrontOfCamera();
    void ChangeAimDotColor();

protected:
    void Update() override;
};
