/*
 * Walks an unarmed bystander round its points without end, or first holds it at its spawn until it
 * is alarmed. MoveOnPoints does all the work and reads IsAlerted and IsSuspicious without changing
 * them. The other two overrides wait one frame and finish.
 */
#include "game/ai/CivilianAi.h"

#include "common/YieldWaitSecondsScript.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/ai/VipAi.h"

using Y = YieldWaitSecondsScript;

void CivilianAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                             const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                             engine::Transform* CoverPointX,
                             const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                             int IsOnWaitX) {
    IsCiviOnWait = static_cast<float>(IsOnWaitX);
    SetVarientToUse(-1, -1, 1.0f, LookAtPlayerPosForHealthX, AiType::Civilian, HudUiTypes::Enemy,
                    10.0f, false);
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX, nullptr);
}

engine::Coroutine CivilianAi::MoveOnPoints() {
    auto alarmed = [this] { return IsAlerted || IsSuspicious; };
    // Any value other than 0 skips this wait, and the walk begins at once.
    if (IsCiviOnWait == 0.0f) {
        while (!alarmed()) {
            if (IsDead) co_return;
            co_await Y::waitForSeconds0;
        }
    }
    if (MovePoints.empty()) co_return;
    SetNavSpeed(Normal_MoveSpeed);
    SetNavDestination(MovePointPosition(MoveIndex));
    MeasureDistanceToMovePoint();
    for (;;) {
        // Destination and distance are set before each pass, ahead of the loop and again at its
        // end.
        co_await UnarmedMovementSteps(this);
        if (IsDead) co_return;
        IsMoving = false;
        // An alarmed civilian skips the rest and heads straight for the next point.
        if (!alarmed()) {
            SetAnimFloat("speed", 0.0f);
            co_await Y::GetRandomWaitForSeconds(3, 5);
            if (IsDead) co_return;
        }
        co_await engine::nextFrame;
        if (IsDead) co_return;
        // Closes the loop: three points are visited as 0, 1, 2, 0.
        MoveIndex = (MoveIndex + 1) % static_cast<int>(MovePoints.size());
        if (engine::NavMeshAgent* agent = myNavAgent.get(); agent != nullptr && agent->enabled())
            agent->SetDestination(MovePointPosition(MoveIndex));
        MeasureDistanceToMovePoint();
        co_await engine::nextFrame;
    }
}

engine::Coroutine CivilianAi::AlertSystem() {
    co_await engine::nextFrame;
}

engine::Coroutine CivilianAi::SuspiciousSystem() {
    co_await engine::nextFrame;
}
