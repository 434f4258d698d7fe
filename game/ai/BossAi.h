#pragma once

#include <vector>

#include "game/ai/AiScriptBase.h"

// The boss of a boss mission.
class BossAi : public AiScriptBase {
public:
    void SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                     int VarientIndex, int BodyVarientIndex,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     float TotalHealth, float DamagePlayerX, bool Is2HandedEnemyX);
};
