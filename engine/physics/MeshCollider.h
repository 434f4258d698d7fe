#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace physics_internal {
struct MeshData;
}

// Static level geometry from a triangle list in the object's local space (three indices per
// triangle, wound clockwise seen from the front: the front normal is Cross(b - a, c - a)).
// It does not move with a dynamic body: under one it stays where its transform puts it.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // False (and an empty mesh, with a logged error) when the indices do not form triangles
    // of these vertices.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const;
    const std::vector<int>& triangles() const;
    int triangleCount() const { return static_cast<int>(triangles().size() / 3); }

    physics_internal::MeshData* mesh_() const { return mesh_ptr_.get(); }

private:
    std::unique_ptr<physics_internal::MeshData> mesh_ptr_;
};

}  // namespace engine
