/*
 * Validates a triangle list, builds Bullet's triangle tree over it and swaps the result in under
 * the collider. The shared state holds only a raw pointer to the mesh data owned here, so the
 * collider leaves the physics world before that data is replaced or freed, and rejoins it after a
 * replacement.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Debug.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace engine {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Bullet reads vertices as packed floats");

MeshCollider::MeshCollider()
    : Collider(ColliderShape::Mesh), mesh_ptr_(std::make_unique<physics_internal::MeshData>()) {
    state_().mesh = mesh_ptr_.get();
}

// Members are destroyed before the base destructor runs, so the removal in ~Collider would come
// too late for the mesh data.
MeshCollider::~MeshCollider() {
    // Leave the physics world while the triangle tree its object uses still exists.
    if (state_().world != nullptr) state_().world->RemoveCollider(&state_());
}

const std::vector<Vector3>& MeshCollider::vertices() const {
    return mesh_ptr_->vertices;
}
const std::vector<int>& MeshCollider::triangles() const {
    return mesh_ptr_->triangles;
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    auto data = std::make_unique<physics_internal::MeshData>();
    bool ok = triangles.size() % 3 == 0;
    for (size_t i = 0; ok && i < triangles.size(); ++i)
        ok = triangles[i] >= 0 && static_cast<size_t>(triangles[i]) < vertices.size();
    // An empty index list passes the check: the result is an empty mesh without an error, and the
    // return value is true.
    if (!ok) {
        Debug::LogError("[Physics] MeshCollider on ", name(), ": ", triangles.size(),
                        " indices do not form triangles of ", vertices.size(),
                        " vertices; the collider is left empty");
    } else if (!triangles.empty()) {
        physics_internal::InstallAllocator();
        data->vertices = std::move(vertices);
        data->triangles = std::move(triangles);
        // The bounds start at a vertex that is in use and grow over indexed vertices only, so
        // unreferenced vertices do not widen them.
        data->localMin = data->localMax = data->vertices[static_cast<size_t>(data->triangles[0])];
        for (int index : data->triangles) {
            const Vector3 v = data->vertices[static_cast<size_t>(index)];
            data->localMin = Vector3::Min(data->localMin, v);
            data->localMax = Vector3::Max(data->localMax, v);
        }
        // Bullet keeps these pointers and does not copy the arrays, so both vectors must already
        // be in their final place and must not be resized later. Moving the unique_ptr below
        // leaves their addresses unchanged. Strides are in bytes, and 6 indices make 2 triangles.
        data->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(data->triangles.size() / 3), data->triangles.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(data->vertices.size()),
            &data->vertices[0].x, static_cast<int>(sizeof(Vector3)));
        data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
    }
    // The Bullet objects point into the old tree: leave the world before replacing it.
    physics_internal::WorldImpl* world = state_().world;
    if (world != nullptr) world->RemoveCollider(&state_());
    mesh_ptr_ = std::move(data);
    state_().mesh = mesh_ptr_.get();
    ++state_().paramSerial;
    // The world was remembered before the removal so that the same one takes the collider back. A
    // collider in no world just gets the new data.
    if (world != nullptr) world->AddCollider(&state_());
    return ok;
}

}  // namespace engine
