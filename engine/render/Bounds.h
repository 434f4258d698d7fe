/*
 * Stores a box as centre and half size and works out its corners whenever a test needs them.
 * Growing to take in a point or another box goes through the corners and back by SetMinMax, while
 * the queries compare corners axis by axis.
 */
#pragma once

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

namespace engine {

// An axis-aligned box by centre and half size, as the engine's.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size; never negative

    Bounds() = default;
    // A negative size is folded to positive: (-2, 4, 6) gives extents (1, 2, 3).
    Bounds(Vector3 center_, Vector3 size)
        : center(center_),
          extents(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Needs lo <= hi on each axis; swapped corners would give negative extents and make the tests
    // below fail.
    void SetMinMax(Vector3 lo, Vector3 hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    void Encapsulate(Vector3 point) {
        SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
    }
    void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // The amount is added to the full size, half on each side: Expand(2) turns a width of 4 into
    // 6.
    void Expand(float amount) { extents += Vector3::one * (amount * 0.5f); }

    // Faces count as inside.
    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
    // Distance along the ray to the box's surface (0 from inside); false when it misses.
    bool IntersectRay(const Ray& ray, float& distance) const {
        const Vector3 lo = min(), hi = max();
        // Starting at 0 gives 0 for an origin inside and rejects a box behind the ray, whose tMax
        // falls below 0.
        float tMin = 0.0f, tMax = Mathf::Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.origin[axis], d = ray.direction[axis];
            // The ray runs parallel to these two faces, so dividing is useless: it either stays
            // between them or misses.
            if (std::fabs(d) < 1e-12f) {
                if (o < lo[axis] || o > hi[axis]) return false;
                continue;
            }
            float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            tMin = Mathf::Max(tMin, t0);
            tMax = Mathf::Min(tMax, t1);
            if (tMin > tMax) return false;
        }
        // Counted in lengths of ray.direction.
        distance = tMin;
        return true;
    }
    // Clamps each axis, so a point inside comes back unchanged and SqrDistance gives 0.
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(p, max())); }
    float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
};

}  // namespace engine
