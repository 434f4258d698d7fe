#pragma once

#include "engagement/EngagementEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace UserEngagementContent::DailyRewardSystem {

// One progress marker under the ladder; one of its three looks is shown.
class DailyRewardPointBase : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> NextPoint;
    engine::Ref<engine::GameObject> AvailablePoint;
    engine::Ref<engine::GameObject> UsedPoint;
    DailyRewardPointState PointTypeIs = DailyRewardPointState::Next;

    void SetPointState(DailyRewardPointState state);
};

}  // namespace UserEngagementContent::DailyRewardSystem
