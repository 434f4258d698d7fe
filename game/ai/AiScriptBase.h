#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

class AIBodyHelperScript;
class AiWeaponData;

// What every agent (soldier, boss, VIP, civilian) shares: the body built from a template,
// health and the damage intake, the perk effects on the body, the two awareness flags and the
// mission-wide alert, the hurt and death sounds, and death. Each kind supplies the three
// routines the base starts once the spawner has handed over its route.
class AiScriptBase : public engine::MonoBehaviour {
public:
    std::vector<engine::Prefab> Varients;              // bodies of one-handed agents
    std::vector<engine::Prefab> DoubleHandedVarients;  // bodies with a gun in each hand
    int VarientInUseIndex = -1;
    engine::Ref<engine::NavMeshAgent> myNavAgent;
    bool HasWeapon = true;
    bool Is2HandedEnemy = false;
    engine::Ref<AIBodyHelperScript> DeployedBody;
    engine::Ref<engine::Animator> myVarientAnimator;
    engine::Ref<AiWeaponData> myVarientWeapon;
    engine::Ref<AiWeaponData> myVarientWeapon_Left_For2HandedEnemyOnly;
    AiType AiIs = AiType::Enemy;
    HudUiTypes HudType = HudUiTypes::Enemy;
    float MaxHealth = 100.0f;
    float CurrentHealth = 100.0f;
    float DamagePlayer = 30.0f;
    std::vector<engine::Ref<engine::Transform>> MissFirePoints;
    int MovePointCheckId = -1;
    engine::Vector3 SpawnPos;
    std::vector<engine::Ref<engine::Transform>> MovePoints;
    float Normal_MoveSpeed = 2.0f;
    float Run_MoveSpeed = 5.0f;
    float Roll_MoveSpeed = 5.0f;
    engine::Ref<engine::Transform> CoverPoint;
    engine::Ref<engine::Transform> CoverPoint2HandedEnemy;
    engine::Vector3 SuspiciousPos;
    int CoverDirectionOnPoint = 0;
    int CoverHeightOnPoint = 0;
    int CoverDirectionOnPoint_2HandedEnemy = 0;
    int CoverHeightOnPoint_2HandedEnemy = 0;
    engine::Ref<engine::Transform> FireEffectSpawn;
    float FireEffectLerpDelay = 0.25f;  // seconds between fire ticks
    engine::Ref<engine::Transform> IceEffectSpawnParent;
    engine::Ref<engine::Transform> IceEffectSpawn;
    engine::Ref<engine::Animator> IceEffectAnim;
    float IceEffectLerpDelay = 5.0f;  // seconds frozen
    float IceEffectNavSpeed_Normal = -1.0f;
    engine::Ref<engine::Transform> LightingEffectSpawn;
    float LightingEffectLerpDelay = 0.25f;  // seconds between lightning ticks
    float LightingEffectNavSpeed_Normal = -1.0f;
    engine::Prefab AudioSourcePrefab;
    float HurtSoundsVolume = 1.0f;
    std::vector<engine::AudioClipPtr> HurtSounds;
    float DeathSoundsVolume = 1.0f;
    std::vector<engine::AudioClipPtr> DeathSounds;
    std::vector<engine::Ref<engine::GameObject>> HurtSoundsList;
    int IndexOfPoolHurt = 0;
    std::vector<engine::Ref<engine::GameObject>> DeathSoundsList;
    bool IsSuspicious = false;
    bool IsAlerted = false;
    bool HasCover = false;
    bool IsDead = false;
    bool CanMove = false;
    bool IsMoving = false;
    int MoveIndex = -1;
    float DistanceFromCurrentMovePoint = 0.0f;
    bool IsPerkEffectOn = false;
    bool IsPerkEffectWait = false;  // frozen or shocked: every routine holds still
    bool Is2HandedEnemyShotingFromLeft = false;
    int NumberTimesFiredFromCover2HandedEnemy = 0;
    bool ChangingCover = false;
    bool Is2HandedEnemyCover2 = false;
    engine::WaitForSeconds waitForSecondsFireEffectLerpDelay{0.25f};
    engine::WaitForSeconds waitForSecondsIceEffectLerpDelay{0.5f};
    engine::WaitForSeconds waitForSecondsLightingEffectLerpDelay{0.25f};

    // Where the HUD marker follows (the deployed body's anchor); moved onto the agent root at
    // death so the marker lives as long as the agent, hidden.
    engine::Ref<engine::Transform> HudFollowPoint;
    engine::Ref<engine::Transform> LookAtPlayerPosForHealth;

    // The kind's routines, started by AiMoveSetup.
    virtual engine::Coroutine MoveOnPoints() = 0;
    virtual engine::Coroutine AlertSystem() = 0;
    virtual engine::Coroutine SuspiciousSystem() = 0;

    // Set-up, in this order, by the kind's SetupAiData.
    void SetVarientToUse(int VarientIndex, int BodyVarientIndex, float TotalHealth,
                         engine::Transform* LookAtPlayerPosForHealthX, AiType AiTypeIs,
                         HudUiTypes HudTypeX, float DamagePlayerX, bool Is2HandedEnemyX);
    void AiMoveSetup(int MovePointCheckIdX,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     engine::Transform* CoverPoint2HandedEnemyX);

    bool isSetUp() const { return setUp_; }

    // Whether a hit with these damages would kill (the kill camera asks before the shot lands).
    bool CheckKillableDamge(float Damage, float HeadShotDamage, bool IsHead) const;
    // Applies a hit; true when the agent was alive.
    bool GetDamage(float DamageTaken, float HeadShotDamageTaken, bool IsHead, bool IsExplosiveShot,
                   PerkBulletType BulletPerkInUse, bool CanHideBody);
    void KillAi(bool IsHead, bool IsExplosiveShot, bool CanHideBody);

    // Awareness. Nothing in play clears the alert, so an alerted agent stays alerted.
    void SetAlert(bool Value);
    void SetAlertTrue() { SetAlert(true); }
    void SetSuspicious(bool Value, const engine::Vector3& SuspiciousPosX);

    void MakeSoundPools();
    void UseHurtSound();
    void UseDeathSound();

    void FireDamage(float damage, bool CanHideBody);
    void IceDamage_Start();
    void LightingDamage(float damage, bool CanHideBody);
    void KillPerkPariclesWithDelay();

    // Shared by the routines of every kind.
    void SetAnimFloat(const char* name, float value);
    void SetAnimBool(const char* name, bool value);
    void SetAnimTrigger(const char* name);
    void SetAnimSpeed(float value);
    void SetIkActive(bool value);
    void ShowSuspiciousIcon(bool value);
    void SetNavSpeed(float value);
    void SetNavDestination(const engine::Vector3& target);
    float DistanceTo(const engine::Vector3& target) const;
    float MeasureDistanceToMovePoint();
    engine::Vector3 MovePointPosition(int index) const;
    engine::Transform* CurrentCover() const;

protected:
    void Awake() override;
    void Update() override;

    // Holds while the agent is frozen or shocked.
    engine::Coroutine PauseCheck();
    // One routine for the kinds that have no behaviour of their own there.
    engine::Coroutine OneFrameRoutine();

private:
    engine::Coroutine FireDamageRoutine(float damage, bool CanHideBody);
    engine::Coroutine IceDamageRoutine();
    engine::Coroutine LightingDamageRoutine(float damage, bool CanHideBody);
    void HideBodyLater();

    bool setUp_ = false;
    bool markerShown_ = true;
};
