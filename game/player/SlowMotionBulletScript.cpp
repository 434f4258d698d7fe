/*
 * Flies a bullet to a hit point under slow motion and applies the stored shot on arrival.
 * SetupBullet records the shot, picks a camera mount and works out speeds; Update then moves the
 * bullet, eases the mount and places the marker, and DestroyBullet hands the camera to the marker,
 * delivers the hit and ends the slow motion. Update does nothing until SetupBullet has run, and
 * nothing again once Isreached is set.
 */
#include "game/player/SlowMotionBulletScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/core/GameManager.h"
#include "game/player/CiniCameraController.h"
#include "game/player/FiringManager.h"

void SlowMotionBulletScript::SetupBullet(bool ShowSlowBulletX, const engine::Vector3& target,
                                         const engine::RaycastHit& hitX, int DamgeGivenX,
                                         int HeadShotDamageX,
                                         const engine::Vector3& RayDirectionX) {
    // Called before the time scale is read below, so the speeds are based on the scale in force
    // after this call.
    if (GameManager* gm = GameManager::instance.get()) gm->SlowMotionBulletActive(true, true);
    ShowSlowBullet = ShowSlowBulletX;
    if (BulletBase) BulletBase->SetActive(ShowSlowBullet);
    IniTransform = transform()->position();
    targetTransform = target;
    hit = hitX;
    DamgeGiven = DamgeGivenX;
    HeadShotDamage = HeadShotDamageX;
    RayDirection = RayDirectionX;

    if (!BulletFollowPoint.empty()) {
        BulletFollowPointIndex =
            engine::Random::Range(0, static_cast<int>(BulletFollowPoint.size()));
        if (CiniCameraController* cini = CiniCameraController::instance.get())
            cini->GiveBulletPoint(
                BulletFollowPoint[static_cast<size_t>(BulletFollowPointIndex)].get());
    }

    totalDistance = engine::Vector3::Distance(IniTransform, targetTransform);
    // Speeds in game time that make the flight and the mount easing run in real time. A time
    // scale of 0 (no slow motion to be had) would stop the flight for good: fly in game time.
    const float scale = engine::Time::timeScale > 0.0f ? engine::Time::timeScale : 1.0f;
    // For 50 units, 1 second and a scale of 0.0001 this gives 500000 units per game second; a real
    // frame of 1/60 s then moves the bullet about 0.83 units.
    BulletMoveSpeed = totalDistance / (TimeToReach * scale);
    // The field is divided in place, so a second setup of the same object would divide it again.
    // With 5 and 0.0001 it becomes 50000.
    CameraLerpSpeed /= scale;
    Isreached = false;
    BulletStarted = true;

    if (!markerReserve_) {
        engine::GameObject* marker = engine::GameObject::Create("EnemySlowMoPoint");
        marker->SetActive(false);
        markerReserve_ = marker;
    }
}

void SlowMotionBulletScript::Update() {
    if (!BulletStarted || Isreached) return;
    engine::Transform* self = transform();
    const float dt = engine::Time::deltaTime;
    self->SetPosition(
        engine::Vector3::MoveTowards(self->position(), targetTransform, BulletMoveSpeed * dt));
    if (BulletFollowPointIndex >= 0 &&
        BulletFollowPointIndex < static_cast<int>(BulletFollowPoint.size()))
        if (engine::Transform* mount =
                BulletFollowPoint[static_cast<size_t>(BulletFollowPointIndex)].get()) {
            // Clamped because a long frame could push the product past 1. The mount drifts toward
            // its parent's origin and orientation, by about 0.08 of the remaining offset per 1/60
            // s real frame at the default speed.
            const float k = engine::Mathf::Clamp01(CameraLerpSpeed * dt);
            mount->SetLocalPositionAndRotation(
                engine::Vector3::Lerp(mount->localPosition(), engine::Vector3::zero, k),
                engine::Quaternion::Slerp(mount->localRotation(), engine::Quaternion::identity, k));
        }
    const float left = engine::Vector3::Distance(self->position(), targetTransform);
    // On a 50 unit flight the marker drops once 17.5 units or less are left. The test on
    // totalDistance avoids dividing by zero when start and target coincide; such a flight arrives
    // on its first update.
    if (!EnemySlowMoPoint && totalDistance > 0.0f && left / totalDistance <= kMarkerShareLeft)
        PlaceMarker(self->position());
    if (left < kArrivalDistance && !Isreached) DestroyBullet();
}

void SlowMotionBulletScript::PlaceMarker(const engine::Vector3& at) {
    engine::GameObject* marker = markerReserve_.get();
    // The reserve is a reference to a scene object that may have gone since setup, so a new one is
    // made if needed.
    if (marker == nullptr) {
        marker = engine::GameObject::Create("EnemySlowMoPoint");
        markerReserve_ = marker;
    }
    marker->transform()->SetPositionAndRotation(at, transform()->rotation());
    marker->SetActive(true);
    // Setting this is what stops Update and DestroyBullet from placing the marker a second time.
    EnemySlowMoPoint = marker;
}

void SlowMotionBulletScript::DestroyBullet() {
    // Set first, so that Update stays idle whatever the calls below trigger.
    Isreached = true;
    engine::Transform* self = transform();
    // For a 2 unit flight the marker lands 1.3 units from the start, 0.7 short of the target.
    if (!EnemySlowMoPoint)
        PlaceMarker(engine::Vector3::Lerp(IniTransform, targetTransform, 1.0f - kMarkerShareLeft));
    engine::Transform* marker = EnemySlowMoPoint->transform();
    // If Update placed the marker in this same frame it sits exactly on the bullet, leaving no
    // direction to look in; it then keeps the bullet's rotation.
    if ((self->position() - marker->position()).sqrMagnitude() > 0.0f)
        marker->LookAt(self->position());
    if (CiniCameraController* cini = CiniCameraController::instance.get())
        cini->GiveBulletPoint(marker);
    // Copies: what the hit sets off may run anything, this bullet's fields included.
    const engine::RaycastHit shot = hit;
    const engine::Vector3 direction = RayDirection;
    if (FiringManager* firing = FiringManager::instance.get())
        firing->HitEnemy(shot, DamgeGiven, HeadShotDamage, direction, false);
    if (GameManager* gm = GameManager::instance.get()) gm->SlowMotionBulletActive(false, true);
    engine::Object::Destroy(gameObject());
}
