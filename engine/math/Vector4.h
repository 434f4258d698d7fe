/*
 * Four-component float vector arithmetic, with lengths, interpolation, angles and projection built
 * on a few shared primitives. Dot and sqrMagnitude supply the sums, and magnitude, normalized,
 * Angle and Project derive their results from them. Operands are taken by value, so a result can
 * be assigned back to one of its own inputs. Functions that divide by a length test it against a
 * threshold first, while the plain division operator does not.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    // Tolerance of ==, per component distance.
    static constexpr float kEpsilon = 0.00001f;

    float x, y, z, w;

    constexpr Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
    // Both directions implicit, as the engine: w is dropped or set to 0. Mind that a Vector3
    // passed where a Vector4 is wanted is therefore a direction, not a point.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    constexpr operator Vector3() const { return {x, y, z}; }

    // The type is still incomplete here, so these are declared const and receive their constexpr
    // definitions below the struct.
    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4 && "Vector4 index out of range");
        // An index of 3 is what reaches w. With asserts compiled out, so does an index outside the
        // range.
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    constexpr const float& operator[](int index) const {
        assert(index >= 0 && index < 4 && "Vector4 index out of range");
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Zero for vectors too short to have a direction, instead of NaN.
    Vector4 normalized() const {
        const float mag = magnitude();
        // A length of exactly kEpsilon or less gives the zero vector. A NaN length fails the
        // comparison too and also gives zero.
        return mag > kEpsilon ? *this / mag : Vector4();
    }
    void Normalize() { *this = normalized(); }
    static Vector4 Normalize(Vector4 v) { return v.normalized(); }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) {
        return {a.x * d, a.y * d, a.z * d, a.w * d};
    }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return a * d; }
    // A zero divisor follows float rules and gives infinities or NaN, which is why normalized()
    // checks the length before it divides.
    friend constexpr Vector4 operator/(Vector4 a, float d) {
        return {a.x / d, a.y / d, a.z / d, a.w / d};
    }
    constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Approximate, as the engine: equal when closer than kEpsilon.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        // Compares squared values to avoid a root: the squared length over the four components
        // must be below about 1e-10. Equality is not transitive: x values of 0, 0.8e-5 and 1.6e-5
        // match their neighbours, but the first and last differ. Infinite components subtract to
        // NaN, so positiveInfinity does not equal itself.
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        // At t = 1 the result can differ from b through rounding. From 1e8 to 1, the difference
        // rounds to -1e8 and the sum is 0, not 1. Values of t outside 0 to 1 extrapolate.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        const Vector4 toTarget = target - current;
        const float sqrDist = toTarget.sqrMagnitude();
        // Snapping to the target prevents overshoot, and the zero test also keeps the division
        // below from dividing by zero. A negative delta skips the snap and moves away from the
        // target.
        if (sqrDist == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        // From the origin to (3, 4, 0, 0) with a delta of 2, the distance is 5, the direction
        // (0.6, 0.8, 0, 0) and the result (1.2, 1.6, 0, 0).
        return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    // Unsigned, in degrees; 0 when either vector is zero.
    static float Angle(Vector4 from, Vector4 to) {
        // One root of the product replaces two separate roots. For (1, 0, 0, 0) and (0, 2, 0, 0)
        // it is 2, the dot product is 0 and the angle 90 degrees.
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < Vector3::kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the quotient just past 1 or -1, where acos would return NaN, so it is
        // clamped first.
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    constexpr void Scale(Vector4 s) { *this = Scale(*this, s); }
    static Vector4 ClampMagnitude(Vector4 vector, float maxLength) {
        // maxLength must not be negative, because the test squares it while the scaling uses its
        // sign. With a limit of 2, (3, 4, 0, 0) passes the test as 25 > 4 and becomes (1.2, 1.6,
        // 0, 0).
        if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
        return vector;
    }
    // Zero when onNormal is zero.
    static constexpr Vector4 Project(Vector4 a, Vector4 onNormal) {
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) return {};
        // Dividing by the squared length means onNormal need not be unit length. Projecting (2, 3,
        // 0, 0) on (4, 0, 0, 0) scales it by 8 / 16 and gives (2, 0, 0, 0).
        return onNormal * (Dot(a, onNormal) / sqrMag);
    }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

}  // namespace engine
