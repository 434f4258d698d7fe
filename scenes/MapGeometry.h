#pragma once

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace scenes {

// The twelve outward-facing triangles of a box (world space), for the navigation mesh input.
void AppendBoxTriangles(const engine::Vector3& center, const engine::Quaternion& rotation,
                        const engine::Vector3& size, std::vector<engine::Vector3>& vertices,
                        std::vector<int>& triangles);

}  // namespace scenes
