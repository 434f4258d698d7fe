/*
 * Stores a box's centre and size, calling ShapeChanged_ after each change.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged_();
}

void BoxCollider::SetSize(Vector3 value) {
    size_ = value;
    ShapeChanged_();
}

}  // namespace engine
