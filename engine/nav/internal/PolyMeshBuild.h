#pragma once

// Private to engine/nav: the polygon step of a navigation mesh build.

#include <Recast.h>

namespace engine::nav_internal {

// What rcBuildPolyMesh makes of the contours, byte for byte, in a fraction of its time. Recast
// picks each merge of two polygons by comparing every pair of the contour's polygons again,
// cubic in the contour's length; the layer regions of our maps have contours of 300-450
// vertices, so that step took two thirds of a map's build. Here the mergeable pairs are kept
// between merges and only those of the merged polygon are looked at again. Recast's own
// rcBuildPolyMesh triangulates (with three vertices a polygon it merges nothing) and
// rcMergePolyMeshes links the neighbours. Contours this does not cover (tile borders, a
// contour Recast cannot triangulate whole) go to rcBuildPolyMesh itself.
bool BuildPolyMesh(rcContext& ctx, rcContourSet& cset, int maxVertsPerPoly, rcPolyMesh& mesh);

}  // namespace engine::nav_internal
