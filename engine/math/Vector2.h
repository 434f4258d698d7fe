/*
 * Gives 2D maths on a pair of floats: arithmetic, interpolation, angles and length limits. Binary
 * operators build new values and the compound forms assign those back. normalized(), Angle and
 * MoveTowards test for a vanishing length before they divide, so zero vectors do not turn into NaN
 * there. The full SmoothDamp is only declared here; its short overload forwards to it with an
 * infinite speed limit.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// Operators are hidden friends so they are found only through an operand's own type, as the
// engine's are: a Vector3 * Vector3 does not quietly become a Vector2 product.
struct Vector2 {
    // Tolerance of ==, per component distance.
    static constexpr float kEpsilon = 0.00001f;
    // Below this the product of two squared lengths counts as a zero vector.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x, y;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here, because the type is still incomplete inside its own body; the constexpr
    // definitions follow the class.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    constexpr float& operator[](int index) {
        // Where assert is compiled out, an index other than 0 selects y.
        assert(index >= 0 && index < 2 && "Vector2 index out of range");
        return index == 0 ? x : y;
    }
    constexpr const float& operator[](int index) const {
        assert(index >= 0 && index < 2 && "Vector2 index out of range");
        return index == 0 ? x : y;
    }

    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Needs no square root, so it is the one to use for comparing lengths, against a squared
    // limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Zero for vectors too short to have a direction, instead of NaN.
    Vector2 normalized() const {
        const float mag = magnitude();
        // A length of exactly kEpsilon still gives zero, as the test is strict.
        return mag > kEpsilon ? Vector2(x / mag, y / mag) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    static Vector2 Normalize(Vector2 v) { return v.normalized(); }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    // Component-wise, as the engine's Vector2 (its Vector3 has no such operator).
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Component-wise with no zero check: a zero in b gives infinity or NaN in that component.
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Approximate, as the engine: equal when closer than kEpsilon.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // t outside 0..1 extrapolates: from (0, 0) to (2, 4), t = 1.5 gives (3, 6).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps along the straight line and lands exactly on target once it is within reach. From (0,
    // 0) to (3, 4) with a delta of 2, the squared distance 25 exceeds 4, so the result is (0.6,
    // 0.8) * 2 = (1.2, 1.6). A negative delta skips the reach test and moves away.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 toTarget = target - current;
        const float sqrDist = toTarget.sqrMagnitude();
        // The zero test comes first because a negative delta would otherwise reach the division
        // below with no distance to divide by.
        if (sqrDist == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    // Unsigned, in degrees; 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the cosine just past 1 or -1, where acos returns NaN, hence the clamp.
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when to is counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the z of the 3D cross product: right to up gives 1 * 1 - 0 * 0 = 1,
        // so +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 inDirection) {
        return {-inDirection.y, inDirection.x};
    }
    // inNormal must be unit length. Reflecting (1, -1) off (0, 1) gives a factor of 2 and the
    // result (1, 1); a normal of (0, 2) would give (1, 7).
    static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
    }
    // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    constexpr void Scale(Vector2 s) { *this = Scale(*this, s); }
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength) {
        // Comparing squares saves the square root for vectors already within the limit. An
        // infinite maxLength never clamps, which the unlimited SmoothDamp relies on.
        if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
        return vector;
    }
    // currentVelocity is both read and written, so keep one variable per smoothed value and pass
    // it back on each call. A deltaTime of zero or less returns current and leaves the velocity
    // alone.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Unlimited speed; deltaTime is the fifth argument, not maxSpeed as in the engine's form.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
// Comparing this with itself by == gives false, since infinity minus infinity is NaN.
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

}  // namespace engine
