#pragma once

#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 transform acting on column vectors (M * v), as the engine's. Storage is column-major,
// so m can go to OpenGL as is: element (row, col) lives at m[col * 4 + row].
struct Matrix4x4 {
    float m[16];

    // Identity rather than the engine's all-zero default, which silently collapses everything
    // it transforms onto the origin.
    constexpr Matrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y,
            column1.z, column1.w, column2.x, column2.y, column2.z, column2.w,
            column3.x, column3.y, column3.z, column3.w} {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "Matrix4x4 index out of range");
        return m[col * 4 + row];
    }
    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4 && "Matrix4x4 index out of range");
        return m[col * 4 + row];
    }
    // Column-major index, as the engine's single-index accessor.
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 16 && "Matrix4x4 index out of range");
        return m[index];
    }
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 16 && "Matrix4x4 index out of range");
        return m[index];
    }

    constexpr Vector4 GetColumn(int index) const {
        assert(index >= 0 && index < 4 && "Matrix4x4 column out of range");
        const float* c = m + index * 4;
        return {c[0], c[1], c[2], c[3]};
    }
    constexpr Vector4 GetRow(int index) const {
        assert(index >= 0 && index < 4 && "Matrix4x4 row out of range");
        return {m[index], m[4 + index], m[8 + index], m[12 + index]};
    }
    constexpr void SetColumn(int index, Vector4 column) {
        assert(index >= 0 && index < 4 && "Matrix4x4 column out of range");
        float* c = m + index * 4;
        c[0] = column.x;
        c[1] = column.y;
        c[2] = column.z;
        c[3] = column.w;
    }
    constexpr void SetRow(int index, Vector4 row) {
        assert(index >= 0 && index < 4 && "Matrix4x4 row out of range");
        m[index] = row.x;
        m[4 + index] = row.y;
        m[8 + index] = row.z;
        m[12 + index] = row.w;
    }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r = zeroMatrix();
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                r.m[col * 4 + row] = a.m[row] * b.m[col * 4] + a.m[4 + row] * b.m[col * 4 + 1] +
                                     a.m[8 + row] * b.m[col * 4 + 2] +
                                     a.m[12 + row] * b.m[col * 4 + 3];
            }
        }
        return r;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    // Approximate, column by column, as the engine.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        return a.GetColumn(0) == b.GetColumn(0) && a.GetColumn(1) == b.GetColumn(1) &&
               a.GetColumn(2) == b.GetColumn(2) && a.GetColumn(3) == b.GetColumn(3);
    }

    // Full projective transform, dividing by w: for projection matrices.
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        const float invW = 1.0f / (m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]);
        return {(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) * invW,
                (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) * invW,
                (m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]) * invW};
    }
    // Affine transforms only (the bottom row is ignored): cheaper, for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Directions: no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
        *this = TRS(position, rotation, scale);
    }
    static Matrix4x4 Translate(Vector3 vector);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 vector);
    // OpenGL clip space: view space looks down -z, and z from -near to -far maps to NDC -1..1.
    // fov is the vertical field of view in degrees; aspect is width / height.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Places an object at from with its forward (+z) towards to and its up towards up: the
    // object-to-world matrix, not a view matrix.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // The zero matrix for a singular matrix, as the engine.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }
    static float Determinant(const Matrix4x4& matrix) { return matrix.determinant(); }

    // For TRS matrices: the rotation with scale divided out. A mirrored matrix is read as a
    // rotation with a negative x scale, matching lossyScale().
    Quaternion rotation() const;
    // Column lengths; x is negative when the matrix mirrors. Exact for TRS matrices, an
    // approximation once a parent's non-uniform scale shears the axes.
    Vector3 lossyScale() const;
    bool isIdentity() const { return *this == identity; }

private:
    static constexpr Matrix4x4 zeroMatrix() {
        return {Vector4::zero, Vector4::zero, Vector4::zero, Vector4::zero};
    }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{Vector4::zero, Vector4::zero, Vector4::zero,
                                           Vector4::zero};

}  // namespace engine
