#pragma once

// Private to engine/nav and its tests: the Detour tile data the builder makes, with our polygon
// step or with Recast's own, so that the two can be compared byte for byte.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine::nav_internal {

enum class PolygonStep { Ours, Recasts };

// Empty when the build fails (logged as NavMeshBuilder::Build logs it). Takes nothing from the
// caches and puts nothing in them.
std::vector<unsigned char> BuildTileBytes(const std::vector<Vector3>& vertices,
                                          const std::vector<int>& triangles,
                                          const NavMeshBuildSettings& settings, PolygonStep step);

}  // namespace engine::nav_internal
