#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider towards this one
    float separation = 0;  // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A contact as seen by the object that receives OnCollisionEnter: the fields name the other
// side, as the engine's do.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    Ref<GameObject> gameObject;
    Vector3 relativeVelocity;  // other minus this, at the first contact, world space
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];

    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

}  // namespace engine
