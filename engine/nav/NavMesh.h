#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

namespace nav_internal {
struct NavMeshImpl;
}

// A built navigation mesh and the queries on it. Made by NavMeshBuilder and installed for a
// world through NavMeshSystem; agents walk on the installed one.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The mesh installed in the current world, if any.
    static NavMesh* active();

    // Nearest point of the mesh within maxDistance of sourcePosition.
    bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                        int areaMask = AllAreas) const;
    // A path between points near the mesh. False (status PathInvalid) when either end is far
    // from it; a target that cannot be reached gives a partial path to the nearest reachable
    // point, and true.
    bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                       NavMeshPath& path) const;
    // Walks the mesh surface from source towards target; true, with the stopping point in
    // hit, when an edge of the mesh blocks the way.
    bool Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit,
                 int areaMask = AllAreas) const;

    int polygonCount() const;
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    const NavMeshBuildSettings& settings() const;

    nav_internal::NavMeshImpl& impl_() const { return *impl_ptr_; }
    explicit NavMesh(std::unique_ptr<nav_internal::NavMeshImpl> impl);

private:
    std::unique_ptr<nav_internal::NavMeshImpl> impl_ptr_;
};

}  // namespace engine
