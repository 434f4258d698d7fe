/*
 * Evaluates a cubic Bézier curve from its four control points.
 */
#include "game/player/BezierCurveRoute.h"

engine::Vector3 BezierCurveRoute::PointAt(const engine::Vector3& p0, const engine::Vector3& p1,
                                          const engine::Vector3& p2, const engine::Vector3& p3,
                                          float t) {
    const float u = 1.0f - t;
    // The weights sum to 1: t = 0.5 gives 0.125, 0.375, 0.375, 0.125.
    return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
}
