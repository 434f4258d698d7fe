/*
 * Leads the VIP once along a route whose end loses the mission. MoveOnPoints sets a destination,
 * measures the distance and hands over to UnarmedMovementSteps until the point is reached, then
 * pauses, holds or moves on. The alarm flags steer it directly: they end the holds, skip the
 * pauses at later points and turn the walk into a run.
 */
#include "game/ai/VipAi.h"

#include "common/YieldWaitSecondsScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"

using Y = YieldWaitSecondsScript;

namespace {
bool Alarmed(const AiScriptBase* ai) {
    return ai->IsAlerted || ai->IsSuspicious;
}
}  // namespace

void VipAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                        int VarientIndex, int BodyVarientIndex,
                        const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                        engine::Transform* CoverPointX,
                        const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                        float TotalHealth, int IsOnWaitX) {
    IsVipOnWait = static_cast<float>(IsOnWaitX);
    SetVarientToUse(VarientIndex, BodyVarientIndex, TotalHealth, LookAtPlayerPosForHealthX,
                    AiType::Vip, HudUiTypes::Vip, 10.0f, false);
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX, nullptr);
}

void VipAi::VipReachedEnd() {
    engine::Debug::LogVerbose("[AI] the VIP reached the end of its route");
    if (GameManager* gm = GameManager::instance.get()) gm->GameEnd_Lose_Vip();
}

// The caller must set the destination and measure the distance first, since the loop tests the
// stored value and returns at once if it is 0.2 or less. While CanMove is false it idles frame by
// frame without ending.
engine::Coroutine UnarmedMovementSteps(AiScriptBase* ai) {
    while (ai->DistanceFromCurrentMovePoint > 0.2f) {
        if (ai->IsDead) {
            ai->CanMove = false;
            co_return;
        }
        if (!ai->CanMove) {
            co_await engine::nextFrame;
            continue;
        }
        ai->MeasureDistanceToMovePoint();
        ai->IsMoving = true;
        if (Alarmed(ai)) {
            ai->SetAnimFloat("speed", 5.0f);
            ai->SetNavSpeed(ai->Run_MoveSpeed);
        } else {
            ai->SetAnimFloat("speed", 1.0f);
            ai->SetNavSpeed(ai->Normal_MoveSpeed);
        }
        co_await Y::waitForSeconds0;
        co_await engine::nextFrame;
    }
    // Death during the last step can leave the loop by distance, so CanMove is cleared here too.
    if (ai->IsDead) ai->CanMove = false;
}

engine::Coroutine VipAi::MoveOnPoints() {
    engine::Animator* animator = myVarientAnimator.get();
    if (IsVipOnWait == 0.0f) {
        if (animator != nullptr && animator->layerCount() > 1) animator->SetLayerWeight(1, 1.0f);
        SetAnimBool("Wait", true);
        while (!Alarmed(this)) {
            if (IsDead) co_return;
            co_await Y::waitForSeconds0;
        }
        SetAnimBool("Wait", false);
        // Fetched again, as the animator may have gone during the wait.
        if ((animator = myVarientAnimator.get()) != nullptr && animator->layerCount() > 1)
            animator->SetLayerWeight(1, 0.0f);
    }
    if (MovePoints.empty()) co_return;
    SetNavSpeed(Normal_MoveSpeed);
    SetNavDestination(MovePointPosition(MoveIndex));
    MeasureDistanceToMovePoint();
    for (;;) {
        co_await UnarmedMovementSteps(this);
        if (IsDead) co_return;
        IsMoving = false;
        if (!Alarmed(this)) {
            SetAnimFloat("speed", 0.0f);
            co_await Y::GetRandomWaitForSeconds(3, 5);
            if (IsDead) co_return;
        }
        // A value of 2 holds at index 1, since 1 + 1 == 2; a value beyond the route's length
        // matches no point, so there is no hold.
        if (static_cast<float>(MoveIndex + 1) == IsVipOnWait) {
            while (!Alarmed(this)) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
        }
        co_await engine::nextFrame;
        if (IsDead) co_return;
        MoveIndex += 1;
        // The route does not wrap: with 3 points the index reaches 3 after the last arrival.
        if (MoveIndex >= static_cast<int>(MovePoints.size())) {
            VipReachedEnd();
            co_return;
        }
        SetNavDestination(MovePointPosition(MoveIndex));
        MeasureDistanceToMovePoint();
    }
}

// Alarm handling lives in MoveOnPoints; the single wait makes this a coroutine that ends after a
// frame.
engine::Coroutine VipAi::AlertSystem() {
    co_await engine::nextFrame;
}

engine::Coroutine VipAi::SuspiciousSystem() {
    co_await engine::nextFrame;
}
