/*
 * Checks Matrix4x4 for storage layout, composition, inversion, projection and LookAt. TrsCases
 * supplies the transforms shared by the composition, read-back and inverse tests, so a row added
 * there must hold in all three. Expected values come from quaternion and vector arithmetic or from
 * geometry worked out by hand, not from the matrix code, wherever that is possible. A tolerance of
 * 0.0f marks results that must be exact, and other tolerances grow with the size of the numbers
 * where rounding does.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

using namespace engine;
using mathtest::IsNear;
using mathtest::SameRotation;

struct TrsCase {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Transforms of the kinds a scene holds: plain, rotated, non-uniform, mirrored, tiny, far away.
std::vector<TrsCase> TrsCases() {
    // A mirror can be split into rotation and scale in several ways, for instance with the flip on
    // another axis. The mirrored row has its negative factor on x, and the read-back test expects
    // to find it there again.
    return {
        {Vector3::zero, Quaternion::identity, Vector3::one},
        {Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3::one},
        {Vector3(-5, 0.5f, 10), Quaternion::Euler(30, -45, 60), Vector3(2, 3, 0.5f)},
        {Vector3(0, 0, -2), Quaternion::Euler(-80, 200, 10), Vector3(-1, 2, 3)},
        {Vector3(0.1f, 0.2f, 0.3f), Quaternion::AngleAxis(17, Vector3(1, 1, 1)),
         Vector3(0.01f, 0.01f, 0.01f)},
        {Vector3(1000, -250, 4000), Quaternion::Euler(5, 175, -3), Vector3(1, 1, 1)},
    };
}

TEST(Matrix4x4Layout, StorageIsColumnMajorWithTranslationInTheLastColumn) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // OpenGL reads m as is, so the translation must sit at 12, 13, 14.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    // Element (row, column) lives at row + 4 * column, so (0, 3) is index 12 and the single index
    // 13 is (1, 3).
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_THAT(t.GetColumn(3), IsNear(Vector4(1, 2, 3, 1), 0.0f));
    EXPECT_THAT(t.GetRow(0), IsNear(Vector4(1, 0, 0, 1), 0.0f));
    EXPECT_THAT(t.GetPosition(), IsNear(Vector3(1, 2, 3), 0.0f));

    Matrix4x4 m = Matrix4x4::zero;
    m.SetColumn(1, Vector4(1, 2, 3, 4));
    // The order matters: the row is written second and replaces the 4 that SetColumn left at (3,
    // 1) with 8, while (2, 1) keeps its 3.
    m.SetRow(3, Vector4(9, 8, 7, 6));
    EXPECT_EQ(m(2, 1), 3.0f);
    EXPECT_EQ(m(3, 1), 8.0f);
    EXPECT_EQ(m(3, 3), 6.0f);
    // A default-constructed matrix is the identity, not all zeros.
    EXPECT_THAT(Matrix4x4(), IsNear(Matrix4x4::identity, 0.0f));
}

TEST(Matrix4x4Trs, TransformsPointsLikeScaleThenRotateThenTranslate) {
    // The zero point isolates the translation, since scale and rotation leave it where it is.
    const std::vector<Vector3> points = {Vector3(1, 0, 0), Vector3(0.5f, -2, 3), Vector3::zero};
    for (const TrsCase& c : TrsCases()) {
        SCOPED_TRACE(::testing::PrintToString(c.position) + ::testing::PrintToString(c.rotation) +
                     ::testing::PrintToString(c.scale));
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        for (const Vector3& p : points) {
            // Computed without any matrix, so an error in TRS cannot cancel itself out.
            const Vector3 expected = c.position + c.rotation * Vector3::Scale(c.scale, p);
            // Float error grows with distance. For the case at (1000, -250, 4000) the magnitude is
            // about 4130, which allows roughly 0.04.
            const float tol = 1e-5f * (1.0f + expected.magnitude());
            EXPECT_THAT(trs.MultiplyPoint3x4(p), IsNear(expected, tol));
            EXPECT_THAT(trs.MultiplyPoint(p), IsNear(expected, tol));
            // Directions ignore the translation, so the position is missing from the expected
            // value.
            EXPECT_THAT(trs.MultiplyVector(p),
                        IsNear(c.rotation * Vector3::Scale(c.scale, p), tol));
            EXPECT_THAT(static_cast<Vector3>(trs * Vector4(p.x, p.y, p.z, 1)),
                        IsNear(expected, tol));
        }
        // The same order read as a product: the rightmost factor, the scale, acts on a point
        // first.
        EXPECT_THAT(trs, IsNear(Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) *
                                    Matrix4x4::Scale(c.scale),
                                1e-3f));
    }
}

TEST(Matrix4x4Trs, ProductAppliesTheRightHandMatrixFirst) {
    // Both matrices rotate and translate, so multiplying in the wrong order would move the point
    // somewhere else.
    const Matrix4x4 a =
        Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(2, 2, 2));
    const Matrix4x4 b =
        Matrix4x4::TRS(Vector3(-4, 0, 1), Quaternion::Euler(0, 90, 0), Vector3(1, 3, 1));
    const Vector3 p(0.5f, 1, -2);
    EXPECT_THAT((a * b).MultiplyPoint(p), IsNear(a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    EXPECT_THAT(a * Matrix4x4::identity, IsNear(a, 0.0f));
}

TEST(Matrix4x4Trs, RotationScaleAndPositionReadBack) {
    for (const TrsCase& c : TrsCases()) {
        SCOPED_TRACE(::testing::PrintToString(c.rotation) + ::testing::PrintToString(c.scale));
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        // The position is a stored column and needs no arithmetic, hence the exact match; scale
        // and rotation have to be recovered from the mixed 3x3 part.
        EXPECT_THAT(trs.GetPosition(), IsNear(c.position, 0.0f));
        // The sign is part of the reading: the mirrored case must give (-1, 2, 3), not its
        // absolute values.
        EXPECT_THAT(trs.lossyScale(), IsNear(c.scale, 1e-5f));
        EXPECT_THAT(trs.rotation(), SameRotation(c.rotation, 1e-2));
        // Whatever the reading, it must rebuild the same matrix.
        EXPECT_THAT(Matrix4x4::TRS(trs.GetPosition(), trs.rotation(), trs.lossyScale()),
                    IsNear(trs, 1e-4f));
    }
}

TEST(Matrix4x4Inverse, UndoesTrsAndProjectionMatrices) {
    std::vector<Matrix4x4> matrices;
    for (const TrsCase& c : TrsCases()) {
        matrices.push_back(Matrix4x4::TRS(c.position, c.rotation, c.scale));
    }
    // A perspective matrix has a last row other than (0, 0, 0, 1), so an inverse that assumed a
    // plain transform would fail here.
    matrices.push_back(Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000));
    matrices.push_back(Matrix4x4::Ortho(-8, 8, -4.5f, 4.5f, 0.1f, 100));
    for (std::size_t i = 0; i < matrices.size(); ++i) {
        SCOPED_TRACE(i);
        const Matrix4x4& m = matrices[i];
        // Float rounding grows with the largest entry (a far-away translation).
        float largest = 0.0f;
        for (const float v : m.m)
            largest = std::max(largest, std::fabs(v));
        // For the case with a translation of 4000 this allows about 0.04; for small matrices it
        // stays near 1e-4.
        const float tol = 1e-5f * (10.0f + largest);
        // Both orders are tested because rounding affects the left and right products differently.
        EXPECT_THAT(m.inverse() * m, IsNear(Matrix4x4::identity, tol));
        EXPECT_THAT(m * m.inverse(), IsNear(Matrix4x4::identity, tol));
        EXPECT_THAT(Matrix4x4::Inverse(m), IsNear(m.inverse(), 0.0f));
    }
}

TEST(Matrix4x4Inverse, SingularMatricesGiveZero) {
    // Scaling y by 0 flattens space onto a plane, so the determinant is 0 and dividing by it would
    // fill the result with infinities or NaN.
    EXPECT_THAT(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), IsNear(Matrix4x4::zero, 0.0f));
    EXPECT_THAT(Matrix4x4::zero.inverse(), IsNear(Matrix4x4::zero, 0.0f));
}

TEST(Matrix4x4Inverse, TransposeOfARotationIsItsInverse) {
    const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(33, -71, 12));
    // The axes of a rotation are perpendicular and of unit length, so swapping rows and columns
    // already undoes it.
    EXPECT_THAT(r.transpose(), IsNear(r.inverse(), 1e-5f));
    EXPECT_THAT(r.transpose().transpose(), IsNear(r, 0.0f));
    // The translation moves from the last column to the last row.
    EXPECT_THAT(Matrix4x4::Translate(Vector3(1, 2, 3)).transpose().GetRow(3),
                IsNear(Vector4(1, 2, 3, 1), 0.0f));
}

TEST(Matrix4x4Determinant, IsTheVolumeScaleAndNegativeForMirrors) {
    struct Case {
        Matrix4x4 m;
        float expected;
    };
    // Rotation and translation do not change volume, so the third case is just 2 * 0.5 * 3 = 3.
    // One negative scale factor flips the sign.
    const std::vector<Case> cases = {
        {Matrix4x4::identity, 1.0f},
        {Matrix4x4::Scale(Vector3(2, 3, 4)), 24.0f},
        {Matrix4x4::TRS(Vector3(5, 6, 7), Quaternion::Euler(10, 20, 30), Vector3(2, 0.5f, 3)),
         3.0f},
        {Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(0, 45, 0), Vector3(-1, 1, 1)), -1.0f},
        {Matrix4x4::zero, 0.0f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(cases[i].m.determinant(), cases[i].expected, 1e-4f);
    }
}

TEST(Matrix4x4Projection, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float fov = 60.0f, aspect = 16.0f / 9.0f, zNear = 0.3f, zFar = 1000.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half of the 60 degree field of view. It is the vertical one: at distance d the top edge is
    // at tanHalf * d, and the side edge is aspect times that.
    const float tanHalf = std::tan(30.0f * Mathf::Deg2Rad);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    // View space looks down -z.
    const float d = 10.0f;
    // The near plane maps to z = -1 and the far plane to 1. The two edge points at distance 10
    // borrow their depth from the matrix itself, so they test x and y alone; the last row is a
    // corner of the near plane and checks all three.
    const std::vector<Case> cases = {
        {Vector3(0, 0, -zNear), Vector3(0, 0, -1)},
        {Vector3(0, 0, -zFar), Vector3(0, 0, 1)},
        {Vector3(0, tanHalf * d, -d), Vector3(0, 1, p.MultiplyPoint(Vector3(0, 0, -d)).z)},
        {Vector3(-tanHalf * aspect * d, 0, -d),
         Vector3(-1, 0, p.MultiplyPoint(Vector3(0, 0, -d)).z)},
        {Vector3(tanHalf * aspect * zNear, -tanHalf * zNear, -zNear), Vector3(1, -1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.view));
        // MultiplyPoint includes the division by w, without which the results would still be clip
        // coordinates.
        EXPECT_THAT(p.MultiplyPoint(c.view), IsNear(c.ndc, 1e-4f));
        // Clip w is the distance in front of the camera.
        EXPECT_NEAR((p * Vector4(c.view.x, c.view.y, c.view.z, 1)).w, -c.view.z, 1e-3f);
    }
    // Depth is monotonic between the planes.
    EXPECT_LT(p.MultiplyPoint(Vector3(0, 0, -1)).z, p.MultiplyPoint(Vector3(0, 0, -100)).z);
    // These are the reciprocals of the half extents at distance 1: about 1.732 vertically and
    // 0.974 horizontally.
    EXPECT_NEAR(p(1, 1), 1.0f / tanHalf, 1e-4f);
    EXPECT_NEAR(p(0, 0), 1.0f / (tanHalf * aspect), 1e-4f);
}

TEST(Matrix4x4Projection, OrthoMapsTheBoxCornersOntoTheClipCube) {
    // The box is off-centre on purpose, so a missing offset shows up. Its middle is (2, 1.5), at
    // depth (0.5 + 50) / 2 = 25.25.
    const Matrix4x4 o = Matrix4x4::Ortho(-8, 12, -3, 6, 0.5f, 50);
    EXPECT_THAT(o.MultiplyPoint(Vector3(-8, -3, -0.5f)), IsNear(Vector3(-1, -1, -1), 1e-5f));
    EXPECT_THAT(o.MultiplyPoint(Vector3(12, 6, -50)), IsNear(Vector3(1, 1, 1), 1e-5f));
    EXPECT_THAT(o.MultiplyPoint(Vector3(2, 1.5f, -25.25f)), IsNear(Vector3(0, 0, 0), 1e-5f));
}

TEST(Matrix4x4LookAt, PlacesAnObjectAtFromFacingTo) {
    // The direction is (3, 0, 4) with length 5, so the local point (0, 0, 5) must land exactly on
    // the target.
    const Vector3 from(1, 2, 3), to(4, 2, 7);
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up);
    EXPECT_THAT(m.GetPosition(), IsNear(from, 0.0f));
    EXPECT_THAT(m.MultiplyPoint3x4(Vector3(0, 0, 5)), IsNear(to, 1e-5f));
    EXPECT_THAT(m.MultiplyVector(Vector3::up), IsNear(Vector3::up, 1e-5f));
    // Forward is (0.6, 0, 0.8), and up cross forward gives the right axis (0.8, 0, -0.6).
    EXPECT_THAT(m.MultiplyVector(Vector3::right), IsNear(Vector3(0.8f, 0, -0.6f), 1e-5f));

    // Looking straight up still gives a proper rotation.
    const Matrix4x4 up = Matrix4x4::LookAt(Vector3::zero, Vector3(0, 5, 0), Vector3::up);
    EXPECT_THAT(up.MultiplyVector(Vector3::forward), IsNear(Vector3::up, 1e-5f));
    // A determinant of 1 rules out a collapsed or mirrored basis, the risk when up and the view
    // direction are parallel.
    EXPECT_NEAR(up.determinant(), 1.0f, 1e-5f);
}

}  // namespace
