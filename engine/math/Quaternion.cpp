#include "engine/math/Quaternion.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kDegToRadD = std::numbers::pi / 180.0;
constexpr double kRadToDegD = 180.0 / std::numbers::pi;

// Below this cosine of the pitch, y and z are no longer separable from a float quaternion's
// rounding, so the turn is given to y alone (gimbal lock). It costs at most about 1e-5 rad.
constexpr double kGimbalCos = 1e-5;

// Degrees in [0, 360). Values a rounding step below 360 read 0, so an identity-like rotation
// never reports 359.99997.
float Wrap360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0) a += 360.0;
    const float f = static_cast<float>(a);
    return f >= 360.0f - 1e-4f ? 0.0f : f;
}

// Rotation whose matrix has the given orthonormal axes as columns; they must form a rotation,
// not a mirror (Cross(x, y) == z). Each branch keeps its divisor large.
Quaternion FromBasis(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis) {
    const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
    const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
    const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Inverse(Quaternion rotation) {
    return Normalize({-rotation.x, -rotation.y, -rotation.z, rotation.w});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Double precision so that eulerAngles() reads back what was set.
    const double hx = x * kDegToRadD * 0.5;
    const double hy = y * kDegToRadD * 0.5;
    const double hz = z * kDegToRadD * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz written out.
    return Normalize({static_cast<float>(cy * sx * cz + sy * cx * sz),
                      static_cast<float>(sy * cx * cz - cy * sx * sz),
                      static_cast<float>(cy * cx * sz - sy * sx * cz),
                      static_cast<float>(cy * cx * cz + sy * sx * sz)});
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double mag = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (!(mag > 0.0)) return Vector3::zero;
    qx /= mag;
    qy /= mag;
    qz /= mag;
    qw /= mag;

    // The rotation matrix entries that the z-x-y decomposition reads.
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r01 = 2.0 * (qx * qy - qw * qz);
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    const double sinPitch = -r12;
    const double cosPitch = std::hypot(r10, r11);
    double ex, ey, ez;
    if (cosPitch > kGimbalCos) {
        // atan2 rather than asin keeps the pitch accurate close to +-90.
        ex = std::atan2(sinPitch, cosPitch);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else if (sinPitch > 0.0) {
        // Looking straight down: only y - z is defined.
        ex = std::numbers::pi / 2.0;
        ey = std::atan2(r01, r00);
        ez = 0.0;
    } else {
        // Looking straight up: only y + z is defined.
        ex = -std::numbers::pi / 2.0;
        ey = std::atan2(-r01, r00);
        ez = 0.0;
    }
    return {Wrap360(ex * kRadToDegD), Wrap360(ey * kRadToDegD), Wrap360(ez * kRadToDegD)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const float mag = axis.magnitude();
    if (mag < 0.000001f) return identity;
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half) / mag;
    return Normalize({axis.x * s, axis.y * s, axis.z * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    // The vector part's length is sin(angle / 2); atan2 keeps small angles accurate.
    const float sinHalf = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    if (sinHalf < 1e-7f) {
        axis = Vector3::right;
    } else {
        axis = Vector3(q.x / sinHalf, q.y / sinHalf, q.z / sinHalf);
    }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const float forwardMag = forward.magnitude();
    if (forwardMag < Vector3::kEpsilon) return identity;
    const Vector3 zAxis = forward / forwardMag;

    const Vector3 side = Vector3::Cross(upwards, zAxis);
    const float sideMag = side.magnitude();
    // No usable up: any roll is as good as another, so take the shortest turn from +z.
    if (sideMag < Vector3::kEpsilon) return FromToRotation(Vector3::forward, zAxis);

    const Vector3 xAxis = side / sideMag;
    return FromBasis(xAxis, Vector3::Cross(zAxis, xAxis), zAxis);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const float fromMag = from.magnitude();
    const float toMag = to.magnitude();
    if (fromMag < Vector3::kEpsilon || toMag < Vector3::kEpsilon) return identity;
    const Vector3 f = from / fromMag;
    const Vector3 t = to / toMag;

    // Through the half vector h = f + t: Cross(f, h) equals Cross(f, t) and |h|^2 / 2 equals
    // 1 + Dot(f, t), but neither cancels catastrophically when f and t are nearly opposite.
    const Vector3 h = f + t;
    const Vector3 c = Vector3::Cross(f, h);
    const float w = 0.5f * h.sqrMagnitude();
    if (c.sqrMagnitude() < 1e-14f && w < 1.0f) {
        // Opposite: every axis orthogonal to from works. Prefer the one nearest up so that
        // turning a level direction around is a yaw, not a roll onto the head.
        Vector3 axis = Vector3::up - f * f.y;
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right - f * f.x;
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    return Normalize({c.x, c.y, c.z, w});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    // q and -q are the same rotation; flip to take the shorter arc.
    if (dot < 0.0f) {
        dot = -dot;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // For rotations a few degrees apart the linear blend is as good and avoids sin(0) / 0.
    if (dot > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
    }
    const float theta = std::acos(dot);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Blending towards -b when the dot is negative takes the shorter arc.
    const float s = 1.0f - t;
    const float u = Dot(a, b) >= 0.0f ? t : -t;
    return Normalize({a.x * s + b.x * u, a.y * s + b.y * u, a.z * s + b.z * u, a.w * s + b.w * u});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return Normalize(to);
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
