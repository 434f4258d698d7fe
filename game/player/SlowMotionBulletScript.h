#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The bullet of the kill camera. On the mission's last sniper kill the shot places it at the
// weapon's start point, switches it on and hands it the shot; it then flies to the hit point in
// one real second while time runs at 0.0001 of normal speed, the camera riding one of its
// mounts, and applies the shot when it arrives (the body stays in view). A mission flies it at
// most once: it destroys itself on arrival.
//
// With 35 % of the flight left it places the "EnemySlowMoPoint" marker, from which the camera
// watches the impact. A flight shorter than about 2.9 units can arrive (less than 1 unit left)
// before 35 % is left; the marker is then placed on arrival where it would have been, 35 % of
// the way short of the target, so every kill is seen from it.
class SlowMotionBulletScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> BulletBase;                     // the visible body
    std::vector<engine::Ref<engine::Transform>> BulletFollowPoint;  // camera mounts
    int BulletFollowPointIndex = -1;                                // mount chosen
    engine::Vector3 targetTransform;                                // the hit point
    engine::Vector3 IniTransform;                                   // where the flight began
    float TimeToReach = 1.0f;                                       // real seconds
    float BulletMoveSpeed = -1.0f;  // units per second of game time; -1 until set
    float CameraLerpSpeed = 5.0f;   // per second of real time once divided by the time scale
    float totalDistance = -1.0f;    // -1 until set
    bool Isreached = false;
    bool BulletStarted = false;
    bool ShowSlowBullet = false;
    engine::Ref<engine::GameObject> EnemySlowMoPoint;  // none until placed
    engine::RaycastHit hit;                            // the deferred shot
    int DamgeGiven = 0;
    int HeadShotDamage = 0;
    engine::Vector3 RayDirection;

    // The share of the flight left when the marker is placed, and the distance at which the
    // bullet counts as arrived.
    static constexpr float kMarkerShareLeft = 0.35f;
    static constexpr float kArrivalDistance = 1.0f;

    void SetupBullet(bool ShowSlowBulletX, const engine::Vector3& target,
                     const engine::RaycastHit& hitX, int DamgeGivenX, int HeadShotDamageX,
                     const engine::Vector3& RayDirectionX);
    void DestroyBullet();

protected:
    void Update() override;

private:
    void PlaceMarker(const engine::Vector3& at);
    // Made when the flight starts, so that placing it in flight costs nothing.
    engine::Ref<engine::GameObject> markerReserve_;
};
