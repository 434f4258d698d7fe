#pragma once

#include <vector>

#include "game/ai/AiScriptBase.h"

// The target of a VIP mission: it walks or waits along a one-way route and, once alarmed, runs
// for the route's end; reaching it loses the mission.
class VipAi : public AiScriptBase {
public:
    // 0: waits at its spawn until alarmed; k > 0: walks from the start and holds at its k-th
    // route point (counting from 1) until alarmed.
    float IsVipOnWait = 0.0f;

    void SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                     int VarientIndex, int BodyVarientIndex,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     float TotalHealth, int IsOnWaitX);
    void VipReachedEnd();

    engine::Coroutine MoveOnPoints() override;
    engine::Coroutine AlertSystem() override;
    engine::Coroutine SuspiciousSystem() override;
};

// The walking step shared by the unarmed kinds: walk while calm, run while alarmed, the pace
// chosen afresh every step. Ends at the point, or when the agent dies.
engine::Coroutine UnarmedMovementSteps(AiScriptBase* ai);
