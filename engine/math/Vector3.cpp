/*
 * Turns, blends and smooths 3D vectors, and builds orthonormal sets. Slerp and RotateTowards split
 * a vector into direction and length, change each separately and multiply them back together. Both
 * sort out zero, parallel and opposite inputs first, since those define no unique rotation axis.
 * The helpers below supply a substitute axis and the turn itself.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/SmoothDamp.h"

namespace engine {

namespace {

// Directions closer than this (in cosine) are treated as parallel or opposite.
constexpr float kParallelDot = 1.0f - Vector3::kEpsilon;

// Some unit vector orthogonal to unit n, picked from the plane that keeps it well conditioned.
Vector3 AnyOrthogonal(Vector3 n) {
    constexpr float kOneOverSqrt2 = 0.70710678f;
    // Keeps the divisor away from zero: a large z leaves y*y + z*z above 0.5, and otherwise x*x +
    // y*y is at least about 0.5. For (0, 0, 1) the result is (0, -1, 0).
    if (Mathf::Abs(n.z) > kOneOverSqrt2) {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return {0.0f, -n.z * k, n.y * k};
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return {-n.y * k, n.x * k, 0.0f};
}

// Rotates unit v by angle radians about unit axis, which must be orthogonal to v.
Vector3 RotateOrthogonal(Vector3 v, Vector3 axis, float angle) {
    // Rodrigues' formula without its axis term, which vanishes when axis and v are orthogonal.
    // Turning forward about up by PI / 2 gives right.
    return v * std::cos(angle) + Vector3::Cross(axis, v) * std::sin(angle);
}

float MoveLengthTowards(float from, float to, float maxDelta) {
    // From 5 to 2 with a maxDelta of 1, delta is -3 and the result is 5 - 1 = 4.
    const float delta = to - from;
    if (delta > 0.0f) return from + Mathf::Min(delta, maxDelta);
    return from - Mathf::Min(-delta, maxDelta);
}

}  // namespace

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float aMag = a.magnitude();
    const float bMag = b.magnitude();
    if (aMag < kEpsilon || bMag < kEpsilon) return LerpUnclamped(a, b, t);

    const float dot = Dot(a, b) / (aMag * bMag);
    if (dot > kParallelDot) return LerpUnclamped(a, b, t);

    const Vector3 aDir = a / aMag;
    // Length is blended apart from direction: lengths 1 and 3 at t = 0.5 give 2.
    const float length = Mathf::LerpUnclamped(aMag, bMag, t);
    if (dot < -kParallelDot) {
        // Any great circle joins opposite directions; take a fixed one so results repeat.
        return RotateOrthogonal(aDir, AnyOrthogonal(aDir), Mathf::PI * t) * length;
    }
    const Vector3 axis = Cross(a, b).normalized();
    // dot needs no clamp for acos, as values near or beyond 1 and -1 have already returned above.
    return RotateOrthogonal(aDir, axis, std::acos(dot) * t) * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentMag = current.magnitude();
    const float targetMag = target.magnitude();
    if (currentMag <= kEpsilon || targetMag <= kEpsilon) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }

    const Vector3 currentDir = current / currentMag;
    const Vector3 targetDir = target / targetMag;
    const float dot = Dot(currentDir, targetDir);
    // With the directions this close only the length matters, and MoveTowards can land exactly on
    // target.
    if (dot > kParallelDot) return MoveTowards(current, target, maxMagnitudeDelta);

    const float length = MoveLengthTowards(currentMag, targetMag, maxMagnitudeDelta);
    if (dot < -kParallelDot) {
        const float angle = Mathf::Min(maxRadiansDelta, Mathf::PI);
        return RotateOrthogonal(currentDir, AnyOrthogonal(currentDir), angle) * length;
    }
    const Vector3 axis = Cross(currentDir, targetDir).normalized();
    // The smaller angle prevents overshoot: vectors 90 degrees apart with a limit of 2 radians
    // turn only 1.5708. A negative limit passes through and turns away.
    const float angle = Mathf::Min(maxRadiansDelta, std::acos(dot));
    return RotateOrthogonal(currentDir, axis, angle) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return math_detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed,
                                   deltaTime);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    const float normalMag = normal.magnitude();
    normal = normalMag > kEpsilon ? normal / normalMag : right;

    // Gram-Schmidt step; it needs normal to be unit length already. With normal (0, 1, 0), tangent
    // (3, 4, 0) becomes (3, 0, 0).
    tangent -= Dot(normal, tangent) * normal;
    const float tangentMag = tangent.magnitude();
    tangent = tangentMag < kEpsilon ? AnyOrthogonal(normal) : tangent / tangentMag;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);

    binormal -= Dot(normal, binormal) * normal + Dot(tangent, binormal) * tangent;
    const float binormalMag = binormal.magnitude();
    // Only the fallback picks a handedness; a usable binormal stays on its own side, so right, up
    // and (0, 0, -2) give (0, 0, -1).
    binormal =
        binormalMag < kEpsilon ? Cross(normal, tangent).normalized() : binormal / binormalMag;
}

}  // namespace engine
