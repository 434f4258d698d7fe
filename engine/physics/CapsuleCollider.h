#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis: `height` is the full length including both caps (a height
// below twice the radius gives a sphere); `direction` 0, 1, 2 is the x, y or z axis.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
