/*
 * Stores each new dimension first, then calls ShapeChanged_, even for an equal value.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged_();
}

void SphereCollider::SetRadius(float value) {
    radius_ = value;
    ShapeChanged_();
}

}  // namespace engine
