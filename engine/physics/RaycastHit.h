#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray struck. The references are weak, so a hit kept for later (a bullet in flight)
// reads null once its collider is gone.
struct RaycastHit {
    Vector3 point;           // world space, on the collider's surface
    Vector3 normal;          // unit, facing the ray's origin side of the surface
    float distance = 0;      // from the ray's origin to point
    int triangleIndex = -1;  // mesh colliders only
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's attached body, if any
    // The body's transform when the collider has a body, else the collider's own, as the
    // engine reports it.
    Ref<Transform> transform;
};

}  // namespace engine
