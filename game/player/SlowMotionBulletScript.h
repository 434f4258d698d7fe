#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

// The bullet of the kill camera: on the mission's last sniper kill it is placed at the weapon's
// start point and handed the shot; the hit is applied when it arrives.
//
// The flight itself (slow time, the camera riding the bullet, the hit on arrival) comes with the
// kill camera; until then FlightAvailable() is false and the shot takes the pistol's path.
class SlowMotionBulletScript : public engine::MonoBehaviour {
public:
    bool ShowSlowBullet = false;
    engine::Vector3 Target;
    engine::RaycastHit Hit;
    int DamgeGiven = 0;
    int HeadShotDamage = 0;
    engine::Vector3 RayDirection;

    void SetupBullet(bool ShowSlowBulletX, const engine::Vector3& target,
                     const engine::RaycastHit& hit, int DamgeGivenX, int HeadShotDamageX,
                     const engine::Vector3& RayDirectionX);
    bool FlightAvailable() const { return false; }
};
