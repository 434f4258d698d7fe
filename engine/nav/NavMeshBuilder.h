#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class Transform;

// Builds navigation meshes from world-space triangles (three indices per triangle, wound as
// mesh colliders are: the walkable side is the one Cross(b - a, c - a) points to). The last few
// builds are kept, so loading the same map again does not rebuild its mesh; with a disk cache
// folder set, built meshes are also kept there (one file per geometry and settings) for the
// next start.
class NavMeshBuilder {
public:
    // Null, with a logged error, for bad input or a failed build.
    static std::unique_ptr<NavMesh> Build(const std::vector<Vector3>& vertices,
                                          const std::vector<int>& triangles,
                                          const NavMeshBuildSettings& settings = {});
    // Appends the world-space triangles of every enabled solid MeshCollider and BoxCollider at
    // or below root (active objects only) whose layer is in layerMask.
    static void CollectColliderGeometry(const Transform* root, int layerMask,
                                        std::vector<Vector3>& vertices,
                                        std::vector<int>& triangles);
    static std::unique_ptr<NavMesh> BuildFromColliders(const Transform* root, int layerMask,
                                                       const NavMeshBuildSettings& settings = {});
    // Builds the meshes of several inputs at once, each on a thread of its own, into the
    // caches, so that the Build calls that follow take them from there. What fails is logged
    // and built (and logged) again by the Build that needs it.
    struct Input {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        NavMeshBuildSettings settings;
    };
    static void BuildAll(const std::vector<Input>& inputs);
    // Starts building the meshes not yet cached or being built, each on a thread of its own,
    // and returns at once: a Build of one of them meanwhile waits for its thread instead of
    // building it again. Bad input is skipped (the Build that needs it logs why).
    static void Prefetch(std::vector<Input> inputs);
    // Waits for the meshes Prefetch started first. Empty (the default) keeps no files. A damaged,
    // stale or foreign file is never trusted: it is reported, rebuilt and written again.
    static void SetDiskCacheFolder(const std::filesystem::path& folder);
    // Waits for the meshes Prefetch started, then empties the in-memory cache only.
    static void ClearCache_();
    // How many meshes Recast has built (not taken from a cache) since the program started.
    static int RecastBuilds_();
};

}  // namespace engine
