#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"

namespace engine {

namespace physics_internal {
class WorldImpl;
}

// The world's physics simulation: owns the Bullet world, steps it at every fixed step (after
// FixedUpdate), writes dynamic bodies back to their transforms and delivers trigger and
// collision messages. Colliders and bodies register with it when they become active.
// Messages go to every MonoBehaviour on the collider's object (disabled ones included, as the
// engine does) and on its body's object; OnCollisionEnter needs a dynamic body on one side.
class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current world's physics, created on first use; null without a world.
    static PhysicsWorld* Get();
    // The current world's physics if it exists.
    static PhysicsWorld* Find();

    void OnFixedStep(float dt) override;

    int colliderCount() const;
    int rigidbodyCount() const;

    physics_internal::WorldImpl& impl_() const { return *impl_ptr_; }

private:
    std::unique_ptr<physics_internal::WorldImpl> impl_ptr_;
};

}  // namespace engine
