/*
 * Drives a boss from position to position with coroutines that hand over through shared flags.
 * SuspiciousSystem clears CanMove, runs to the suspicious spot and raises the alert. MoveOnPoints
 * idles until the boss is alerted, then clears IsSuspicious, sets CanMove and runs the whole
 * fight, which is why AlertSystem has nothing to do. Within the fight ShouldBossFired picks the
 * next step: above zero the boss tries to fire, otherwise it runs on or, at the last position,
 * gets ready to fire again.
 */
#include "game/ai/BossAi.h"

#include "common/YieldWaitSecondsScript.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/ai/AiCoverPointData.h"
#include "game/ai/AiWeaponData.h"
#include "game/ai/EnemyAi.h"
#include "game/player/ControllerManager.h"

using Y = YieldWaitSecondsScript;

void BossAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                         int VarientIndex, int BodyVarientIndex,
                         const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                         engine::Transform* CoverPointX,
                         const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                         float TotalHealth, float DamagePlayerX, bool Is2HandedEnemyX) {
    SetVarientToUse(VarientIndex, BodyVarientIndex, TotalHealth, LookAtPlayerPosForHealthX,
                    AiType::Boss, HudUiTypes::Boss, DamagePlayerX, Is2HandedEnemyX);
    // The last argument is the second cover that EnemyAi passes for two-handed enemies. It stays
    // null here, as a boss changes place along MovePoints.
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX, nullptr);
}

void BossAi::RunSpeed() {
    SetNavSpeed(Run_MoveSpeed * 1.5f);
    // One-handed animation is sped up by the same factor as the movement; arrival at a position
    // sets it back to 1.
    if (!Is2HandedEnemy) SetAnimSpeed(1.5f);
}

engine::Coroutine BossAi::MoveOnPoints() {
    SetIkActive(true);
    ShouldBossFired = 0;
    if (MovePoints.empty()) {
        co_await engine::nextFrame;
        co_return;  // nowhere to fight from: such a boss never fires
    }
    while (!IsAlerted) {
        if (IsDead) co_return;
        co_await engine::nextFrame;
    }
    // Releases SuspiciousSystem from its closing wait. CanMove, set below, is needed as well,
    // since that routine cleared it and the fight loop does nothing without it.
    IsSuspicious = false;
    SuspiciousPos = engine::Vector3::zero;
    MeasureDistanceToMovePoint();
    RunSpeed();
    CanMove = true;
    SetAnimFloat("cover_height", 1.0f);
    SetAnimBool("alarm", true);
    ShowSuspiciousIcon(false);
    SetNavDestination(MovePointPosition(MoveIndex));
    const int last = static_cast<int>(MovePoints.size()) - 1;
    for (;;) {
        if (IsDead) co_return;
        if (!CanMove) {
            co_await engine::nextFrame;
            continue;
        }
        if (DistanceFromCurrentMovePoint > 0.2f) {
            // Held at 0 on the way, so the first pass after arrival counts 1 and leads to a burst.
            ShouldBossFired = 0;
            MeasureDistanceToMovePoint();
            IsMoving = true;
            SetAnimFloat("speed", 5.0f);
            co_await Y::waitForSeconds0;
            continue;
        }
        IsMoving = false;
        // Counts passes at this position. The first makes 1 and the boss fires, which sets -1; the
        // next makes 0 and sends it on. If the player is not available the count goes to 2, 3 and
        // so on, and the boss keeps trying from the same place.
        ShouldBossFired += 1;
        SetAnimSpeed(1.0f);
        engine::Transform* point = MovePoints[static_cast<size_t>(MoveIndex)].get();
        if (point != nullptr) {
            transform()->SetRotation(point->localRotation());
            if (auto* cover = point->GetComponent<AiCoverPointData>())
                SetAnimFloat("cover_direction", static_cast<float>(cover->CoverDirectionOnPoint));
        }
        SetAnimFloat("speed", 0.0f);
        if (ShouldBossFired > 0) {
            co_await Y::GetRandomWaitForSeconds(1.5f, 2.5f);
            if (IsDead) co_return;
            ControllerManager* c = ControllerManager::instance.get();
            // Asks about the position the boss holds now, where EnemyAi asks about its fixed
            // MovePointCheckId.
            if (c != nullptr && c->PlayerAvaiable(MoveIndex)) {
                SetAnimBool("aim", true);
                co_await Y::GetRandomWaitForSeconds(0.5f, 1.5f);
                if (IsDead) co_return;
                // Fetched again because the manager may have gone during the wait; without one the
                // burst is shown as a miss.
                c = ControllerManager::instance.get();
                const bool hit = c != nullptr && c->PlayerTakeDamage(DamagePlayer);
                // A one-handed burst plays on in the gun's own coroutine, so the pause below
                // starts with its first shot. A two-handed burst is awaited, so there the pause
                // starts after the last.
                if (!Is2HandedEnemy) {
                    if (AiWeaponData* gun = myVarientWeapon.get())
                        gun->ShowFireEffects(MissFirePoints, !hit);
                } else {
                    co_await FireTwoHandedBurst(this, !hit);
                }
                if (ShouldBossFired > 0) ShouldBossFired = -1;
                co_await Y::GetRandomWaitForSeconds(1.5f, 2.5f);
            } else {
                co_await Y::GetRandomWaitForSeconds(1.5f, 2.5f);
            }
            if (IsDead) co_return;
            SetAnimBool("aim", false);
        } else if (MoveIndex < last) {
            MoveIndex += 1;
            engine::Debug::LogVerbose("[AI] boss runs on to position ", MoveIndex);
            // Measured before the loop comes round: the old distance, 0.2 or less, would count as
            // having arrived at the new position.
            MeasureDistanceToMovePoint();
            RunSpeed();
            SetNavDestination(MovePointPosition(MoveIndex));
            co_await Y::waitForSeconds0_5;
            if (IsDead) co_return;
            // Each run-on moves the player forward in step.
            if (ControllerManager* c = ControllerManager::instance.get()) c->EnemyKilled();
        } else {
            // The next pass makes this 2 and fires, which sets -1 again, so bursts and this branch
            // take turns.
            ShouldBossFired = 1;  // at the last position it keeps firing
        }
    }
}

engine::Coroutine BossAi::AlertSystem() {
    co_await engine::nextFrame;
}

engine::Coroutine BossAi::SuspiciousSystem() {
    for (;;) {
        if (IsDead) co_return;
        if (IsSuspicious && !IsAlerted) {
            CanMove = false;
            IsMoving = false;
            ShowSuspiciousIcon(true);
            SetAnimBool("alarm", true);
            SetAnimFloat("cover_direction", 1.0f);
            SetAnimFloat("cover_height", 1.0f);
            SetAnimFloat("speed", 5.0f);
            RunSpeed();
            SetNavDestination(SuspiciousPos);
            while (DistanceTo(SuspiciousPos) > 1.0f) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
            SetAnimSpeed(1.0f);
            SetIkActive(false);
            SetAnimBool("alarm", false);
            SetAnimTrigger("look_down");
            co_await Y::waitForSeconds2;
            if (IsDead) co_return;
            SetIkActive(true);
            SetAnimBool("alarm", true);
            ShowSuspiciousIcon(false);
            // The look at the spot only delays the alert; it is raised whatever is there.
            SetAlert(true);
            while (IsSuspicious) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
        }
        co_await Y::waitForSeconds0_1;
    }
}
