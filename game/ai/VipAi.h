#pragma once

#include <vector>

#include "game/ai/AiScriptBase.h"

// The VIP target of a VIP mission: it walks or waits along its route and runs for its end once
// alarmed.
class VipAi : public AiScriptBase {
public:
    int IsVipOnWait = -1;

    void SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                     int VarientIndex, int BodyVarientIndex,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     float TotalHealth, int IsOnWaitX);
};
