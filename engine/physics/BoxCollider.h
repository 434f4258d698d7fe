#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units) centred at `center` in the object's local space.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value);

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
