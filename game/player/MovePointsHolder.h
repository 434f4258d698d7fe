#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// A route and its companions, placed by level designers: the player's route, the camera's, and
// the patrol, cover and miss-fire points of each agent spawn point.
class MovePointsHolder : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Transform>> MovePoints;  // in order
    engine::Ref<engine::Transform> EnemyCoverPoint;
    int MovePointCheckId = -1;  // player point index from which agents spawned here may attack
    std::vector<engine::Ref<engine::Transform>> EnemyMissFireParticalPoints;
    float EnemiesDamageToPlayer = 10.0f;
    bool Is2HandedEnemy = false;
    engine::Ref<engine::Transform> EnemyCoverPoint2HandedEnemy;
    bool IsPlayer = false;
    int IsVipCiviOnSpwanWait = -1;
};
