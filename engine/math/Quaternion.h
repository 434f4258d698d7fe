#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Angles in the interface are degrees, as the engine's; radians stay inside.
// Everything that builds or blends rotations returns a unit quaternion, and degenerate input
// (zero vectors, zero quaternions) gives identity rather than NaN. The product of two
// quaternions is the plain Hamilton product, as the engine's: exact for unit inputs and cheap
// enough for every transform, so code that accumulates rotations over many frames should
// renormalise what it stores.
struct Quaternion {
    // Tolerance of == and Angle, on the dot product of the two rotations.
    static constexpr float kEpsilon = 0.000001f;

    float x, y, z, w;

    // Identity rather than the engine's all-zero default: a zero quaternion is no rotation at
    // all and turns every vector into zero.
    constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4 && "Quaternion index out of range");
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    constexpr const float& operator[](int index) const {
        assert(index >= 0 && index < 4 && "Quaternion index out of range");
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    // Applies rhs first, then lhs: (a * b) * v == a * (b * v).
    friend constexpr Quaternion operator*(Quaternion lhs, Quaternion rhs) {
        return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
    }
    constexpr Quaternion& operator*=(Quaternion rhs) { return *this = *this * rhs; }
    // Rotates point; rotation must be unit length.
    friend constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
        const float x2 = rotation.x * 2.0f;
        const float y2 = rotation.y * 2.0f;
        const float z2 = rotation.z * 2.0f;
        const float xx = rotation.x * x2;
        const float yy = rotation.y * y2;
        const float zz = rotation.z * z2;
        const float xy = rotation.x * y2;
        const float xz = rotation.x * z2;
        const float yz = rotation.y * z2;
        const float wx = rotation.w * x2;
        const float wy = rotation.w * y2;
        const float wz = rotation.w * z2;
        return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
                (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
                (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
    }
    // Same rotation within the engine's tolerance. q and -q are the same rotation but compare
    // unequal here, as in the engine; use Angle(a, b) == 0 to ignore the sign.
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return Dot(a, b) > 1.0f - kEpsilon;
    }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Identity for a zero (or vanishingly short) quaternion. Inline: every transform's rotation
    // set goes through it, and the call cost more than its few operations.
    static inline Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // The reverse rotation (normalised conjugate).
    static Quaternion Inverse(Quaternion rotation);
    // Degrees between the two rotations, in [0, 180]; 0 when they are equal within tolerance.
    static float Angle(Quaternion a, Quaternion b);

    // Degrees; rotates about z, then x, then y (q = qy * qx * qz), as the engine.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation. At pitch
    // +-90 (gimbal lock) z is 0 and y carries the whole turn.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

    // angle in degrees; identity when axis is (nearly) zero. The axis need not be unit length.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // angle in degrees, in [0, 360]; axis is unit length, right for a zero rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // Rotation whose forward (+z) is forward and whose up is as close to upwards as possible.
    // Identity for a zero forward; when forward is parallel to upwards, the shortest turn from
    // +z to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    void SetLookRotation(Vector3 forward, Vector3 upwards = Vector3::up) {
        *this = LookRotation(forward, upwards);
    }
    // Shortest rotation taking the direction of from to the direction of to. For opposite
    // vectors it turns 180 degrees about the axis closest to up that is orthogonal to from.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }

    // Constant angular speed along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear blend along the shorter arc: cheaper than Slerp, not constant speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta; a negative delta turns away.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

inline Quaternion Quaternion::Normalize(Quaternion q) {
    const float sqrMag = Dot(q, q);
    // Far below any real rotation, and above the denormals whose few bits would not normalise.
    if (!(sqrMag >= 1e-30f)) return identity;
    const float mag = std::sqrt(sqrMag);
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

}  // namespace engine
