/*
 * Chooses an effect pool for each hit and places an object from it at the hit point, turned along
 * the surface normal. Scenery and body hits go through CreateImpactOnPointFromPool, where a perk
 * set by SetBulletPerk overrides the pool passed in. Blood ponds and enemy misses go to their
 * pools directly and so are unaffected by the perk.
 */
#include "game/player/LayerAndTagCheckerManager.h"

#include "common/PoolHandler.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

void LayerAndTagCheckerManager::Awake() {
    if (instance == nullptr) instance = this;
}

// Returns null for None as well as for a perk whose pool is not assigned, so callers must allow
// for null.
PoolHandler* LayerAndTagCheckerManager::PerkPool() const {
    switch (CurrentBulletPerkInUse) {
        case PerkBulletType::Fire:
            return ImpactPools.FireBulletImpact.get();
        case PerkBulletType::Ice:
            return ImpactPools.IceBulletImpact.get();
        case PerkBulletType::Lighting:
            return ImpactPools.LightingBulletImpact.get();
        case PerkBulletType::None:
            break;
    }
    return nullptr;
}

engine::GameObject* LayerAndTagCheckerManager::CreateImpactOnPointFromPool(
    PoolHandler* pool, const engine::Vector3& point, const engine::Vector3& normal,
    engine::Transform* parent) {
    // The perk replaces the caller's pool even if its own pool is unset; in that case nothing is
    // placed, with no fall back to the pool passed in.
    if (CurrentBulletPerkInUse != PerkBulletType::None) pool = PerkPool();
    if (pool == nullptr) return nullptr;
    // A zero normal gives no direction to look along, so the effect is placed unrotated.
    const engine::Quaternion facing = normal.sqrMagnitude() > 0.0f
                                          ? engine::Quaternion::LookRotation(normal)
                                          : engine::Quaternion::identity;
    return pool->UsePool(point, facing, parent);
}

void LayerAndTagCheckerManager::CheckEvnImpact(engine::GameObject* HitObject,
                                               const engine::Vector3& point,
                                               const engine::Vector3& normal) {
    // A missing HitObject still gets an impact; only an object with this tag suppresses it.
    if (HitObject != nullptr && HitObject->CompareTag("IgnoreImpact")) return;
    CreateImpactOnPointFromPool(ImpactPools.DirtImpactPool.get(), point, normal, nullptr);
}

void LayerAndTagCheckerManager::BloodImapctSpwan(engine::GameObject* HitObject,
                                                 const engine::Vector3& point,
                                                 const engine::Vector3& normal, bool IsKilled,
                                                 engine::Transform* body) {
    if (CurrentBulletPerkInUse != PerkBulletType::None)
        CreateImpactOnPointFromPool(PerkPool(), point, normal, nullptr);
    // The effect is parented to the object that was hit, so it moves along with it; without a
    // HitObject it is left unparented.
    CreateImpactOnPointFromPool(ImpactPools.BloodImapctPool.get(), point, normal,
                                HitObject ? HitObject->transform() : nullptr);
    // The pond needs both a kill and a body, and hangs on the body rather than on the part that
    // was hit.
    if (IsKilled && body != nullptr)
        if (PoolHandler* pond = ImpactPools.BloodPondPool.get()) pond->UsePoolAsChild(body);
}

void LayerAndTagCheckerManager::CreateAiMissFireParticals(const engine::Vector3& point,
                                                          const engine::Vector3& normal) {
    // Enemy misses are never perk shots: straight from the dirt pool.
    if (PoolHandler* dirt = ImpactPools.DirtImpactPool.get()) {
        // The same zero-normal rule as in CreateImpactOnPointFromPool, repeated because this path
        // bypasses that method and its perk override.
        const engine::Quaternion facing = normal.sqrMagnitude() > 0.0f
                                              ? engine::Quaternion::LookRotation(normal)
                                              : engine::Quaternion::identity;
        dirt->UsePool(point, facing, nullptr);
    }
}
