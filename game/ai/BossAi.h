#pragma once

#include <vector>

#include "game/ai/AiScriptBase.h"

// The boss of a boss mission: once alerted it runs position by position, one burst at each,
// moving the player forward in step with every run-on; at its last position it fights on.
class BossAi : public AiScriptBase {
public:
    void SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                     int VarientIndex, int BodyVarientIndex,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     float TotalHealth, float DamagePlayerX, bool Is2HandedEnemyX);

    engine::Coroutine MoveOnPoints() override;
    engine::Coroutine AlertSystem() override;
    engine::Coroutine SuspiciousSystem() override;

    int ShouldBossFired = 0;  // arrivals at this position since the last burst; -1 after one

private:
    void RunSpeed();
};
