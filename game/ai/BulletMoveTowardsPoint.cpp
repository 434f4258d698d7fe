/*
 * Steps a fired bullet towards its point each frame and switches it off on arrival or beyond its
 * range.
 */
#include "game/ai/BulletMoveTowardsPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// Place the bullet at its start before this call: the range is measured from wherever it stands
// now.
void BulletMoveTowardsPoint::SetupBullet(const engine::Vector3& targetTransformX) {
    IniTransform = transform()->position();
    targetTransform = targetTransformX;
    Isreached = false;
    BulletStarted = true;
}

void BulletMoveTowardsPoint::DestroyBullet() {
    Isreached = true;
    BulletStarted = false;
    // Back to the pool rather than destroyed: the gun reuses its ten bullets.
    gameObject()->SetActive(false);
}

void BulletMoveTowardsPoint::Update() {
    if (!BulletStarted || Isreached) return;
    engine::Transform* t = transform();
    // MoveTowards stops at the target instead of passing it, so the arrival test below is met.
    const engine::Vector3 next = engine::Vector3::MoveTowards(
        t->position(), targetTransform, speed * static_cast<float>(engine::Time::deltaTime));
    t->SetPosition(next);
    if (engine::Vector3::Distance(next, IniTransform) > MaxBulletRage ||
        engine::Vector3::Distance(next, targetTransform) < 0.01f)
        DestroyBullet();
}
