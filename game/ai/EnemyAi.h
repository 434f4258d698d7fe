#pragma once

#include <vector>

#include "game/ai/AiScriptBase.h"

// The hostile soldier: patrols or guards, looks into what it finds suspicious, and once
// alerted fights from its cover whenever the player stands at the firing position it belongs
// to. Two-handed soldiers alternate guns and roll between two covers.
class EnemyAi : public AiScriptBase {
public:
    void SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                     int VarientIndex, int BodyVarientIndex,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     float TotalHealth, float DamagePlayerX, bool Is2HandedEnemyX,
                     engine::Transform* CoverPoint2HandedEnemyX);

    engine::Coroutine MoveOnPoints() override;
    engine::Coroutine AlertSystem() override;
    engine::Coroutine SuspiciousSystem() override;
    engine::Coroutine CoverRotationCorrector(engine::Ref<engine::Transform> CurrentCoverInUse);
};

// The rounds of a two-handed burst, alternating hands 0.2 s apart; shared with the boss.
engine::Coroutine FireTwoHandedBurst(AiScriptBase* ai, bool missed);
