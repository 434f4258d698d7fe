#include "game/player/FiringManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"

void FiringManager::Awake() {
    if (instance == nullptr) instance = this;
}

engine::Vector3 FiringManager::Fire(int DamgeGiven, int HeadShotDamage, WeaponType weapon) {
    ActiveWeapon = weapon;
    engine::Transform* cam = PlayerCamera ? PlayerCamera->transform() : transform();
    const float r1 = engine::Random::Range(-inaccuracy, inaccuracy);
    const float r2 = engine::Random::Range(-inaccuracy, inaccuracy);
    engine::Vector3 v = cam->forward() + cam->up() * r1 + cam->right() * r2;
    const engine::Vector3 d = v.magnitude() > 0.00001f ? v.normalized() : engine::Vector3::zero;
    const engine::Vector3 origin = cam->position();

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, d, hit, range, mask)) return origin + d * range;

    AiHitBox* box = hit.collider ? hit.collider->GetComponent<AiHitBox>() : nullptr;
    AiScriptBase* ai = box ? box->myAi.get() : nullptr;
    if (ai != nullptr) {
        GameManager* gm = GameManager::instance.get();
        const bool kills = ai->CheckKillableDamge(static_cast<float>(DamgeGiven),
                                                  static_cast<float>(HeadShotDamage), box->IsHead);
        if (kills && gm != nullptr && gm->IsLastAi(ai->AiIs)) {
            // The last kill: the kill camera shows it. Until the flying bullet exists both
            // weapons take the pistol's path, which keeps normal speed.
            gm->SlowMotionBulletActive(true, false);
            HitEnemy(hit, DamgeGiven, HeadShotDamage, d, false);
            gm->SlowMotionKillCompleted();
        } else {
            HitEnemy(hit, DamgeGiven, HeadShotDamage, d, true);
        }
    }
    HitPoints.push_back(hit.point);
    return hit.point;
}

bool FiringManager::HitEnemy(const engine::RaycastHit& hit, int DamgeGiven, int HeadShotDamage,
                             const engine::Vector3& direction, bool CanHideBody) {
    (void)direction;
    AiHitBox* box = hit.collider ? hit.collider->GetComponent<AiHitBox>() : nullptr;
    if (box == nullptr || !box->myAi) return false;
    AiScriptBase* ai = box->myAi.get();
    ai->GetDamage(static_cast<float>(DamgeGiven), static_cast<float>(HeadShotDamage), box->IsHead,
                  false, CanHideBody);
    return ai->IsDead;
}
