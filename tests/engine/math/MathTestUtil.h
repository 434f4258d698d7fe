/*
 * Gives the math tests readable failure output and comparisons of their own. The PrintTo overloads
 * sit in namespace engine because GoogleTest finds them by argument-dependent lookup on the
 * printed type. In mathtest, the MaxAbsDiff overloads and RotationDegrees reduce two values to one
 * number, which IsNear and SameRotation stream to the listener and then hold against the caller's
 * tolerance.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Math.h"

// Printers so failures show values, and tolerance matchers that do not lean on the types' own
// approximate ==, which is one of the things under test.
namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Vector2Int& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3Int& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    // The raw components are printed beside the angles because this conversion is itself under
    // test.
    const Vector3 e = q.eulerAngles();
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler (" << e.x << ", "
        << e.y << ", " << e.z << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// The int conversion makes a channel print as a number; an 8-bit value streamed directly would
// appear as a character.
inline void PrintTo(const Color32& c, std::ostream* os) {
    *os << "RGBA32(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    *os << "[";
    // Indexing by row and column prints the matrix as written on paper, although m is stored by
    // columns.
    for (int row = 0; row < 4; ++row) {
        *os << (row ? "; " : "") << m(row, 0) << " " << m(row, 1) << " " << m(row, 2) << " "
            << m(row, 3);
    }
    *os << "]";
}

}  // namespace engine

namespace mathtest {

using namespace engine;

inline float MaxAbsDiff(Vector2 a, Vector2 b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}
inline float MaxAbsDiff(Vector3 a, Vector3 b) {
    return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}
inline float MaxAbsDiff(Vector4 a, Vector4 b) {
    return std::max(
        {std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z), std::fabs(a.w - b.w)});
}
// Compares components, so q and -q come out far apart although they are the same rotation;
// SameRotation is the matcher that accepts both.
inline float MaxAbsDiff(Quaternion a, Quaternion b) {
    return MaxAbsDiff(Vector4(a.x, a.y, a.z, a.w), Vector4(b.x, b.y, b.z, b.w));
}
inline float MaxAbsDiff(Color a, Color b) {
    return MaxAbsDiff(static_cast<Vector4>(a), static_cast<Vector4>(b));
}
inline float MaxAbsDiff(const Matrix4x4& a, const Matrix4x4& b) {
    float d = 0.0f;
    for (int i = 0; i < 16; ++i)
        d = std::max(d, std::fabs(a.m[i] - b.m[i]));
    return d;
}

// Degrees between two rotations, in double and without the engine's snapping of small angles
// to zero, so it can see errors that Quaternion::Angle hides.
inline double RotationDegrees(Quaternion a, Quaternion b) {
    const double dot =
        double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z + double{a.w} * b.w;
    // Dividing by both lengths lets unnormalised quaternions be compared.
    const double norms =
        std::sqrt((double{a.x} * a.x + double{a.y} * a.y + double{a.z} * a.z + double{a.w} * a.w) *
                  (double{b.x} * b.x + double{b.y} * b.y + double{b.z} * b.z + double{b.w} * b.w));
    // Rounding can push the ratio just above 1, where acos gives NaN, hence the min. The fabs
    // treats q and -q alike, and the 2 is there because a quaternion stores half the angle:
    // identity against a 90 degree turn has dot 0.7071, acos gives 45, doubled is 90.
    return 2.0 * std::acos(std::min(1.0, std::fabs(dot) / norms)) * 180.0 / 3.14159265358979323846;
}

inline bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

MATCHER_P2(IsNear, expected, tolerance,
           "is within " + ::testing::PrintToString(tolerance) + " of " +
               ::testing::PrintToString(expected)) {
    const float diff = MaxAbsDiff(arg, expected);
    *result_listener << "largest component difference " << diff;
    // The bound is inclusive, so a tolerance of 0.0f asks for exact equality.
    return diff <= tolerance;
}

MATCHER_P2(SameRotation, expected, toleranceDegrees,
           "is the rotation " + ::testing::PrintToString(expected) + " within " +
               ::testing::PrintToString(toleranceDegrees) + " degrees") {
    const double degrees = RotationDegrees(arg, expected);
    *result_listener << "differs by " << degrees << " degrees";
    return degrees <= toleranceDegrees;
}

MATCHER(IsUnitQuaternion, "is a finite unit quaternion") {
    const float norm = std::sqrt(Quaternion::Dot(arg, arg));
    *result_listener << "norm " << norm;
    return IsFinite(arg) && std::fabs(norm - 1.0f) < 1e-5f;
}

}  // namespace mathtest
