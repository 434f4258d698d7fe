#include "game/ai/AiScriptBase.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/ai/AiHitBox.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"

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

bool AiScriptBase::CheckKillableDamge(float damage, float headDamage, bool onHead) const {
    if (IsDead || AiIs == AiType::Civilian) return false;
    if (AiIs == AiType::Boss) return CurrentHealth <= damage;
    return CurrentHealth <= (onHead ? headDamage : damage);
}

bool AiScriptBase::GetDamage(float damage, float headDamage, bool onHead, bool IsExplosiveShot,
                             bool CanHideBody) {
    if (IsDead) return false;
    // A boss takes body damage even on the head.
    const float taken = onHead && AiIs != AiType::Boss ? headDamage : damage;
    if (AiIs != AiType::Civilian)
        if (GameManager* gm = GameManager::instance.get()) gm->AiIsHit();
    CurrentHealth -= taken;
    if (CurrentHealth <= 0.0f) {
        CurrentHealth = 0.0f;
        IsDead = true;
        OnDeath(onHead && AiIs != AiType::Boss, IsExplosiveShot, CanHideBody);
    }
    return true;
}

void AiScriptBase::OnDeath(bool headShot, bool explosive, bool CanHideBody) {
    engine::Debug::LogVerbose("[AI] ", gameObject()->name, " died", headShot ? " (head shot)" : "");
    if (AiIs != AiType::Civilian) {
        if (GameManager* gm = GameManager::instance.get())
            gm->AddKillToCounter(headShot, explosive, AiIs == AiType::Boss);
        if (ControllerManager* c = ControllerManager::instance.get()) c->EnemyKilled();
    } else if (GameManager* gm = GameManager::instance.get()) {
        gm->AlertAll();
    }
    // The body stays where it fell for a while, then goes.
    if (CanHideBody) Destroy(gameObject(), 5.0f);
}
