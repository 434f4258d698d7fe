#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// What every agent (soldier, boss, VIP, civilian) shares: its kind, health, route and cover
// points, as handed over by the level spawner.
//
// Only set-up lives here so far; the routines, awareness, damage intake and death of the
// agents come with the AI subsystem.
class AiScriptBase : public engine::MonoBehaviour {
public:
    int VarientInUseIndex = -1;
    bool HasWeapon = true;
    bool Is2HandedEnemy = false;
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
    engine::Ref<engine::Transform> LookAtPlayerPosForHealth;
    int BodyPresetInUseIndex = -1;
    engine::Vector3 SuspiciousPos;
    bool IsSuspicious = false;
    bool IsAlerted = false;
    bool IsDead = false;
    int MoveIndex = -1;

    // Chooses the body (and look preset), sets health and the damage this agent deals.
    void SetVarientToUse(int VarientIndex, int BodyVarientIndex, float TotalHealth,
                         engine::Transform* LookAtPlayerPos, AiType AiIsX, HudUiTypes HudTypeX,
                         float DamagePlayerX, bool Is2HandedEnemyX);
    // Stores the route, cover and miss-fire points.
    void AiMoveSetup(int MovePointCheckIdX,
                     const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                     engine::Transform* CoverPointX,
                     const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                     engine::Transform* CoverPoint2HandedEnemyX);

    bool isSetUp() const { return setUp_; }

    // Whether a hit with these damages would kill: an enemy or VIP dies when its health is at
    // most the body damage or, on the head, the head damage; a boss only by body damage; dead
    // agents and civilians never count as a kill.
    bool CheckKillableDamge(float Damage, float HeadShotDamage, bool IsHead) const;
    // Applies a hit; true when the agent was alive. Every hit alerts the agent a moment later;
    // an explosion takes a non-boss agent's whole health; a death reports the kill to the
    // session and the player controller.
    bool GetDamage(float DamageTaken, float HeadShotDamageTaken, bool IsHead, bool IsExplosiveShot,
                   PerkBulletType BulletPerkInUse, bool CanHideBody);
    void KillAi(bool IsHead, bool IsExplosiveShot, bool CanHideBody);

    // Awareness. An alerted agent stays alerted; raising the alert on any agent but a dead
    // soldier also raises the mission-wide alert.
    void SetAlert(bool Value);
    void SetAlertTrue() { SetAlert(true); }
    void SetSuspicious(bool Value, const engine::Vector3& SuspiciousPosX);

    // Where the HUD marker of this agent is anchored (a point on the body).
    engine::Ref<engine::Transform> HudFollowPoint;
    // The last perk a hit carried, kept for the perk effects of the agents.
    PerkBulletType LastBulletPerk = PerkBulletType::None;

protected:
    void Update() override;
    virtual void OnDeath(bool headShot, bool explosive, bool CanHideBody);

private:
    bool setUp_ = false;
};
