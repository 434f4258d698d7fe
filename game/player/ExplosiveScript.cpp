/*
 * Blows a barrel up once. The barrel's own collider goes off first, then the broken parts are
 * freed and thrown, the animation and effect start, and last a sphere query finds what the blast
 * reaches. Agents, other barrels and chests each react in their own way, and a barrel that is
 * reached runs its whole blast inside this one's loop.
 */
#include "game/player/ExplosiveScript.h"

#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AiHitBox.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/player/ChestScript.h"

void ExplosiveScript::ExplodeObject() {
    if (IsUsed) return;
    // Set before the blast because a chain can come back: if this barrel sets off a second one
    // whose query finds this one, that call must return at once instead of recursing without end.
    IsUsed = true;
    if (engine::Collider* c = Barrelcollider.get()) c->SetEnabled(false);
    gameObject()->tag = "Untagged";
    const engine::Vector3 centre = transform()->position();
    for (auto& ref : BrokenParts) {
        engine::GameObject* part = ref.get();
        if (part == nullptr) continue;
        // The part keeps its world pose but leaves the barrel, so moving or hiding the barrel
        // afterwards no longer affects it.
        part->transform()->SetParent(nullptr, true);
        // The remover schedules its check when switched on, so its delay must be set first.
        if (BrokenPartsShouldDestroy) {
            auto* remover = part->GetComponent<AutoDisablerOrDestroyer>();
            if (remover == nullptr) remover = part->AddComponent<AutoDisablerOrDestroyer>();
            remover->IsToDestroy = true;
            remover->DelayToCheck = TimeDelayBrokenPartsShouldDestroy;
            if (part->activeSelf()) {
                // Already showing: its check was scheduled with the old delay.
                remover->SetEnabled(false);
                remover->SetEnabled(true);
            }
        }
        if (!part->activeSelf()) part->SetActive(true);
        if (auto* body = part->GetComponent<engine::Rigidbody>()) {
            // A kinematic body ignores forces, so this must come before the impulse.
            body->SetIsKinematic(false);
            body->AddExplosionForce(ExplosionForce, centre, ExplotionRadius, ExplosionForceUpwards,
                                    engine::ForceMode::Impulse);
        }
    }
    if (engine::Animator* a = BarrelAnimator.get()) a->SetTrigger("Exploded");
    if (engine::GameObject* fx = ExplosionFX.get()) {
        fx->SetActive(true);
        fx->transform()->SetParent(nullptr, true);
    }
    // Trigger colliders count too. The buffer takes 64 colliders, and what does not fit is left
    // out of the blast. Entries from n on are not from this query.
    const int n = engine::Physics::OverlapSphereNonAlloc(centre, ExplotionRadius, inBlast_.data(),
                                                         static_cast<int>(inBlast_.size()), layer,
                                                         engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < n; ++i) {
        engine::Collider* c = inBlast_[static_cast<size_t>(i)];
        if (c == nullptr) continue;
        engine::GameObject* other = c->gameObject();
        if (auto* box = other->GetComponent<AiHitBox>()) {
            // No damage figures are passed; the third argument, false for a bullet, marks the
            // blast. An agent with several boxes in the radius gets one call for each.
            box->GetDamage(0, 0, true, PerkBulletType::None, true);
            if (auto* body = c->attachedRigidbody())
                body->AddExplosionForce(ExplosionForce, centre, ExplotionRadius,
                                        ExplosionForceUpwards, engine::ForceMode::Impulse);
        } else if (auto* barrel = other->GetComponent<ExplosiveScript>()) {
            barrel->ExplodeObject();
        } else if (auto* chest = other->GetComponent<ChestScript>()) {
            chest->ExplodeChest(0.15f);
        }
    }
    // Reported per barrel, whether shot or set off by another, so a chain of three reports three
    // times.
    UserEngagementContent::UserEngagementHandshake_AchievementsManager::Report(
        UserEngagementContent::AchievementType::ShootExplosive);
}
