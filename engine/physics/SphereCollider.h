#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; under non-uniform scale its radius follows the largest axis, as the engine's.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine
