#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// World axes follow the engine: left-handed, +y up, +z forward, +x right.
struct Vector3 {
    // Tolerance of ==, per component distance.
    static constexpr float kEpsilon = 0.00001f;
    // Below this the product of two squared lengths counts as a zero vector.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x, y, z;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Both directions implicit, as the engine: z is dropped or set to 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 3 && "Vector3 index out of range");
        return index == 0 ? x : (index == 1 ? y : z);
    }
    constexpr const float& operator[](int index) const {
        assert(index >= 0 && index < 3 && "Vector3 index out of range");
        return index == 0 ? x : (index == 1 ? y : z);
    }

    constexpr void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Zero for vectors too short to have a direction, instead of NaN.
    Vector3 normalized() const {
        const float mag = magnitude();
        return mag > kEpsilon ? Vector3(x / mag, y / mag, z / mag) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    constexpr Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Approximate, as the engine: equal when closer than kEpsilon.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        return (a - b).sqrMagnitude() < kEpsilon * kEpsilon;
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: Cross(right, up) == forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Straight line, never past target; a negative delta moves away from it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 toTarget = target - current;
        const float sqrDist = toTarget.sqrMagnitude();
        if (sqrDist == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + toTarget / std::sqrt(sqrDist) * maxDistanceDelta;
    }
    // Unsigned, in degrees; 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when the turn from `from` to `to` is a positive rotation about axis:
    // SignedAngle(forward, right, up) == 90, the same turn as a yaw of +90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    constexpr void Scale(Vector3 s) { *this = Scale(*this, s); }
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength) {
        if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
        return vector;
    }
    // Zero when onNormal is zero.
    static constexpr Vector3 Project(Vector3 vector, Vector3 onNormal) {
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) return {};
        return onNormal * (Dot(vector, onNormal) / sqrMag);
    }
    // The vector unchanged when planeNormal is zero.
    static constexpr Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
        const float sqrMag = Dot(planeNormal, planeNormal);
        if (sqrMag < Mathf::Epsilon) return vector;
        return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
    }
    // inNormal must be unit length.
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
    }

    // Direction moves along the great circle at constant angular speed while the length goes
    // linearly from |a| to |b|. Falls back to Lerp when either vector is (nearly) zero.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Turns current towards target by at most maxRadiansDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Unlimited speed; deltaTime is the fifth argument, not maxSpeed as in the engine's form.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
    // Normalises normal, then makes tangent (and binormal) unit length and orthogonal to the
    // vectors before it. A tangent parallel to normal is replaced by some orthogonal vector.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

}  // namespace engine
