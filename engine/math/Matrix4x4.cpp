/*
 * Builds 4x4 transforms from position, rotation and scale or from projection parameters, and takes
 * them apart again. Rotate and LookAt go through TRS, so the quaternion-to-matrix expansion exists
 * once. inverse() and determinant() share Adjugate, which must run before DeterminantFrom because
 * the latter reads its output. rotation() and lossyScale() read the columns back and agree on
 * putting a mirror on x. The functions keep no state between calls.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The expansion assumes a unit quaternion and does not normalise it; another length would
    // distort the axes. For 90 degrees about z, q is about (0, 0, 0.707, 0.707), so zz and wz are
    // both 1 and column 0 becomes (0, scale.x, 0): x turns onto y.
    const Quaternion& q = rotation;
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // Same rotation matrix as Quaternion * Vector3, each column scaled.
    return {Vector4((1.0f - (yy + zz)) * scale.x, (xy + wz) * scale.x, (xz - wy) * scale.x, 0.0f),
            Vector4((xy - wz) * scale.y, (1.0f - (xx + zz)) * scale.y, (yz + wx) * scale.y, 0.0f),
            Vector4((xz + wy) * scale.z, (yz - wx) * scale.z, (1.0f - (xx + yy)) * scale.z, 0.0f),
            Vector4(position.x, position.y, position.z, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 vector) {
    Matrix4x4 r;
    r.SetColumn(3, Vector4(vector.x, vector.y, vector.z, 1.0f));
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    return TRS(Vector3::zero, q, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(Vector3 vector) {
    Matrix4x4 r;
    r(0, 0) = vector.x;
    r(1, 1) = vector.y;
    r(2, 2) = vector.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float deltaZ = zNear - zFar;
    // Starts from zero, not identity, because element (3, 3) must be 0 for w to be -z alone.
    Matrix4x4 r = zero;
    r(0, 0) = cotangent / aspect;
    r(1, 1) = cotangent;
    // With zNear 1 and zFar 3 these two entries are -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3
    // gives 3 / 3 = 1. Equal planes would divide by zero.
    r(2, 2) = (zFar + zNear) / deltaZ;
    r(2, 3) = 2.0f * zNear * zFar / deltaZ;
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    // The identity's bottom row stays, so w remains 1 and no perspective divide is needed. For
    // left 0 and right 10, x maps through 0.2 * x - 1, taking 0 to -1 and 10 to 1.
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // When from and to coincide, LookRotation returns identity and only the translation remains.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

namespace {

// Cofactors of the transpose (the adjugate), in double: inverses of camera and deep
// hierarchy matrices lose too much in float.
void Adjugate(const float* a, double* inv) {
    // Widened before multiplying, so the triple products are formed in double too.
    const double m0 = a[0], m1 = a[1], m2 = a[2], m3 = a[3];
    const double m4 = a[4], m5 = a[5], m6 = a[6], m7 = a[7];
    const double m8 = a[8], m9 = a[9], m10 = a[10], m11 = a[11];
    const double m12 = a[12], m13 = a[13], m14 = a[14], m15 = a[15];

    // The index pattern suits row-major and column-major storage alike, since transposing a matrix
    // transposes its inverse.
    inv[0] = m5 * m10 * m15 - m5 * m11 * m14 - m9 * m6 * m15 + m9 * m7 * m14 + m13 * m6 * m11 -
             m13 * m7 * m10;
    inv[4] = -m4 * m10 * m15 + m4 * m11 * m14 + m8 * m6 * m15 - m8 * m7 * m14 - m12 * m6 * m11 +
             m12 * m7 * m10;
    inv[8] = m4 * m9 * m15 - m4 * m11 * m13 - m8 * m5 * m15 + m8 * m7 * m13 + m12 * m5 * m11 -
             m12 * m7 * m9;
    inv[12] = -m4 * m9 * m14 + m4 * m10 * m13 + m8 * m5 * m14 - m8 * m6 * m13 - m12 * m5 * m10 +
              m12 * m6 * m9;
    inv[1] = -m1 * m10 * m15 + m1 * m11 * m14 + m9 * m2 * m15 - m9 * m3 * m14 - m13 * m2 * m11 +
             m13 * m3 * m10;
    inv[5] = m0 * m10 * m15 - m0 * m11 * m14 - m8 * m2 * m15 + m8 * m3 * m14 + m12 * m2 * m11 -
             m12 * m3 * m10;
    inv[9] = -m0 * m9 * m15 + m0 * m11 * m13 + m8 * m1 * m15 - m8 * m3 * m13 - m12 * m1 * m11 +
             m12 * m3 * m9;
    inv[13] = m0 * m9 * m14 - m0 * m10 * m13 - m8 * m1 * m14 + m8 * m2 * m13 + m12 * m1 * m10 -
              m12 * m2 * m9;
    inv[2] = m1 * m6 * m15 - m1 * m7 * m14 - m5 * m2 * m15 + m5 * m3 * m14 + m13 * m2 * m7 -
             m13 * m3 * m6;
    inv[6] = -m0 * m6 * m15 + m0 * m7 * m14 + m4 * m2 * m15 - m4 * m3 * m14 - m12 * m2 * m7 +
             m12 * m3 * m6;
    inv[10] = m0 * m5 * m15 - m0 * m7 * m13 - m4 * m1 * m15 + m4 * m3 * m13 + m12 * m1 * m7 -
              m12 * m3 * m5;
    inv[14] = -m0 * m5 * m14 + m0 * m6 * m13 + m4 * m1 * m14 - m4 * m2 * m13 - m12 * m1 * m6 +
              m12 * m2 * m5;
    inv[3] = -m1 * m6 * m11 + m1 * m7 * m10 + m5 * m2 * m11 - m5 * m3 * m10 - m9 * m2 * m7 +
             m9 * m3 * m6;
    inv[7] =
        m0 * m6 * m11 - m0 * m7 * m10 - m4 * m2 * m11 + m4 * m3 * m10 + m8 * m2 * m7 - m8 * m3 * m6;
    inv[11] =
        -m0 * m5 * m11 + m0 * m7 * m9 + m4 * m1 * m11 - m4 * m3 * m9 - m8 * m1 * m7 + m8 * m3 * m5;
    inv[15] =
        m0 * m5 * m10 - m0 * m6 * m9 - m4 * m1 * m10 + m4 * m2 * m9 + m8 * m1 * m6 - m8 * m2 * m5;
}

// Laplace expansion along the first column, reusing the adjugate's first row.
double DeterminantFrom(const float* a, const double* inv) {
    // inv must come from Adjugate on this same a.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    Adjugate(m, inv);
    const double det = DeterminantFrom(m, inv);
    // Compares with exact zero because a small determinant can be legitimate: a uniform scale of
    // 0.001 gives about 1e-9 and still inverts. The finite check catches NaN or infinite elements.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    }
    return r;
}

float Matrix4x4::determinant() const {
    double inv[16];
    Adjugate(m, inv);
    return static_cast<float>(DeterminantFrom(m, inv));
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 xAxis = GetColumn(0);
    const Vector3 yAxis = GetColumn(1);
    const Vector3 zAxis = GetColumn(2);
    // The sign of the triple product reveals a mirror but not its axis. Scale (1, -2, 1) reads as
    // (-1, 2, 1), with rotation() giving a half turn about z, and the two recompose to the same
    // matrix. Two negative scales cancel and read as positive.
    const bool mirrored = Vector3::Dot(Vector3::Cross(xAxis, yAxis), zAxis) < 0.0f;
    return {mirrored ? -xAxis.magnitude() : xAxis.magnitude(), yAxis.magnitude(),
            zAxis.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    // The look rotation of the z and y columns rebuilds x from them, which both divides out
    // scale and undoes a mirror in x.
    return Quaternion::LookRotation(GetColumn(2), GetColumn(1));
}

}  // namespace engine
