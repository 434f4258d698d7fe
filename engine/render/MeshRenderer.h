#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// The engine's primitive meshes, with its values.
enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// A primitive shape of a flat colour (material.color): all the front end needs to draw every
// object of a level. `size` is the shape's full extent along its local axes, before the
// transform's scale: a sphere of size (1, 1, 1) has radius 0.5; capsules and cylinders stand
// along y with diameter x; a plane lies in xz, a quad in xy facing -z.
class MeshRenderer : public Renderer {
public:
    explicit MeshRenderer(PrimitiveType shape_ = PrimitiveType::Cube)
        : shape(shape_), size(DefaultSize(shape_)) {}

    PrimitiveType shape;
    Vector3 size;
    Vector3 center;  // local offset of the shape from the object's origin

    Bounds bounds() const override;

    // The engine's primitive dimensions: unit cube and sphere, capsule and cylinder 1 wide and
    // 2 high, plane 10 × 10, quad 1 × 1.
    static Vector3 DefaultSize(PrimitiveType shape);
};

}  // namespace engine
