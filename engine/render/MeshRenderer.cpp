/*
 * Gives each primitive shape its default extents and turns a shape's local box into a world-space
 * box that encloses it.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Vector3 MeshRenderer::DefaultSize(PrimitiveType shape) {
    switch (shape) {
        case PrimitiveType::Sphere:
            return {1, 1, 1};
        case PrimitiveType::Capsule:
            return {1, 2, 1};
        case PrimitiveType::Cylinder:
            return {1, 2, 1};
        case PrimitiveType::Cube:
            return {1, 1, 1};
        case PrimitiveType::Plane:
            return {10, 0, 10};
        case PrimitiveType::Quad:
            return {1, 1, 0};
    }
    return {1, 1, 1};
}

Bounds MeshRenderer::bounds() const {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector3 h = size * 0.5f;
    // The world box of the eight transformed corners of the local box.
    const Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values add up the reach of the three local axes whatever their signs: a unit
        // cube turned 45 degrees about y gets the x extent 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
        e[row] = std::abs(m(row, 0)) * h.x + std::abs(m(row, 1)) * h.y + std::abs(m(row, 2)) * h.z;
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

}  // namespace engine
