#pragma once

#include <string>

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

    // The model a front end with models draws in place of the shape: a key of the content's
    // models table ("Enemy", "Viper 9", "BuildingLeft"); empty draws the shape. Only how it
    // looks changes: bounds, colliders and what the bot sees stay the shape's.
    std::string model;
    // One node of the model (a ragdoll bone's piece, in the bone's own frame); empty draws
    // every node where the model places it.
    std::string modelNode;
    // A map piece authored in a unit box is stretched to `size` around `center`; otherwise
    // the model keeps its own metres with its origin at the object's.
    bool modelFitsSize = false;
    // A detail the model already shows (a look part of a body): drawn only when `model` has
    // no file, as the plain shapes' stand-in for it.
    bool drawOnlyWithoutModel = false;

    Bounds bounds() const override;

    // The engine's primitive dimensions: unit cube and sphere, capsule and cylinder 1 wide and
    // 2 high, plane 10 × 10, quad 1 × 1.
    static Vector3 DefaultSize(PrimitiveType shape);
};

}  // namespace engine
