#pragma once

#include <array>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// One segment of a camera route as level designers place it: an object whose first four
// children are the curve's control points. The follower reads the children, not this
// component; it only carries what the level viewer needs to draw the curve.
class BezierCurveRoute : public engine::MonoBehaviour {
public:
    std::array<engine::Ref<engine::Transform>, 4> controlPoints;
    engine::Vector3 gizmosPosition;  // the last point drawn

    // The point at curve parameter t of the cubic through the four points (t may pass 1 a
    // little, as the follower's last step does).
    static engine::Vector3 PointAt(const engine::Vector3& p0, const engine::Vector3& p1,
                                   const engine::Vector3& p2, const engine::Vector3& p3, float t);
};
