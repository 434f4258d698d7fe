/*
 * Runs an armed enemy as cooperating coroutines: patrol or guard duty, a look at a suspicious
 * spot, and the fight. They share one nav agent, and CanMove says who has it. SuspiciousSystem and
 * AlertSystem clear it to take over, and MoveOnPoints stands aside until AlertSystem sets it again
 * when an alert ends. Suspicion leads into the fight through SetAlert. The routines end themselves
 * at their IsDead tests, so a new wait needs such a test after it, before the enemy is moved or
 * animated again.
 */
#include "game/ai/EnemyAi.h"

#include "common/YieldWaitSecondsScript.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/ai/AiWeaponData.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"

using Y = YieldWaitSecondsScript;

void EnemyAi::SetupAiData(int MovePointCheckIdX, engine::Transform* LookAtPlayerPosForHealthX,
                          int VarientIndex, int BodyVarientIndex,
                          const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                          engine::Transform* CoverPointX,
                          const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                          float TotalHealth, float DamagePlayerX, bool Is2HandedEnemyX,
                          engine::Transform* CoverPoint2HandedEnemyX) {
    SetVarientToUse(VarientIndex, BodyVarientIndex, TotalHealth, LookAtPlayerPosForHealthX,
                    AiType::Enemy, HudUiTypes::Enemy, DamagePlayerX, Is2HandedEnemyX);
    AiMoveSetup(MovePointCheckIdX, MovePointsX, CoverPointX, MissFirePointsX,
                CoverPoint2HandedEnemyX);
}

engine::Coroutine EnemyAi::MoveOnPoints() {
    // With neither points nor cover this routine has nothing to do, but AlertSystem still lets the
    // enemy fight on the spot.
    if (MovePoints.empty() && !HasCover) co_return;  // stands where it spawned
    if (MovePoints.empty()) {
        // A guard: it only leaves its post for the fight, and would walk back if the alert
        // were ever called off.
        for (;;) {
            while (!IsAlerted) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds1;
            }
            while (IsAlerted || IsPerkEffectWait) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
            // IsAlerted can drop while AlertSystem is still in one of its pauses or changing
            // cover. CanMove tells when it has really let go of the agent.
            while (!CanMove) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
            SetAnimBool("aim", false);
            SetAnimBool("alarm", false);
            SetNavSpeed(Normal_MoveSpeed);
            SetAnimFloat("speed", 1.0f);
            IsMoving = true;
            SetNavDestination(SpawnPos);
            while (DistanceTo(SpawnPos) > 0.2f) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
            IsMoving = false;
            SetAnimFloat("speed", 0.0f);
            co_await Y::waitForSeconds1;
        }
    }

    MeasureDistanceToMovePoint();
    SetNavSpeed(Normal_MoveSpeed);
    SetNavDestination(MovePointPosition(MoveIndex));
    for (;;) {
        co_await PauseCheck();
        if (IsDead) co_return;
        if (!CanMove) {
            // The alert or suspicion routine has the agent; patrol resumes only if it is let go.
            while (IsAlerted) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
            while (!CanMove) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
            // Also releases SuspiciousSystem, which may have been waiting on this flag since it
            // raised the alert.
            IsSuspicious = false;
            SuspiciousPos = engine::Vector3::zero;
            SetAnimBool("aim", false);
            SetAnimBool("alarm", false);
            SetNavSpeed(Normal_MoveSpeed);
            // MoveIndex did not change during the interruption, so the patrol heads again for the
            // point it was on.
            SetNavDestination(MovePointPosition(MoveIndex));
            MeasureDistanceToMovePoint();
            continue;
        }
        SetIkActive(true);
        ShowSuspiciousIcon(false);
        bool interrupted = false;
        while (DistanceFromCurrentMovePoint > 0.2f) {
            MeasureDistanceToMovePoint();
            IsMoving = true;
            SetAnimFloat("speed", 1.0f);
            co_await Y::waitForSeconds0;
            if (IsDead) co_return;
            // Stop walking the patrol once another routine has taken the agent over.
            if (!CanMove) {
                interrupted = true;
                break;
            }
        }
        if (interrupted) continue;
        IsMoving = false;
        SetAnimFloat("speed", 0.0f);
        co_await Y::GetRandomWaitForSeconds(3, 5);
        if (IsDead) co_return;
        // Leaves before the index advances, so the point is kept for when the patrol resumes.
        if (IsAlerted || IsSuspicious) continue;
        // The patrol is a closed loop: with four points, 3 is followed by 0.
        MoveIndex = (MoveIndex + 1) % static_cast<int>(MovePoints.size());
        co_await PauseCheck();
        SetNavSpeed(Normal_MoveSpeed);
        SetNavDestination(MovePointPosition(MoveIndex));
        // Without a fresh distance the old one, 0.2 or less, would pass for arrival and the enemy
        // would rest instead of walking.
        MeasureDistanceToMovePoint();
    }
}

engine::Coroutine EnemyAi::SuspiciousSystem() {
    for (;;) {
        if (IsDead) co_return;
        // An alert takes precedence, so no search starts during a fight.
        if (IsSuspicious && !IsAlerted) {
            co_await PauseCheck();
            engine::Debug::LogVerbose("[AI] ", gameObject()->name, " goes to look at a spot");
            // Cleared before the animation is set, because the patrol's walking loop would
            // otherwise write its own speed of 1 over the run at its next tick.
            CanMove = false;
            IsMoving = false;
            ShowSuspiciousIcon(true);
            SetAnimBool("alarm", true);
            SetAnimFloat("cover_direction", 1.0f);
            SetAnimFloat("cover_height", 1.0f);
            SetAnimFloat("speed", 5.0f);
            SetNavSpeed(Run_MoveSpeed);
            co_await PauseCheck();
            SetNavDestination(SuspiciousPos);
            // A spot it cannot get near keeps it running there.
            while (DistanceTo(SuspiciousPos) > 1.0f) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
            SetIkActive(false);
            SetAnimBool("alarm", false);
            SetAnimTrigger("look_down");
            co_await Y::waitForSeconds2;
            co_await PauseCheck();
            if (IsDead) co_return;
            SetIkActive(true);
            SetAnimBool("alarm", true);
            ShowSuspiciousIcon(false);
            engine::Debug::LogVerbose("[AI] ", gameObject()->name,
                                      " found what it looked for: raising the alert");
            SetAlert(true);
            // Parks the routine for the fight. MoveOnPoints clears IsSuspicious for a patrolling
            // enemy once the alert is over and CanMove is back.
            while (IsSuspicious) {
                if (IsDead) co_return;
                co_await Y::waitForSeconds0;
            }
        }
        co_await Y::waitForSeconds0_1;
    }
}

// Fires one burst from two guns in turn and finishes after the last round, so callers await it.
// The side to fire next is kept on the agent, not here: a burst of three that starts on the right
// goes right, left, right, and the next one starts on the left.
engine::Coroutine FireTwoHandedBurst(AiScriptBase* ai, bool missed) {
    AiWeaponData* right = ai->myVarientWeapon.get();
    // The right gun's limits set the number of rounds for both hands; without a right gun there
    // are none.
    const int rounds = right != nullptr ? engine::Random::Range(right->WeaponRoundsFiredDelay_Min,
                                                                right->WeaponRoundsFiredDelay_Max)
                                        : 0;
    for (int i = 0; i < rounds && !ai->IsDead; ++i) {
        AiWeaponData* gun = ai->Is2HandedEnemyShotingFromLeft
                                ? ai->myVarientWeapon_Left_For2HandedEnemyOnly.get()
                                : ai->myVarientWeapon.get();
        if (gun != nullptr) gun->ShowFireEffects_Once(ai->MissFirePoints, missed);
        // Switches hands even when the gun on this side is missing, so the other one still gets
        // its turn.
        ai->Is2HandedEnemyShotingFromLeft = !ai->Is2HandedEnemyShotingFromLeft;
        co_await Y::waitForSeconds0_2;
    }
    // Tells AlertSystem that a burst is over and a change of cover is due. It counts even if no
    // round was shown.
    ai->NumberTimesFiredFromCover2HandedEnemy += 1;
}

// Holds the agent for as long as the alert lasts: runs to cover if there is one, then repeats a
// cycle of waiting, aiming and firing. Two-handed enemies with a second cover also switch places
// after each burst. When the alert ends it gives the agent back and goes on polling for the next.
engine::Coroutine EnemyAi::AlertSystem() {
    for (;;) {
        if (IsDead) co_return;
        if (IsAlerted) {
            co_await PauseCheck();
            CanMove = false;
            IsMoving = false;
            ShowSuspiciousIcon(false);
            SetAnimBool("alarm", true);
            SetAnimFloat("cover_direction", 1.0f);
            SetAnimFloat("cover_height", 1.0f);
            if (HasCover) {
                co_await PauseCheck();
                engine::Debug::LogVerbose("[AI] ", gameObject()->name, " alerted: runs to cover");
                SetAnimFloat("speed", 5.0f);
                SetNavSpeed(Run_MoveSpeed);
                // The position is copied, so the run has a fixed target even if the cover object
                // disappears. Without a cover transform the spawn point serves as cover.
                const engine::Vector3 cover = CoverPoint ? CoverPoint->position() : SpawnPos;
                SetNavDestination(cover);
                while (DistanceTo(cover) > 0.2f) {
                    if (IsDead) co_return;
                    co_await Y::waitForSeconds0;
                }
                // Runs beside the fight and keeps the body turned as the cover wants it while this
                // routine goes on.
                StartCoroutine(CoverRotationCorrector(CoverPoint));
                SetAnimFloat("speed", 0.0f);
                SetAnimFloat("cover_direction", static_cast<float>(CoverDirectionOnPoint));
                SetAnimFloat("cover_height", static_cast<float>(CoverHeightOnPoint));
            }
            while (!IsDead && IsAlerted) {
                // With the 0.5 to 1.5 seconds of aiming, a burst starts 2 to 4 seconds after this
                // point. The closing wait brings a firing cycle to 3.5 to 6.5 seconds, plus any
                // pause and the length of a two-handed burst.
                co_await Y::GetRandomWaitForSeconds(1.5f, 2.5f);
                co_await PauseCheck();
                if (IsDead) break;
                GameManager* gm = GameManager::instance.get();
                ControllerManager* c = ControllerManager::instance.get();
                // The null test has to stand before PlayerAvaiable, which is called through the
                // same pointer.
                const bool holdFire = (gm != nullptr && gm->BossLevelChecking()) || c == nullptr ||
                                      !c->PlayerAvaiable(MovePointCheckId);
                if (holdFire) {
                    co_await Y::GetRandomWaitForSeconds(1.5f, 2.5f);
                } else {
                    SetAnimBool("aim", true);
                    co_await Y::GetRandomWaitForSeconds(0.5f, 1.5f);
                    co_await PauseCheck();
                    if (IsDead) break;
                    // Whether the burst hurts is settled once, before anything is shown.
                    c = ControllerManager::instance.get();
                    // Asked once per burst, so the damage does not depend on how many rounds are
                    // shown. A manager lost while aiming makes the burst a miss.
                    const bool hit = c != nullptr && c->PlayerTakeDamage(DamagePlayer);
                    if (!Is2HandedEnemy) {
                        if (AiWeaponData* gun = myVarientWeapon.get())
                            gun->ShowFireEffects(MissFirePoints, !hit);
                    } else {
                        co_await FireTwoHandedBurst(this, !hit);
                    }
                    co_await Y::GetRandomWaitForSeconds(1.5f, 2.5f);
                }
                co_await PauseCheck();
                if (IsDead) break;
                // An enemy without cover keeps its aim between bursts until the alert ends.
                if (HasCover) SetAnimBool("aim", false);
                if (Is2HandedEnemy && NumberTimesFiredFromCover2HandedEnemy >= 1 &&
                    CoverPoint2HandedEnemy) {
                    // Tells the running CoverRotationCorrector to stop, so it does not hold the
                    // body to the old cover during the move.
                    ChangingCover = true;
                    NumberTimesFiredFromCover2HandedEnemy = 0;
                    SetAnimFloat("speed", 5.0f);
                    // Flips between the two covers: the first burst sends the enemy to the second
                    // cover, the next one back to the first.
                    Is2HandedEnemyCover2 = !Is2HandedEnemyCover2;
                    engine::Ref<engine::Transform> next =
                        Is2HandedEnemyCover2 ? CoverPoint2HandedEnemy : CoverPoint;
                    const engine::Vector3 target = next ? next->position() : SpawnPos;
                    SetNavDestination(target);
                    // Covers the distance at a run down to 4.5 units; the rest is done as a roll
                    // at its own speed.
                    while (DistanceTo(target) > 4.5f) {
                        if (IsDead) break;
                        co_await Y::waitForSeconds0;
                    }
                    // The break above leaves just the inner loop, so death is tested again before
                    // the roll. The same holds after the next loop.
                    if (IsDead) break;
                    SetAnimTrigger("roll");
                    SetNavSpeed(Roll_MoveSpeed);
                    while (DistanceTo(target) > 0.2f) {
                        if (IsDead) break;
                        co_await Y::waitForSeconds0;
                    }
                    if (IsDead) break;
                    StartCoroutine(CoverRotationCorrector(next));
                    SetAnimFloat("speed", 0.0f);
                    // Direction and height have to come from the cover just reached, so both
                    // follow the flag flipped above.
                    SetAnimFloat(
                        "cover_direction",
                        static_cast<float>(Is2HandedEnemyCover2 ? CoverDirectionOnPoint_2HandedEnemy
                                                                : CoverDirectionOnPoint));
                    SetAnimFloat(
                        "cover_height",
                        static_cast<float>(Is2HandedEnemyCover2 ? CoverHeightOnPoint_2HandedEnemy
                                                                : CoverHeightOnPoint));
                }
            }
            // Reached on death as well as at the end of the alert; a dead enemy must not give the
            // agent back to the patrol.
            CanMove = !IsDead;
            SetAnimBool("aim", false);
            SetAnimBool("alarm", false);
            if (IsDead) co_return;
        }
        co_await Y::waitForSeconds0_5;
    }
}

// Keeps turning the agent to match its cover until the alert ends, it dies or it changes cover.
// The reference is taken by value because the coroutine outlives the call, and it is resolved on
// each pass, so a destroyed cover merely stops the turning.
engine::Coroutine EnemyAi::CoverRotationCorrector(
    engine::Ref<engine::Transform> CurrentCoverInUse) {
    // Reset here, after the move: AlertSystem raised the flag at the start of the change to end
    // the previous corrector, and this one would stop at once if it were still set.
    ChangingCover = false;
    while (IsAlerted && !IsDead && !ChangingCover) {
        if (engine::Transform* cover = CurrentCoverInUse.get())
            transform()->SetRotation(cover->localRotation());
        co_await Y::waitForSeconds0_1;
    }
}
