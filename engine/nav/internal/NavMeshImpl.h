#pragma once

// Private to engine/nav: the Detour side of meshes and agents.

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {
class NavMeshSystem;
}

namespace engine::nav_internal {

// Routes Recast's and Detour's allocations through operator new, so allocation counters see
// them.
void InstallAllocators();

// The walkable source triangles binned on a grid in x-z, to give exact surface heights where
// the voxel mesh only approximates them.
struct HeightMesh {
    std::vector<Vector3> corners;  // three per triangle
    std::vector<int> cellStart;    // cellTris range of each cell, w × h + 1 entries
    std::vector<int> cellTris;
    float minX = 0, minZ = 0, cell = 1;
    int w = 0, h = 0;

    void Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
               const std::vector<unsigned char>& walkable);
    // Height of the source surface at (x, z) closest to nearY, if one lies within tolerance.
    bool Sample(float x, float z, float nearY, float tolerance, float& y) const;
};

// Immutable once built; shared by every NavMesh made from the same input.
struct NavMeshData {
    NavMeshData() = default;
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    ~NavMeshData() { dtFreeNavMesh(nav); }

    dtNavMesh* nav = nullptr;
    HeightMesh heights;
    bool hasHeights = false;
    float heightTolerance = 0.5f;
    NavMeshBuildSettings settings;
    Vector3 bmin, bmax;
    int polyCount = 0;
};

struct NavMeshImpl {
    static constexpr int kMaxPolys = 1024;
    static constexpr int kMaxCorners = 256;

    explicit NavMeshImpl(std::shared_ptr<const NavMeshData> d);
    ~NavMeshImpl();
    NavMeshImpl(const NavMeshImpl&) = delete;
    NavMeshImpl& operator=(const NavMeshImpl&) = delete;

    std::shared_ptr<const NavMeshData> data;
    dtNavMeshQuery* query = nullptr;
    // Query scratch, so that queries do not allocate.
    std::vector<dtPolyRef> polys;
    std::vector<dtPolyRef> around;  // polygons searched for the end of a partial path
    std::vector<dtPolyRef> aroundParents;
    std::vector<float> straight;
    std::vector<unsigned char> straightFlags;
    std::vector<dtPolyRef> straightRefs;

    static void MakeFilter(int areaMask, dtQueryFilter& filter);
    // Nearest point of the mesh within the box of half extents around p.
    bool Project(Vector3 p, Vector3 halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                 Vector3& out) const;
    // As Project, searching ever wider boxes (for destinations authored off the mesh).
    bool ProjectWide(Vector3 p, const dtQueryFilter& filter, dtPolyRef& ref, Vector3& out) const;
    // A point of the mesh with its height taken from the source surface.
    Vector3 Surface(Vector3 navPoint) const;
    // findPath and findStraightPath between two placed points; corners replace path's.
    bool Path(dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end,
              const dtQueryFilter& filter, NavMeshPath& path);
};

// The corners of an agent's corridor as findCorners last gave them, with what they were found
// from. The corners are a function of the corridor (position, target, polygons), the mesh and
// the filter only, so an agent that stands still, or keeps its corridor, reuses them.
template <int N>
struct CornerCache {
    uint64_t corridorVersion = 0;  // 0: nothing cached
    uint64_t meshSerial = 0;
    const NavMeshImpl* mesh = nullptr;
    int areaMask = 0;
    int count = 0;
    float verts[3 * N];
    unsigned char flags[N];
    dtPolyRef polys[N];
};

// One point put on the surface, and where it went: the source surface is sampled again only
// when the point (or the mesh) changes.
struct SurfaceMemo {
    const NavMeshImpl* mesh = nullptr;
    uint64_t meshSerial = 0;
    Vector3 in, out;
    bool valid = false;
};

struct AgentState {
    static constexpr int kMaxPath = 512;
    static constexpr int kMaxCorners = 4;
    static constexpr int kMaxCornersLong = 32;

    NavMeshSystem* system = nullptr;
    uint64_t meshSerial = 0;
    dtPathCorridor corridor;
    bool corridorReady = false;
    bool onMesh = false;
    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Vector3 position;      // on the surface
    Vector3 moveVelocity;  // steering state, horizontal
    Vector3 velocity;      // what the agent actually moved
    Vector3 desiredVelocity;
    Vector3 destination;
    Vector3 steering;
    Vector3 lastWritten;
    bool written = false;
    dtPolyRef path[kMaxPath];
    // Rises on every change to the corridor; the corner caches compare it.
    uint64_t corridorVersion = 1;
    CornerCache<kMaxCorners> steps;            // what Step_ steers by
    CornerCache<kMaxCornersLong> longCorners;  // remaining distance and path corners
    SurfaceMemo placed;                        // the agent's own position
    SurfaceMemo steered;                       // the corner it heads for
};

}  // namespace engine::nav_internal
