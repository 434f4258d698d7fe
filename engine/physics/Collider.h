#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
struct ColliderState;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// A shape on an object's layer that rays, overlaps and rigid bodies collide with. It follows
// its transform, world scale included: moved colliders are synced before every query and
// physics step. A collider under a Rigidbody (on its object or below it) moves with that body.
class Collider : public Behaviour {
public:
    ~Collider() override;

    ColliderShape shape() const;
    // Triggers take part in queries (see Physics::queriesHitTriggers) and report
    // OnTriggerEnter/Exit, but nothing collides with them. As in the engine, a pair reports only
    // when one side has a Rigidbody (kinematic or not), and a collider that is disabled or
    // destroyed leaves without OnTriggerExit.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // The Rigidbody this collider moves with (on this object or the nearest ancestor), if any.
    Rigidbody* attachedRigidbody() const;

    // Nearest point of the collider to `position`, world space; `position` itself when it is
    // inside. Mesh colliders answer with their bounding box.
    Vector3 ClosestPoint(Vector3 position) const;
    // World-space axis-aligned bounds.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    // This collider alone, whatever its layer or trigger flag.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance) const;

    physics_internal::ColliderState& state_() const { return *state_ptr_; }

protected:
    explicit Collider(ColliderShape shape);

    void InternalEnable() override;
    void InternalDisable() override;
    // Subclasses call this after any change of their dimensions.
    void ShapeChanged_();

private:
    std::unique_ptr<physics_internal::ColliderState> state_ptr_;
    bool isTrigger_ = false;
};

}  // namespace engine
