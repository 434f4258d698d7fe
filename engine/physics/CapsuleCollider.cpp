/*
 * Stores a capsule's dimensions and axis, calling ShapeChanged_ after each accepted change.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Debug.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged_();
}

void CapsuleCollider::SetRadius(float value) {
    radius_ = value;
    ShapeChanged_();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = value;
    ShapeChanged_();
}

void CapsuleCollider::SetDirection(int axis) {
    // An axis of 3, for example, is logged and dropped before ShapeChanged_, so direction_ stays
    // within 0 to 2.
    if (axis < 0 || axis > 2) {
        Debug::LogError("[Physics] CapsuleCollider direction must be 0, 1 or 2, not ", axis,
                        " (on ", name(), "); keeping ", direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged_();
}

}  // namespace engine
