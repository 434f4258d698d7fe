#pragma once

// Private to engine/nav and its benchmark: Recast's own build pipeline with nothing of ours
// around it (no input checks, no cache, no height mesh, no Detour query set-up), so the cost of
// our builder can be measured against the library on the same geometry.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine::nav_internal {

// Milliseconds of each step of a bare build, by Recast's own timers; `ourPolygons` is the
// builder's polygon step on the same contours, for comparison with Recast's `polygons`.
struct RecastStepTimes {
    double rasterise = 0, filter = 0, compact = 0, erode = 0, regions = 0, contours = 0,
           polygons = 0, ourPolygons = 0, detail = 0;
};

// Rasterises, filters, partitions and triangulates as the builder does, then packs the Detour
// tile data. Returns the number of polygons, or -1 if a step failed. Voxel sizes are taken as
// given (no defaults are applied).
int BareRecastBuild(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                    const NavMeshBuildSettings& settings, RecastStepTimes* times = nullptr);

}  // namespace engine::nav_internal
