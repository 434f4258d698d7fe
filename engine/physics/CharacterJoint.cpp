/*
 * Adds the joint's state to the physics world on enable and removes it on disable or destruction,
 * whenever the state's world pointer is set.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

CharacterJoint::CharacterJoint()
    : state_ptr_(std::make_unique<physics_internal::JointState>(this)) {}

CharacterJoint::~CharacterJoint() {
    if (state_ptr_->world != nullptr) state_ptr_->world->RemoveJoint(state_ptr_.get());
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    physics_internal::WorldImpl* world = state_ptr_->world;
    // Without a world the new body is only stored, for InternalEnable to add later; otherwise the
    // joint is removed and added again.
    if (world == nullptr) return;
    world->RemoveJoint(state_ptr_.get());
    world->AddJoint(state_ptr_.get());
}

void CharacterJoint::InternalEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->impl_().AddJoint(state_ptr_.get());
}

void CharacterJoint::InternalDisable() {
    if (state_ptr_->world != nullptr) state_ptr_->world->RemoveJoint(state_ptr_.get());
}

}  // namespace engine
