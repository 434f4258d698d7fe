#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the target
    PathPartial,   // ends at the reachable point nearest to the target
    PathInvalid,
};

// The corners of a path over the navigation mesh, start and end included.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the straight segments between corners.
    float length() const {
        float sum = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i)
            sum += Vector3::Distance(corners[i - 1], corners[i]);
        return sum;
    }
};

}  // namespace engine
