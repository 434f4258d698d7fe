#pragma once

#include <vector>

#include "game/ai/AiScriptBase.h"

// A bystander: one health point, no marker, wanders a closed loop and runs once alarmed; its
// death raises the mission-wide alert a moment later.
class CivilianAi : public AiScriptBase {
public:
    float IsCiviOnWait = 0.0f;  // 0: stands at its spawn until alarmed

    void SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     int IsOnWaitX);

    engine::Coroutine MoveOnPoints() override;
    engine::Coroutine AlertSystem() override;
    engine::Coroutine SuspiciousSystem() override;
};
