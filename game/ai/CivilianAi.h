#pragma once

#include <vector>

#include "game/ai/AiScriptBase.h"

// A civilian: one point of health; its death raises the alarm.
class CivilianAi : public AiScriptBase {
public:
    int IsCiviOnWait = -1;

    void SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     int IsOnWaitX);
};
