/*
 * Runs one whole Recast build over a triangle list, from voxel height field to Detour tile data,
 * and reports only how many polygons came out; the mesh itself is thrown away. The steps are
 * chained through a single `ok` flag, so the first failure skips the rest and still reaches the
 * frees at the end. When the caller asks for times, a timing context collects Recast's own step
 * timers, and the engine's polygon step is run a second time on the same contours for comparison.
 */
#include "engine/nav/internal/BareRecast.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/nav/internal/PolyMeshBuild.h"

namespace engine::nav_internal {

namespace {

using Clock = std::chrono::steady_clock;

// Recast's timers, kept in microseconds per step when on (off, the build is timed as a whole).
class TimedContext : public rcContext {
public:
    // The base constructor switches logging and timers together, so logging is switched off again
    // here and only the timers follow `on`.
    explicit TimedContext(bool on) : rcContext(on) { enableLog(false); }
    double Ms(rcTimerLabel label) const { return static_cast<double>(total_[label]) / 1000.0; }

private:
    void doResetTimers() override {
        for (int& t : total_)
            t = 0;
    }
    void doStartTimer(const rcTimerLabel label) override { start_[label] = Clock::now(); }
    void doStopTimer(const rcTimerLabel label) override {
        // Adds to the label's total instead of replacing it, so a step that starts and stops its
        // timer several times is counted in full. Totals are whole microseconds; Ms turns 2500
        // into 2.5.
        total_[label] += static_cast<int>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_[label])
                .count());
    }
    int doGetAccumulatedTime(const rcTimerLabel label) const override { return total_[label]; }

    Clock::time_point start_[RC_MAX_TIMERS] = {};
    int total_[RC_MAX_TIMERS] = {};
};

}  // namespace

// Returns the polygon count, or -1 when a step fails. The vertex list must not be empty and both
// voxel sizes must be above zero, since they are divided by as given, without a default.
int BareRecastBuild(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                    const NavMeshBuildSettings& s, RecastStepTimes* times) {
    const float* verts = &vertices[0].x;
    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(triangles.size() / 3);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.voxelSize;
    cfg.ch = s.voxelHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. With 0.25 m cells 0.125 m high, a 2 m height is 16 cells, a 0.4
    // m climb is 3 (from 3.2) and a 0.5 m radius is 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    TimedContext ctx(times != nullptr);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Starts at zero, the unwalkable area, because the marking step writes only the triangles that
    // are flat enough.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                  cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, triangles.data(), nt,
                                areas.data());
        ok = rcRasterizeTriangles(&ctx, verts, nv, triangles.data(), areas.data(), nt, *solid,
                                  cfg.walkableClimb);
    }
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    }
    if (ok) {
        switch (s.partition) {
            case NavMeshPartition::Watershed:
                ok = rcBuildDistanceField(&ctx, *chf) &&
                     rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
                break;
            case NavMeshPartition::Monotone:
                ok = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
                break;
            case NavMeshPartition::Layers:
                ok = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
                break;
        }
    }
    ok = ok && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
         rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
         rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh);
    if (ok && times != nullptr) {
        times->rasterise = ctx.Ms(RC_TIMER_RASTERIZE_TRIANGLES);
        times->filter = ctx.Ms(RC_TIMER_FILTER_LOW_OBSTACLES) + ctx.Ms(RC_TIMER_FILTER_BORDER) +
                        ctx.Ms(RC_TIMER_FILTER_WALKABLE);
        times->compact = ctx.Ms(RC_TIMER_BUILD_COMPACTHEIGHTFIELD);
        times->erode = ctx.Ms(RC_TIMER_ERODE_AREA);
        // Only the watershed partition builds a distance field; for the other two that timer stays
        // at zero and the sum is the region step alone.
        times->regions = ctx.Ms(RC_TIMER_BUILD_DISTANCEFIELD) + ctx.Ms(RC_TIMER_BUILD_REGIONS);
        times->contours = ctx.Ms(RC_TIMER_BUILD_CONTOURS);
        times->polygons = ctx.Ms(RC_TIMER_BUILD_POLYMESH);
        times->detail = ctx.Ms(RC_TIMER_BUILD_POLYMESHDETAIL);
        // The engine's polygon step runs with a silent context and its own clock, so it adds
        // nothing to the Recast totals read above. Its mesh is not used further, but its failure
        // makes the whole build return -1.
        rcContext quiet(false);
        rcPolyMesh ours;
        const auto t0 = Clock::now();
        ok = BuildPolyMesh(quiet, *cset, cfg.maxVertsPerPoly, ours);
        times->ourPolygons = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    int polys = -1;
    if (ok) {
        // Detour's query filters pass a polygon only if it shares a flag with them, so each one
        // needs a flag that is not zero.
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = 1;
        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof(params));
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentClimb;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        // Creating the tile is the last test of the mesh: the count is reported only if Detour
        // accepts it. Detour allocated the bytes, so dtFree must release them.
        if (dtCreateNavMeshData(&params, &data, &size)) {
            polys = pmesh->npolys;
            dtFree(data);
        }
    }
    // Success and failure both end here, and the free functions accept null.
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return polys;
}

}  // namespace engine::nav_internal
