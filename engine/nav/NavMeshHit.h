#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;                  // on the mesh
    Vector3 normal;                    // Raycast: the blocking edge's outward normal
    float distance = Mathf::Infinity;  // from the query point
    int mask = 0;                      // area bits of the polygon
    bool hit = false;
};

}  // namespace engine
