#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

// A chest in the level: a shot or a blast opens it once and hands a key over.
class ChestScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Collider> TargetCollider;
    std::vector<engine::Ref<engine::GameObject>> ObjectToTurnOff;
    std::vector<engine::Ref<engine::GameObject>> ObjectToTurnOn;
    engine::Ref<engine::Transform> KeyShowPoint;
    bool IsUsed = false;
    int KeysHandedOver = 0;  // 0 or 1: a chest gives one key at most

    void ShootChest();
    // Opens the chest after a delay of game time, unless it is open by then.
    void ExplodeChest(float Delayed);
};
