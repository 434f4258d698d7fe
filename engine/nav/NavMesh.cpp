/*
 * Answers position, path and ray queries on a navigation mesh through Detour, and refines heights
 * from the source triangles. A query builds a filter from the area mask, snaps its input to a
 * polygon with Project, runs the Detour call and lifts the resulting points with Surface, which
 * looks them up in HeightMesh. Each NavMeshImpl shares ownership of the mesh data but has its own
 * Detour query object and scratch buffers. Even const queries write to these, so calls on one
 * NavMesh must not overlap. The custom allocators have to be installed before Detour or Recast
 * allocates memory.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/internal/NavMeshImpl.h"

namespace engine {

namespace nav_internal {

namespace {

// The nothrow form returns null on exhaustion, which the library can report as a failed status; an
// exception would unwind through its code instead.
void* DetourAlloc(size_t size, dtAllocHint) {
    return ::operator new(size, std::nothrow);
}
void* RecastAlloc(size_t size, rcAllocHint) {
    return ::operator new(size, std::nothrow);
}
// Pairs with the operator new used by both allocators above. A null pointer is accepted.
void NavFree(void* p) {
    ::operator delete(p);
}

}  // namespace

// The static's initializer runs once, even with concurrent callers. It must run before the
// libraries allocate: a block from their default allocator would otherwise be released later
// through NavFree.
void InstallAllocators() {
    static const bool installed = [] {
        dtAllocSetCustom(DetourAlloc, NavFree);
        rcAllocSetCustom(RecastAlloc, NavFree);
        return true;
    }();
    (void)installed;
}

// ---------------------------------------------------------------- height mesh

void HeightMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                       const std::vector<unsigned char>& walkable) {
    // Walkable triangles are copied out as three consecutive corners each. From here on a triangle
    // number refers to this compacted list, not to the input; walkable needs one entry per input
    // triangle.
    corners.clear();
    for (size_t t = 0; t < walkable.size(); ++t) {
        if (!walkable[t]) continue;
        for (int k = 0; k < 3; ++k)
            corners.push_back(vertices[static_cast<size_t>(triangles[t * 3 + k])]);
    }
    if (corners.empty()) return;
    Vector3 mn = corners[0], mx = corners[0];
    for (const Vector3& c : corners) {
        mn = Vector3::Min(mn, c);
        mx = Vector3::Max(mx, c);
    }
    minX = mn.x;
    minZ = mn.z;
    // Cells are at least 2 units wide, and larger when the long side would need more than about
    // 128 of them. An extent of 1000 by 200 gives a cell of 7.8125, w = 129 and h = 27. The extra
    // column and row hold points lying exactly on the maximum edge, such as 1000 / 7.8125 = 128.
    cell = std::max(2.0f, std::max(mx.x - mn.x, mx.z - mn.z) / 128.0f);
    w = std::max(1, static_cast<int>(std::ceil((mx.x - mn.x) / cell)) + 1);
    h = std::max(1, static_cast<int>(std::ceil((mx.z - mn.z) / cell)) + 1);
    // Gives the inclusive range of cells under a triangle's bounding box. Registering the triangle
    // in each of them lets Sample search a single cell; the clamp keeps rounding at the border
    // inside the grid.
    auto cellRange = [this](const Vector3* tri, int& x0, int& x1, int& z0, int& z1) {
        const float ax = std::min(tri[0].x, std::min(tri[1].x, tri[2].x));
        const float bx = std::max(tri[0].x, std::max(tri[1].x, tri[2].x));
        const float az = std::min(tri[0].z, std::min(tri[1].z, tri[2].z));
        const float bz = std::max(tri[0].z, std::max(tri[1].z, tri[2].z));
        x0 = std::clamp(static_cast<int>((ax - minX) / cell), 0, w - 1);
        x1 = std::clamp(static_cast<int>((bx - minX) / cell), 0, w - 1);
        z0 = std::clamp(static_cast<int>((az - minZ) / cell), 0, h - 1);
        z1 = std::clamp(static_cast<int>((bz - minZ) / cell), 0, h - 1);
    };
    const int count = static_cast<int>(corners.size() / 3);
    std::vector<int> counts(static_cast<size_t>(w * h), 0);
    for (int t = 0; t < count; ++t) {
        int x0, x1, z0, z1;
        cellRange(&corners[static_cast<size_t>(t) * 3], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                ++counts[static_cast<size_t>(z * w + x)];
    }
    // Turns the counts into offsets into one flat array, with an extra entry marking the end.
    // Counts of 2, 0, 3 become 0, 2, 2, 5, so the middle cell is empty because its start equals
    // its end.
    cellStart.assign(static_cast<size_t>(w * h + 1), 0);
    for (int i = 0; i < w * h; ++i)
        cellStart[static_cast<size_t>(i + 1)] =
            cellStart[static_cast<size_t>(i)] + counts[static_cast<size_t>(i)];
    cellTris.assign(static_cast<size_t>(cellStart.back()), 0);
    // A copy of the starts serves as the write position per cell, leaving cellStart intact. This
    // second pass must visit the same cells as the counting pass, or entries would spill into a
    // neighbouring cell.
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (int t = 0; t < count; ++t) {
        int x0, x1, z0, z1;
        cellRange(&corners[static_cast<size_t>(t) * 3], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cellTris[static_cast<size_t>(fill[static_cast<size_t>(z * w + x)]++)] = t;
    }
}

// Finds the triangle height at (x, z) that lies closest to nearY, which separates stacked floors.
// With floors at 0 and 3, nearY 2.6 and tolerance 1, the result is 3. When nothing qualifies, y is
// left untouched.
bool HeightMesh::Sample(float x, float z, float nearY, float tolerance, float& y) const {
    if (w == 0) return false;
    // Floor matters just outside the minimum edge: -0.3 becomes -1 and is rejected, where a plain
    // cast would give 0 and accept it.
    const int cx = static_cast<int>(std::floor((x - minX) / cell));
    const int cz = static_cast<int>(std::floor((z - minZ) / cell));
    if (cx < 0 || cz < 0 || cx >= w || cz >= h) return false;
    const int c = cz * w + cx;
    // Starting at the tolerance rejects anything farther away, and later matches have to be at
    // least as close.
    float best = tolerance;
    bool found = false;
    for (int i = cellStart[static_cast<size_t>(c)]; i < cellStart[static_cast<size_t>(c + 1)];
         ++i) {
        const Vector3* tri = &corners[static_cast<size_t>(cellTris[static_cast<size_t>(i)]) * 3];
        // Barycentric coordinates in the x-z plane.
        const float d = (tri[1].z - tri[2].z) * (tri[0].x - tri[2].x) +
                        (tri[2].x - tri[1].x) * (tri[0].z - tri[2].z);
        // d is twice the signed area seen from above. Near zero the triangle is vertical or
        // degenerate and has no single height here. Winding does not matter, since the sign
        // cancels in the divisions below.
        if (std::fabs(d) < 1e-12f) continue;
        const float a =
            ((tri[1].z - tri[2].z) * (x - tri[2].x) + (tri[2].x - tri[1].x) * (z - tri[2].z)) / d;
        const float b =
            ((tri[2].z - tri[0].z) * (x - tri[2].x) + (tri[0].x - tri[2].x) * (z - tri[2].z)) / d;
        const float g = 1.0f - a - b;
        // The slightly negative limit keeps a point on a shared edge from being missed by both
        // neighbours through rounding.
        constexpr float kEdge = -1e-4f;
        if (a < kEdge || b < kEdge || g < kEdge) continue;
        const float ty = a * tri[0].y + b * tri[1].y + g * tri[2].y;
        const float off = std::fabs(ty - nearY);
        if (off <= best) {
            best = off;
            y = ty;
            found = true;
        }
    }
    return found;
}

// ---------------------------------------------------------------- queries

NavMeshImpl::NavMeshImpl(std::shared_ptr<const NavMeshData> d) : data(std::move(d)) {
    InstallAllocators();
    query = dtAllocNavMeshQuery();
    // The query keeps a pointer to the mesh inside data, which the shared pointer keeps alive.
    // 4096 is the limit on search nodes.
    query->init(data->nav, 4096);
    // Buffers are sized once here and reused by the queries. Corners take three floats each.
    polys.resize(kMaxPolys);
    around.resize(kMaxPolys);
    aroundParents.resize(kMaxPolys);
    straight.resize(kMaxCorners * 3);
    straightFlags.resize(kMaxCorners);
    straightRefs.resize(kMaxCorners);
}

NavMeshImpl::~NavMeshImpl() {
    // The destructor body runs before the members are destroyed, so the mesh still exists while
    // the query is freed.
    dtFreeNavMeshQuery(query);
}

// Walkable polygons carry flag 1 (see the builder); area mask bit 0 is the walkable area.
void NavMeshImpl::MakeFilter(int areaMask, dtQueryFilter& filter) {
    // Without bit 0 no include flag remains, so the filter rejects every polygon and projection
    // fails. An area mask of 2 therefore finds nothing.
    filter.setIncludeFlags((areaMask & 1) != 0 ? 0xffff : 0);
    filter.setExcludeFlags(0);
}

bool NavMeshImpl::Project(Vector3 p, Vector3 halfExtents, const dtQueryFilter& filter,
                          dtPolyRef& ref, Vector3& out) const {
    ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box contains no polygon, so both have
    // to be checked. On failure, out is not written.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, nearest)) ||
        ref == 0)
        return false;
    out = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavMeshImpl::ProjectWide(Vector3 p, const dtQueryFilter& filter, dtPolyRef& ref,
                              Vector3& out) const {
    const float h = data->settings.agentHeight;
    // Boxes are tried from small to large, so the widest search runs only when closer ones find
    // nothing. For an agent height of 2 the vertical half extents are 2, 4 and 20.
    const Vector3 boxes[] = {Vector3(1.0f, h, 1.0f), Vector3(5.0f, 2.0f * h, 5.0f),
                             Vector3(25.0f, 10.0f * h, 25.0f)};
    for (const Vector3& box : boxes)
        if (Project(p, box, filter, ref, out)) return true;
    return false;
}

// Replaces just the height, and returns p unchanged when there is no height data or no triangle
// within tolerance.
Vector3 NavMeshImpl::Surface(Vector3 p) const {
    float y;
    if (data->hasHeights && data->heights.Sample(p.x, p.z, p.y, data->heightTolerance, y))
        return Vector3(p.x, y, p.z);
    return p;
}

bool NavMeshImpl::Path(dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end,
                       const dtQueryFilter& filter, NavMeshPath& path) {
    // Resetting first means each early return below leaves an empty, invalid path.
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    int npolys = 0;
    const dtStatus found = query->findPath(startRef, endRef, &start.x, &end.x, &filter,
                                           polys.data(), &npolys, kMaxPolys);
    if (dtStatusFailed(found) || npolys == 0) return false;
    // A path that does not end on the target polygon counts as partial, even without Detour's
    // flag.
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) ||
                   polys[static_cast<size_t>(npolys - 1)] != endRef;
    if (partial) {
        // The nearest reachable point to the target. Detour stops on the polygon whose entry
        // point came nearest, which on a coarse tessellation can be a border polygon well to the
        // side of it; look over the polygons connected to it within a polygon's reach, and end
        // on the one that comes nearest.
        const dtPolyRef last = polys[static_cast<size_t>(npolys - 1)];
        float closest[3];
        if (dtStatusFailed(query->closestPointOnPoly(last, &end.x, closest, nullptr))) return false;
        dtPolyRef best = last;
        float bestDistance = dtVdistSqr(closest, &end.x);
        int nearby = 0;
        // The search radius never drops below four agent radii: an edge length of 1 with a radius
        // of 0.5 gives 2.
        const float reach =
            std::max(data->settings.maxEdgeLength, 4.0f * data->settings.agentRadius);
        if (dtStatusSucceed(query->findPolysAroundCircle(last, closest, reach, &filter,
                                                         around.data(), aroundParents.data(),
                                                         nullptr, &nearby, kMaxPolys))) {
            for (int i = 0; i < nearby; ++i) {
                float p[3];
                const dtPolyRef ref = around[static_cast<size_t>(i)];
                if (dtStatusFailed(query->closestPointOnPoly(ref, &end.x, p, nullptr))) continue;
                const float d = dtVdistSqr(p, &end.x);
                // The small margin keeps the current polygon on near ties, which avoids a second
                // path search for no real gain.
                if (d < bestDistance - 1e-6f) {
                    bestDistance = d;
                    best = ref;
                    dtVcopy(closest, p);
                }
            }
        }
        end = Vector3(closest[0], closest[1], closest[2]);
        if (best != last) {
            // The corridor in polys still leads to the old polygon, so it has to be searched again
            // to match the new end. The partial flag stays set, as the requested target was not
            // reached.
            const dtStatus again = query->findPath(startRef, best, &start.x, &end.x, &filter,
                                                   polys.data(), &npolys, kMaxPolys);
            if (dtStatusFailed(again) || npolys == 0) return false;
        }
    }
    int ncorners = 0;
    // Pulls the polygon corridor into corner points, which include the start and the end.
    if (dtStatusFailed(query->findStraightPath(&start.x, &end.x, polys.data(), npolys,
                                               straight.data(), straightFlags.data(),
                                               straightRefs.data(), &ncorners, kMaxCorners, 0)) ||
        ncorners == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) {
        const float* c = &straight[static_cast<size_t>(i) * 3];
        path.corners.push_back(Surface(Vector3(c[0], c[1], c[2])));
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

}  // namespace nav_internal

// ---------------------------------------------------------------- NavMesh

NavMesh::NavMesh(std::unique_ptr<nav_internal::NavMeshImpl> impl) : impl_ptr_(std::move(impl)) {}
// Defined here because destroying the unique_ptr requires the complete NavMeshImpl type.
NavMesh::~NavMesh() = default;

// Returns null when no navigation system exists.
NavMesh* NavMesh::active() {
    NavMeshSystem* system = NavMeshSystem::Find();
    return system != nullptr ? system->navMesh() : nullptr;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) const {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is rejected along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    dtQueryFilter filter;
    nav_internal::NavMeshImpl::MakeFilter(areaMask, filter);
    dtPolyRef ref;
    Vector3 p;
    // Caps the search box even for an infinite maxDistance; the final distance test still uses the
    // caller's value.
    const float reach = std::min(maxDistance, 1.0e5f);
    if (!impl_ptr_->Project(sourcePosition, Vector3(reach, reach, reach), filter, ref, p))
        return false;
    // Lifting comes before measuring, so the distance belongs to the returned position. The search
    // box is a cube: with a limit of 1, a point offset by 0.9 in both x and z is found, but its
    // distance of about 1.27 is rejected.
    p = impl_ptr_->Surface(p);
    const float d = Vector3::Distance(p, sourcePosition);
    if (d > maxDistance) return false;
    hit.position = p;
    hit.normal = Vector3::up;
    hit.distance = d;
    hit.mask = 1;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                            NavMeshPath& path) const {
    dtQueryFilter filter;
    nav_internal::NavMeshImpl::MakeFilter(areaMask, filter);
    const float h = impl_ptr_->data->settings.agentHeight;
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    // The start must be near the mesh, while the target may be pulled in from farther away. A
    // complete status therefore means the projected target was reached, not necessarily the
    // requested position.
    if (!impl_ptr_->Project(sourcePosition, Vector3(1.0f, h, 1.0f), filter, startRef, start) ||
        !impl_ptr_->ProjectWide(targetPosition, filter, endRef, end)) {
        path.corners.clear();
        path.status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    return impl_ptr_->Path(startRef, start, endRef, end, filter, path);
}

bool NavMesh::Raycast(Vector3 sourcePosition, Vector3 targetPosition, NavMeshHit& hit,
                      int areaMask) const {
    hit = NavMeshHit{};
    dtQueryFilter filter;
    nav_internal::NavMeshImpl::MakeFilter(areaMask, filter);
    const float h = impl_ptr_->data->settings.agentHeight;
    dtPolyRef startRef;
    Vector3 start;
    // A start off the mesh counts as blocked at once: the result is true, with the source position
    // and zero distance.
    if (!impl_ptr_->Project(sourcePosition, Vector3(1.0f, h, 1.0f), filter, startRef, start)) {
        hit.position = sourcePosition;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    int npath = 0;
    auto& scratch = impl_ptr_->polys;
    if (dtStatusFailed(impl_ptr_->query->raycast(startRef, &start.x, &targetPosition.x, &filter, &t,
                                                 normal, scratch.data(), &npath,
                                                 static_cast<int>(scratch.size()))))
        return false;
    // The ray runs in the x-z plane, so the end takes the start's height and the target's own
    // height does not affect the distance.
    const Vector3 end(targetPosition.x, start.y, targetPosition.z);
    // Detour sets t to FLT_MAX when the ray reaches the end without meeting a wall. That returns
    // false, with the end position filled in.
    if (t >= 1.0f || t == FLT_MAX) {
        hit.position = impl_ptr_->Surface(Vector3::Lerp(start, end, 1.0f));
        hit.distance = Vector3::Distance(start, end);
        hit.mask = 1;
        return false;
    }
    // t is the fraction of the way to the wall. From (0, 1, 0) towards (10, 5, 0) with t = 0.3
    // this is (3, 1, 0) before lifting, and the distance is then measured to the lifted point.
    hit.position = impl_ptr_->Surface(Vector3::LerpUnclamped(start, end, t));
    hit.normal = Vector3(normal[0], normal[1], normal[2]);
    hit.distance = Vector3::Distance(start, hit.position);
    hit.mask = 1;
    hit.hit = true;
    return true;
}

int NavMesh::polygonCount() const {
    return impl_ptr_->data->polyCount;
}
Vector3 NavMesh::boundsMin() const {
    return impl_ptr_->data->bmin;
}
Vector3 NavMesh::boundsMax() const {
    return impl_ptr_->data->bmax;
}
// The reference points into the shared mesh data, so it must not be kept beyond that data's
// lifetime.
const NavMeshBuildSettings& NavMesh::settings() const {
    return impl_ptr_->data->settings;
}

}  // namespace engine
