/*
 * Keeps one physics state record per collider component and routes changes and questions through
 * it. Enabling hands the record to the physics world, and the record's world pointer then decides
 * whether a change must be reported, whether a removal is due and where the attached body is
 * looked up. Geometric questions refresh the cached geometry first and do not ask whether the
 * collider is in a world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

Collider::Collider(ColliderShape shape)
    : state_ptr_(std::make_unique<physics_internal::ColliderState>(this, shape)) {}

Collider::~Collider() {
    // The world works with a raw pointer to the state, so it has to let go before the unique_ptr
    // frees it.
    if (state_ptr_->world != nullptr) state_ptr_->world->RemoveCollider(state_ptr_.get());
}

ColliderShape Collider::shape() const {
    return state_ptr_->shape;
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (state_ptr_->world != nullptr) state_ptr_->world->ColliderChanged(state_ptr_.get());
}

Rigidbody* Collider::attachedRigidbody() const {
    // In a world the link to the body is already resolved, and a collider without one answers null
    // with no search. Outside a world the hierarchy is searched instead.
    if (state_ptr_->world != nullptr)
        return state_ptr_->body != nullptr ? state_ptr_->body->owner : nullptr;
    return GetComponentInParent<Rigidbody>();
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    physics_internal::EnsureGeometry(*state_ptr_);
    return physics_internal::ClosestPoint(*state_ptr_, position);
}

Vector3 Collider::boundsMin() const {
    return physics_internal::EnsureGeometry(*state_ptr_).aabbMin;
}
Vector3 Collider::boundsMax() const {
    return physics_internal::EnsureGeometry(*state_ptr_).aabbMax;
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo,
                       float maxDistance) const {
    const float len = direction.magnitude();
    // The negated comparison also turns away a NaN distance. The length check keeps the division
    // below from dividing by zero.
    if (len < 1e-12f || !(maxDistance > 0.0f)) return false;
    const Vector3 d = direction / len;
    physics_internal::EnsureGeometry(*state_ptr_);
    physics_internal::RayResult r;
    // The cap turns an infinite maxDistance into a finite one. Because d has unit length, r.t is a
    // world distance: direction (0,0,2) becomes (0,0,1), and t = 3 gives a point 3 units along z.
    // On a miss hitInfo is left as it was.
    if (!physics_internal::RayTest(*state_ptr_, origin, d, std::min(maxDistance, 1.0e6f),
                                   Physics::queriesHitBackfaces, r))
        return false;
    hitInfo.point = origin + d * r.t;
    hitInfo.normal = r.normal;
    hitInfo.distance = r.t;
    hitInfo.triangleIndex = r.triangle;
    hitInfo.collider = const_cast<Collider*>(this);
    Rigidbody* rb = attachedRigidbody();
    hitInfo.rigidbody = rb;
    hitInfo.transform = rb != nullptr ? rb->transform() : transform();
    return true;
}

void Collider::InternalEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->impl_().AddCollider(state_ptr_.get());
}

void Collider::InternalDisable() {
    if (state_ptr_->world != nullptr) state_ptr_->world->RemoveCollider(state_ptr_.get());
}

void Collider::ShapeChanged_() {
    // The serial advances even outside a world; only the notification needs one.
    ++state_ptr_->paramSerial;
    if (state_ptr_->world != nullptr) state_ptr_->world->ColliderChanged(state_ptr_.get());
}

}  // namespace engine
