/*
 * Keeps a body's settings and passes velocities, pushes and moves on to Bullet through the state
 * it shares with the physics world. Enabling registers that state with the world. Setting changes
 * are then reported to the world, while velocities set before a Bullet body exists wait in the
 * state. Pushes go through one gate that readies and wakes the body, and are dropped for kinematic
 * or unregistered bodies. Moves of a registered body are only noted down for the next physics
 * step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

using physics_internal::FromBt;
using physics_internal::ToBt;

Rigidbody::Rigidbody() : state_ptr_(std::make_unique<physics_internal::BodyState>(this)) {}

// The world holds a raw pointer to the state, which dies with this object, so a body still
// registered has to be taken out first.
Rigidbody::~Rigidbody() {
    if (state_ptr_->world != nullptr) state_ptr_->world->RemoveBody(state_ptr_.get());
}

void Rigidbody::InternalEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->impl_().AddBody(state_ptr_.get());
}

void Rigidbody::InternalDisable() {
    if (state_ptr_->world != nullptr) state_ptr_->world->RemoveBody(state_ptr_.get());
}

// Does nothing while unregistered; the new value just stays in its field.
void Rigidbody::ModeChanged_() {
    if (state_ptr_->world != nullptr) state_ptr_->world->BodyModeChanged(state_ptr_.get());
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    ModeChanged_();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    ModeChanged_();
}

void Rigidbody::SetMass(float value) {
    // Bullet treats a mass of 0 as an immovable body, so zero and negative values become 1e-7 and
    // the body stays dynamic.
    mass_ = std::max(value, 1e-7f);
    ModeChanged_();
}

void Rigidbody::SetDrag(float value) {
    drag_ = std::max(value, 0.0f);
    ModeChanged_();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(value, 0.0f);
    ModeChanged_();
}

void Rigidbody::SetSleepThreshold(float value) {
    sleepThreshold_ = std::max(value, 0.0f);
    ModeChanged_();
}

Vector3 Rigidbody::velocity() const {
    auto& s = *state_ptr_;
    // A parked body's velocity may still be held as an unevaluated move, so it is written into the
    // Bullet body before being read there.
    if (s.parked) s.world->SettleParkedVelocity(&s);
    return s.body ? FromBt(s.body->getLinearVelocity()) : s.initialVelocity;
}

void Rigidbody::SetVelocity(Vector3 value) {
    auto& s = *state_ptr_;
    if (!s.body) {
        s.initialVelocity = value;
        return;
    }
    // The deferred velocity is settled first, so that working it out later can't replace the value
    // set here.
    if (s.parked) s.world->SettleParkedVelocity(&s);
    s.body->setLinearVelocity(ToBt(value));
    // Bullet doesn't wake a sleeping body when its velocity is set, so without this the body would
    // stay where it is.
    if (!isKinematic_) s.body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    auto& s = *state_ptr_;
    if (s.parked) s.world->SettleParkedVelocity(&s);
    return s.body ? FromBt(s.body->getAngularVelocity()) : s.initialAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    auto& s = *state_ptr_;
    if (!s.body) {
        s.initialAngularVelocity = value;
        return;
    }
    if (s.parked) s.world->SettleParkedVelocity(&s);
    s.body->setAngularVelocity(ToBt(value));
    if (!isKinematic_) s.body->activate(true);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    auto& s = *state_ptr_;
    // Brings the compound up to date, since the centre depends on which colliders it holds.
    if (s.world != nullptr) s.world->ReadyBody(&s);
    const Transform* t = transform();
    // centerOfMass carries no scale, so only rotation and position apply: (0, 1, 0) on a body at
    // (5, 0, 0) turned 90 degrees about z gives (4, 0, 0).
    return t->position() + t->rotation() * s.centerOfMass;
}

namespace {

// The body ready to take a push, or null when pushes do nothing (kinematic or not simulated).
btRigidBody* Pushable(const Rigidbody& rb) {
    auto& s = rb.state_();
    if (s.world == nullptr || rb.isKinematic()) return nullptr;
    btRigidBody* b = s.world->ReadyBody(&s);
    if (b != nullptr) b->activate(true);
    return b;
}

}  // namespace

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Pushable(*this);
    if (b == nullptr) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass again: 3 on a mass of 2 is applied as a force of 6 and
            // accelerates the body by 3.
            b->applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(force));
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* b = Pushable(*this);
    if (b == nullptr) return;
    // Bullet takes the lever arm from the centre of mass, not a world point.
    const btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(force * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(ToBt(force * mass_), rel);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Pushable(*this);
    if (b == nullptr) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Inverting the world inverse inertia gives the inertia tensor, the rotational
            // counterpart of multiplying by mass.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(torque));
            break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    btRigidBody* b = Pushable(*this);
    if (b == nullptr) return;
    const auto& s = *state_ptr_;
    const Vector3 com = FromBt(b->getCenterOfMassPosition());
    float distance = Vector3::Distance(com, explosionPosition);
    if (!s.colliders.empty()) {
        distance = Mathf::Infinity;
        for (physics_internal::ColliderState* cs : s.colliders) {
            // ClosestPoint takes the state as const and can't refresh it, so the cached geometry
            // is updated beforehand.
            physics_internal::EnsureGeometry(*cs);
            const Vector3 p = physics_internal::ClosestPoint(*cs, explosionPosition);
            distance = std::min(distance, Vector3::Distance(p, explosionPosition));
        }
    }
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // With a force of 100, a radius of 10 and a closest point 4 away, the falloff is 0.6 and the
    // push 60.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // Lowering the origin tilts the push upwards; the falloff above still uses the real centre.
    const Vector3 from = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
    Vector3 dir = com - from;
    // A centre of mass practically on the origin gives no usable direction, so the push goes
    // straight up.
    dir = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3::up;
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
    auto& s = *state_ptr_;
    if (s.world == nullptr || isKinematic_) return;
    s.world->ReadyBody(&s);
    // Velocities are cleared so that the body doesn't resume its old motion when woken.
    s.body->setLinearVelocity(btVector3(0, 0, 0));
    s.body->setAngularVelocity(btVector3(0, 0, 0));
    s.body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    auto& s = *state_ptr_;
    if (s.body && !isKinematic_) s.body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const auto& s = *state_ptr_;
    return s.body && !isKinematic_ && s.body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(Vector3 position) {
    auto& s = *state_ptr_;
    if (s.world == nullptr) {
        transform()->SetPosition(position);
        return;
    }
    // Position and rotation have separate flags, so either can be moved alone; a second call
    // before the step replaces the target.
    s.hasPendingPosition = true;
    s.pendingPosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    auto& s = *state_ptr_;
    if (s.world == nullptr) {
        transform()->SetRotation(rotation);
        return;
    }
    s.hasPendingRotation = true;
    s.pendingRotation = rotation.normalized();
}

}  // namespace engine
