#include "game/ai/AiScriptBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/ai/AiHitBox.h"
#include "game/core/GameManager.h"
#include "game/core/ItemHudDisplayManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"

void AiScriptBase::SetVarientToUse(int VarientIndex, int BodyVarientIndex, float TotalHealth,
                                   engine::Transform* LookAtPlayerPos, AiType AiIsX,
                                   HudUiTypes HudTypeX, float DamagePlayerX, bool Is2HandedEnemyX) {
    VarientInUseIndex = VarientIndex;
    BodyPresetInUseIndex = BodyVarientIndex;
    MaxHealth = CurrentHealth = TotalHealth;
    LookAtPlayerPosForHealth = LookAtPlayerPos;
    AiIs = AiIsX;
    HudType = HudTypeX;
    DamagePlayer = DamagePlayerX;
    Is2HandedEnemy = Is2HandedEnemyX;
    // The body's hit boxes lead shots back to this agent.
    for (AiHitBox* box : gameObject()->GetComponentsInChildren<AiHitBox>(true))
        box->myAi = this;
    // Civilians carry no marker: they are not targets.
    if (AiIs != AiType::Civilian) {
        if (!HudFollowPoint) HudFollowPoint = transform()->Find("HudFollowPoint");
        if (!HudFollowPoint) HudFollowPoint = transform();
        if (ItemHudDisplayManager* hud = ItemHudDisplayManager::instance.get())
            hud->MakeNewHudUiElement(HudType, HudFollowPoint.get());
    }
}

void AiScriptBase::AiMoveSetup(int MovePointCheckIdX,
                               const std::vector<engine::Ref<engine::Transform>>& MovePointsX,
                               engine::Transform* CoverPointX,
                               const std::vector<engine::Ref<engine::Transform>>& MissFirePointsX,
                               engine::Transform* CoverPoint2HandedEnemyX) {
    MovePointCheckId = MovePointCheckIdX;
    MovePoints = MovePointsX;
    CoverPoint = CoverPointX;
    MissFirePoints = MissFirePointsX;
    CoverPoint2HandedEnemy = CoverPoint2HandedEnemyX;
    SpawnPos = transform()->position();
    setUp_ = true;
    engine::Debug::LogVerbose("[AI] ", gameObject()->name, " set up: health ", CurrentHealth,
                              ", attacks from point ", MovePointCheckId);
}

bool AiScriptBase::CheckKillableDamge(float Damage, float HeadShotDamage, bool IsHead) const {
    if (IsDead || AiIs == AiType::Civilian) return false;
    if (AiIs == AiType::Boss) return CurrentHealth <= Damage;
    return CurrentHealth <= Damage || (IsHead && CurrentHealth <= HeadShotDamage);
}

bool AiScriptBase::GetDamage(float DamageTaken, float HeadShotDamageTaken, bool IsHead,
                             bool IsExplosiveShot, PerkBulletType BulletPerkInUse,
                             bool CanHideBody) {
    if (IsDead) return false;
    // Whatever hit it, the agent knows a moment later (if it still lives then).
    Invoke("SetAlertTrue", 0.25f, &AiScriptBase::SetAlertTrue);
    if (AiIs != AiType::Civilian)
        if (GameManager* gm = GameManager::instance.get()) gm->AiIsHit();
    float taken = DamageTaken;
    if (AiIs != AiType::Boss) {
        if (IsExplosiveShot)
            taken = static_cast<float>(static_cast<int>(CurrentHealth));
        else if (IsHead)
            taken = HeadShotDamageTaken;
    }
    LastBulletPerk = BulletPerkInUse;
    CurrentHealth -= taken;
    if (CurrentHealth <= 0.0f) KillAi(IsHead, IsExplosiveShot, CanHideBody);
    return true;
}

void AiScriptBase::KillAi(bool IsHead, bool IsExplosiveShot, bool CanHideBody) {
    if (IsDead) return;
    IsDead = true;
    if (CurrentHealth < 0.0f) CurrentHealth = 0.0f;
    OnDeath(IsHead && AiIs != AiType::Boss, IsExplosiveShot, CanHideBody);
    // Agents near the body become suspicious of the spot.
    if (FiringManager* f = FiringManager::instance.get())
        f->SuspiciosMaker(transform()->position());
}

void AiScriptBase::SetAlert(bool Value) {
    if (Value && IsAlerted) return;
    if (!Value) {
        IsAlerted = false;
        return;
    }
    if (IsDead && AiIs != AiType::Civilian) {
        IsAlerted = false;
        return;
    }
    if (GameManager* gm = GameManager::instance.get()) gm->AlertAll();
    if (!IsDead) IsAlerted = true;
}

void AiScriptBase::SetSuspicious(bool Value, const engine::Vector3& SuspiciousPosX) {
    if (Value && IsSuspicious) return;
    if (!Value || IsDead) {
        IsSuspicious = false;
        SuspiciousPos = engine::Vector3::zero;
        return;
    }
    IsSuspicious = true;
    SuspiciousPos = SuspiciousPosX;
}

void AiScriptBase::Update() {
    // Once one agent raises the alarm, every living agent of the mission follows.
    if (IsDead || IsAlerted) return;
    if (GameManager* gm = GameManager::instance.get(); gm != nullptr && gm->EnemiesAlerted)
        SetAlert(true);
}

void AiScriptBase::OnDeath(bool headShot, bool explosive, bool CanHideBody) {
    engine::Debug::LogVerbose("[AI] ", gameObject()->name, " died", headShot ? " (head shot)" : "");
    if (AiIs != AiType::Civilian) {
        if (GameManager* gm = GameManager::instance.get())
            gm->AddKillToCounter(headShot, explosive, AiIs == AiType::Boss);
        if (ControllerManager* c = ControllerManager::instance.get()) c->EnemyKilled();
    }
    // The body stays where it fell for a while, then goes.
    if (CanHideBody) Destroy(gameObject(), 5.0f);
}
