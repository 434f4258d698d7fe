/*
 * Pins down the arithmetic, conversions and motion helpers of the float and integer vector types.
 * Compile-time checks come first and fix which operators exist and that basic vector maths works
 * in constant expressions; the runtime tests then move from equality and basics through length,
 * angles and products to interpolation, damping and orthonormal frames. Expected values are worked
 * out by hand and compared through IsNear, with tolerance 0 where a result must be exact and a
 * small one where rounding is expected. The damping tests feed position and velocity from one
 * frame into the next, so their loops check a whole motion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

using namespace engine;
using mathtest::IsFinite;
using mathtest::IsNear;

// Equals the distance at which float vectors start to compare as different, so it suits results of
// a few roundings at small magnitudes.
constexpr float kTol = 1e-5f;
// The sine and cosine of 45 degrees. It is const rather than constexpr because std::sqrt is not
// portably usable in constant expressions.
const float kHalfSqrt2 = std::sqrt(0.5f);

// Which operator pairs exist matters to callers: the engine has no Vector3 * Vector3, and
// mixing Vector2 with Vector3 in arithmetic is ambiguous there too.
template <class A, class B>
concept Multipliable = requires(A a, B b) {
    // The expression is not evaluated, just checked for validity. A missing operator and an
    // ambiguous one both make the concept false, which is what lets the negated asserts below
    // compile.
    a* b;
};
template <class A, class B>
concept Addable = requires(A a, B b) {
    a + b;
};

static_assert(Multipliable<Vector2, Vector2>);
static_assert(!Multipliable<Vector3, Vector3>);
static_assert(!Multipliable<Vector4, Vector4>);
static_assert(Multipliable<float, Vector3> && Multipliable<Vector3, float>);
// Each of the two types converts implicitly to the other, so neither addition is a better match.
static_assert(!Addable<Vector2, Vector3>);
// Here the integer operand converts to Vector2, which leaves one usable addition.
static_assert(Addable<Vector2Int, Vector2>);

// The hot types must stay usable in constant expressions.
static_assert(Vector3::Cross(Vector3::right, Vector3::up) == Vector3::forward);
// This goes through the tolerant operator==, so it proves that the maths runs at compile time, not
// that the bits match.
static_assert(Vector3(1, 2, 3) + Vector3::one * 2.0f == Vector3(3, 4, 5));
static_assert(Vector2::Perpendicular(Vector2::right) == Vector2::up);

TEST(VectorEquality, ToleranceIsTenMicrometresOfDistance) {
    // The gap is 0.000005, under the 0.00001 limit; the next line doubles the limit to 0.00002 and
    // must differ.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000005f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.00002f, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
    // Both axes are off by 0.000005, a combined distance of about 0.000007, which is still under
    // the limit.
    EXPECT_TRUE(Vector2(5, 5) == Vector2(5.000005f, 4.999995f));
    EXPECT_FALSE(Vector4(0, 0, 0, 1) == Vector4(0, 0, 0, 1.0001f));
    // Integer vectors compare exactly.
    EXPECT_EQ(Vector2Int(2, 3), Vector2Int(2, 3));
    EXPECT_NE(Vector3Int(2, 3, 4), Vector3Int(2, 3, 5));
}

TEST(VectorBasics, IndexingArithmeticAndCompoundAssignment) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
    // Indexing yields a reference, so the write must show up in the named member y.
    v[1] = 5.0f;
    EXPECT_EQ(v.y, 5.0f);

    Vector3 w = v;
    // Starting from (1, 5, 3), the steps give (2, 6, 4), (4, 12, 8), (4, 10, 8) and finally (2, 5,
    // 4).
    w += Vector3(1, 1, 1);
    w *= 2.0f;
    w -= Vector3(0, 2, 0);
    w /= 2.0f;
    EXPECT_THAT(w, IsNear(Vector3(2, 5, 4), kTol));
    EXPECT_THAT(-w, IsNear(Vector3(-2, -5, -4), kTol));
    EXPECT_THAT(2.0f * Vector4(1, 2, 3, 4), IsNear(Vector4(2, 4, 6, 8), kTol));
    EXPECT_THAT(Vector2(6, 8) / Vector2(2, 4), IsNear(Vector2(3, 2), kTol));
    EXPECT_THAT(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)),
                IsNear(Vector3(4, 10, 18), kTol));
    EXPECT_THAT(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), IsNear(Vector3(1, 2, 3), kTol));
    EXPECT_THAT(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), IsNear(Vector3(4, 5, 6), kTol));
}

TEST(VectorBasics, TwoAndThreeDimensionsConvertAsTheEngineDoes) {
    const Vector3 lifted = Vector2(1, 2);
    EXPECT_THAT(lifted, IsNear(Vector3(1, 2, 0), 0.0f));
    const Vector2 flattened = Vector3(1, 2, 3);
    EXPECT_THAT(flattened, IsNear(Vector2(1, 2), 0.0f));
    // A Vector3 gets w = 0 here, so code that needs w = 1 has to set it itself.
    const Vector4 asDirection = Vector3(1, 2, 3);
    EXPECT_THAT(asDirection, IsNear(Vector4(1, 2, 3, 0), 0.0f));
    const Vector3 dropped = Vector4(1, 2, 3, 4);
    EXPECT_THAT(dropped, IsNear(Vector3(1, 2, 3), 0.0f));
    const Vector3 shortForm(7, 8);
    EXPECT_EQ(shortForm.z, 0.0f);

    const Vector3 fromInt = Vector3Int(1, -2, 3);
    EXPECT_THAT(fromInt, IsNear(Vector3(1, -2, 3), 0.0f));
    const Vector2 fromInt2 = Vector2Int(4, 5);
    EXPECT_THAT(fromInt2, IsNear(Vector2(4, 5), 0.0f));
    EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(1, 2, 3)), Vector2Int(1, 2));
}

TEST(VectorBasics, IntVectorsRoundFromFloatVectorsPerComponent) {
    // Halves go to the even neighbour: 1.5 and 2.5 both become 2. Adding 0.5 and flooring would
    // turn 2.5 into 3.
    EXPECT_EQ(Vector3Int::RoundToInt(Vector3(1.5f, 2.5f, -0.6f)), Vector3Int(2, 2, -1));
    // Floor goes towards negative infinity, so -2.5 becomes -3, where an integer cast would give
    // -2.
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3(1.5f, -2.5f, 0.0f)), Vector3Int(1, -3, 0));
    EXPECT_EQ(Vector2Int::CeilToInt(Vector2(1.1f, -1.9f)), Vector2Int(2, -1));
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int::right * 3, Vector2Int(4, 2));
    EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(0, 0), Vector2Int(3, 4)), 5.0f);
}

TEST(VectorLength, NormalizedHasUnitLengthAndTinyVectorsBecomeZero) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).sqrMagnitude(), 169.0f);
    EXPECT_THAT(Vector3(0, 0, 5).normalized(), IsNear(Vector3::forward, kTol));
    EXPECT_FLOAT_EQ(Vector3(1, -2, 7).normalized().magnitude(), 1.0f);

    // Below the engine's threshold there is no direction, and no NaN either.
    EXPECT_THAT(Vector3(1e-6f, 0, 0).normalized(), IsNear(Vector3::zero, 0.0f));
    EXPECT_THAT(Vector2(1e-6f, 0).normalized(), IsNear(Vector2::zero, 0.0f));
    EXPECT_THAT(Vector4(0, 0, 0, 1e-6f).normalized(), IsNear(Vector4::zero, 0.0f));

    Vector3 inPlace(0, 10, 0);
    inPlace.Normalize();
    EXPECT_THAT(inPlace, IsNear(Vector3::up, kTol));
}

TEST(VectorLength, ClampMagnitudeOnlyShortens) {
    // The length is 5, so a limit of 2.5 halves each component. The next case is under its limit
    // and must come back unchanged, hence tolerance 0.
    EXPECT_THAT(Vector3::ClampMagnitude(Vector3(0, 3, 4), 2.5f), IsNear(Vector3(0, 1.5f, 2), kTol));
    EXPECT_THAT(Vector3::ClampMagnitude(Vector3(0, 3, 4), 10.0f), IsNear(Vector3(0, 3, 4), 0.0f));
    EXPECT_THAT(Vector2::ClampMagnitude(Vector2(6, 8), 5.0f), IsNear(Vector2(3, 4), kTol));
}

TEST(VectorAngles, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // The last row is tilted 0.001 radians past perpendicular, which adds 0.0573 degrees to 90. It
    // shows that small deviations near a right angle are not lost.
    const std::vector<Case> cases = {
        {Vector3::right, Vector3::up, 90.0f},
        {Vector3::right, Vector3::left, 180.0f},
        {Vector3::right, Vector3::right, 0.0f},
        {Vector3::right, Vector3(1, 1, 0), 45.0f},
        {Vector3(0, 0, 5), Vector3(0, 3, 3), 45.0f},
        {Vector3::zero, Vector3::up, 0.0f},
        {Vector3::down, Vector3(0, 1e-3f, 1), 90.0573f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " to " + ::testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2::up, Vector2(-1, -1)), 135.0f, 1e-3f);
}

TEST(VectorAngles, SignedAngleFollowsYawAndFlipsWithTheAxis) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-3f);
    // Same two directions as the first check; reversing the axis alone turns 90 into -90.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f,
                1e-3f);
    // The axis only picks the sign; its tilt does not change the magnitude.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3(1, 0, 1), Vector3(0, 1, 0.3f)),
                45.0f, 1e-3f);

    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::down), -90.0f, 1e-3f);
    // (x, y) becomes (-y, x), a quarter turn counterclockwise that keeps the length.
    EXPECT_THAT(Vector2::Perpendicular(Vector2(2, 1)), IsNear(Vector2(-1, 2), 0.0f));
}

TEST(VectorProducts, CrossIsLeftHandedLikeTheEngineAxes) {
    EXPECT_THAT(Vector3::Cross(Vector3::right, Vector3::up), IsNear(Vector3::forward, 0.0f));
    EXPECT_THAT(Vector3::Cross(Vector3::up, Vector3::forward), IsNear(Vector3::right, 0.0f));
    // Swapping the operands of the first-quadrant pair reverses the result, so argument order
    // decides which way a computed normal faces.
    EXPECT_THAT(Vector3::Cross(Vector3::up, Vector3::right), IsNear(Vector3::back, 0.0f));
    EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(VectorProducts, ProjectionsIgnoreNormalLengthAndSurviveZeroNormals) {
    // The dot product 15 over the squared normal length 25 gives 0.6, and 0.6 * 5 = 3. Dividing by
    // the squared length is what cancels the length of the normal.
    EXPECT_THAT(Vector3::Project(Vector3(3, 4, 0), Vector3(5, 0, 0)),
                IsNear(Vector3(3, 0, 0), kTol));
    EXPECT_THAT(Vector3::Project(Vector3(3, 4, 0), Vector3::zero), IsNear(Vector3::zero, 0.0f));
    EXPECT_THAT(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 2, 0)),
                IsNear(Vector3(3, 0, 5), kTol));
    // With no normal there is nothing to remove, so the input comes back unchanged; this matches
    // Project returning zero above.
    EXPECT_THAT(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::zero),
                IsNear(Vector3(3, 4, 5), 0.0f));
    EXPECT_THAT(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), IsNear(Vector3(1, 1, 0), kTol));
    EXPECT_THAT(Vector2::Reflect(Vector2(2, -3), Vector2::up), IsNear(Vector2(2, 3), kTol));
    EXPECT_THAT(Vector4::Project(Vector4(1, 2, 3, 4), Vector4(0, 0, 0, 2)),
                IsNear(Vector4(0, 0, 0, 4), kTol));
}

TEST(VectorInterpolation, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a(0, 0, 0), b(10, -10, 4);
    EXPECT_THAT(Vector3::Lerp(a, b, 0.25f), IsNear(Vector3(2.5f, -2.5f, 1), kTol));
    // t = 3 is clamped to 1 and ends at b. Without the clamp the result would be (30, -30, 12).
    EXPECT_THAT(Vector3::Lerp(a, b, 3.0f), IsNear(b, kTol));
    EXPECT_THAT(Vector3::LerpUnclamped(a, b, -0.5f), IsNear(Vector3(-5, 5, -2), kTol));
    EXPECT_THAT(Vector2::Lerp(Vector2::zero, Vector2::one, -1.0f), IsNear(Vector2::zero, kTol));
    EXPECT_THAT(Vector4::Lerp(Vector4::zero, Vector4::one, 0.5f),
                IsNear(Vector4::one * 0.5f, kTol));
}

TEST(VectorInterpolation, MoveTowardsStepsInAStraightLineAndNeverOvershoots) {
    const Vector3 target(3, 4, 0);
    Vector3 p = Vector3::zero;
    p = Vector3::MoveTowards(p, target, 1.0f);
    // The target is 5 away, so one unit of travel covers a fifth of each component. Three more
    // steps bring the distance covered to 4.
    EXPECT_THAT(p, IsNear(Vector3(0.6f, 0.8f, 0), kTol));
    for (int i = 0; i < 3; ++i)
        p = Vector3::MoveTowards(p, target, 1.0f);
    EXPECT_THAT(p, IsNear(Vector3(2.4f, 3.2f, 0), kTol));
    p = Vector3::MoveTowards(p, target, 1.5f);
    // One unit remains and the step is 1.5, so the result must be the target itself. Tolerance 0
    // lets callers test for arrival.
    EXPECT_THAT(p, IsNear(target, 0.0f));
    EXPECT_THAT(Vector2::MoveTowards(Vector2::zero, Vector2(0, 2), 5.0f),
                IsNear(Vector2(0, 2), 0.0f));
    EXPECT_THAT(Vector4::MoveTowards(Vector4::zero, Vector4(0, 0, 0, 2), 0.5f),
                IsNear(Vector4(0, 0, 0, 0.5f), kTol));
}

TEST(VectorSlerp, InterpolatesDirectionByAngleAndLengthLinearly) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // The row from length 2 to length 4 at t = 0.25 turns a quarter of 90 degrees, which is PI /
    // 8, and has length 2 + 0.25 * 2 = 2.5.
    const std::vector<Case> cases = {
        {Vector3::right, Vector3::up, 0.5f, Vector3(kHalfSqrt2, kHalfSqrt2, 0)},
        // Constant angular speed: a third of the way is 30 degrees, not the chord's third.
        {Vector3::right, Vector3::up, 1.0f / 3.0f, Vector3(std::sqrt(3.0f) / 2.0f, 0.5f, 0)},
        // Length goes linearly from 1 to 3 while the direction turns.
        {Vector3::right, Vector3(0, 3, 0), 0.5f, Vector3(kHalfSqrt2, kHalfSqrt2, 0) * 2.0f},
        {Vector3(2, 0, 0), Vector3(0, 0, 4), 0.25f,
         Vector3(std::cos(Mathf::PI / 8), 0, std::sin(Mathf::PI / 8)) * 2.5f},
        {Vector3::right, Vector3::up, 0.0f, Vector3::right},
        {Vector3::right, Vector3::up, 1.0f, Vector3::up},
        // Clamped t.
        {Vector3::right, Vector3::up, 2.0f, Vector3::up},
        // Same direction: plain lerp.
        {Vector3(1, 0, 0), Vector3(5, 0, 0), 0.5f, Vector3(3, 0, 0)},
        // A zero end: plain lerp, not NaN.
        {Vector3::zero, Vector3(0, 0, 4), 0.5f, Vector3(0, 0, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " to " + ::testing::PrintToString(c.b) +
                     " t=" + std::to_string(c.t));
        EXPECT_THAT(Vector3::Slerp(c.a, c.b, c.t), IsNear(c.expected, 1e-5f));
    }
}

TEST(VectorSlerp, UnclampedContinuesAlongTheArc) {
    // The arc from right to up is 90 degrees, so t = 2 turns 180 and reaches left, while t = -1
    // turns back 90 and reaches down.
    EXPECT_THAT(Vector3::SlerpUnclamped(Vector3::right, Vector3::up, 2.0f),
                IsNear(Vector3::left, 1e-5f));
    EXPECT_THAT(Vector3::SlerpUnclamped(Vector3::right, Vector3::up, -1.0f),
                IsNear(Vector3::down, 1e-5f));
}

TEST(VectorSlerp, OppositeVectorsTurnThroughAnOrthogonalDirection) {
    // Opposite vectors span no unique plane, as their cross product is zero. The test therefore
    // checks the midpoint's length, 3, and that it is orthogonal, without fixing which direction
    // is chosen.
    const Vector3 a(0, 0, 2), b(0, 0, -4);
    const Vector3 mid = Vector3::Slerp(a, b, 0.5f);
    ASSERT_TRUE(IsFinite(mid));
    EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, a), 0.0f, 1e-5f);
    EXPECT_THAT(Vector3::Slerp(a, b, 1.0f), IsNear(b, 1e-5f));
}

TEST(VectorRotateTowards, LimitsBothTheTurnAndTheLengthChange) {
    const Vector3 step =
        Vector3::RotateTowards(Vector3::right, Vector3(0, 4, 0), Mathf::PI / 6, 1.0f);
    // The turn limit is passed in radians, PI / 6, while Angle reports degrees. The length may
    // grow by at most 1, from 1 towards 4, so it stops at 2.
    EXPECT_NEAR(Vector3::Angle(Vector3::right, step), 30.0f, 1e-3f);
    EXPECT_NEAR(step.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(step.z, 0.0f, 1e-6f);  // stays in the plane of the two vectors

    // Generous limits land exactly on the target.
    EXPECT_THAT(Vector3::RotateTowards(Vector3::right, Vector3(0, 4, 0), 10.0f, 10.0f),
                IsNear(Vector3(0, 4, 0), 1e-5f));
    // Shrinking is limited too.
    EXPECT_NEAR(Vector3::RotateTowards(Vector3(0, 0, 5), Vector3::right, 0.1f, 1.0f).magnitude(),
                4.0f, 1e-5f);
    // Opposite directions still turn, by at most the limit.
    const Vector3 fromOpposite =
        Vector3::RotateTowards(Vector3::forward, Vector3::back, 0.5f, 0.0f);
    ASSERT_TRUE(IsFinite(fromOpposite));
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, fromOpposite), 0.5f * Mathf::Rad2Deg, 1e-3f);
    // From zero there is no direction to turn: it moves in a straight line.
    EXPECT_THAT(Vector3::RotateTowards(Vector3::zero, Vector3(0, 0, 3), 0.1f, 1.0f),
                IsNear(Vector3(0, 0, 1), 1e-5f));
}

TEST(VectorSmoothDamp, ConvergesWithoutOvershootAndSettles) {
    const Vector3 start(0, 0, 0), target(3, -4, 12);
    Vector3 position = start, velocity = Vector3::zero;
    float previousDistance = Vector3::Distance(position, target);
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 240; ++frame) {
        // SmoothDamp reads and updates velocity, so the same variable must be kept from frame to
        // frame. The 240 frames cover 4 seconds, ten times the smoothing time of 0.4, which leaves
        // room to settle.
        position = Vector3::SmoothDamp(position, target, velocity, 0.4f, dt);
        const float distance = Vector3::Distance(position, target);
        ASSERT_LE(distance, previousDistance + 1e-6f) << "frame " << frame;
        // Past the target would mean the remaining offset points back towards the start.
        ASSERT_GE(Vector3::Dot(target - position, target - start), -1e-4f) << "frame " << frame;
        previousDistance = distance;
    }
    EXPECT_THAT(position, IsNear(target, 1e-3f));
    EXPECT_LT(velocity.magnitude(), 1e-2f);
}

TEST(VectorSmoothDamp, MaxSpeedLimitsTheDiagonalNotEachAxis) {
    Vector2 position = Vector2::zero, velocity = Vector2::zero;
    const float dt = 1.0f / 60.0f;
    Vector2 previous = position;
    float fastest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        position = Vector2::SmoothDamp(position, Vector2(100, 100), velocity, 0.1f, 3.0f, dt);
        // Speed is measured from the distance really moved, not from the velocity variable.
        fastest = std::max(fastest, Vector2::Distance(position, previous) / dt);
        previous = position;
    }
    // Limiting each axis to 3 separately would allow about 4.24 along the diagonal and fail here.
    // The lower bound that follows shows that the limit is actually reached.
    EXPECT_LE(fastest, 3.0f * 1.01f);
    EXPECT_GT(fastest, 3.0f * 0.9f);
}

TEST(VectorSmoothDamp, ZeroDeltaTimeHoldsPositionWithoutNaN) {
    Vector3 velocity(1, 2, 3);
    const Vector3 p(1, 1, 1);
    // Position equals target and the time step is 0, so a velocity computed as distance over time
    // would be 0 / 0. Both position and velocity must come through unchanged.
    EXPECT_THAT(Vector3::SmoothDamp(p, p, velocity, 0.3f, Mathf::Infinity, 0.0f), IsNear(p, 0.0f));
    EXPECT_THAT(velocity, IsNear(Vector3(1, 2, 3), 0.0f));
}

TEST(VectorOrthoNormalize, BuildsAnOrthonormalFrameKeepingTheNormalDirection) {
    Vector3 normal(0, 2, 0), tangent(1, 1, 0), binormal(1, 1, 1);
    // The arguments are changed in place and the order sets priority. The normal is just scaled to
    // unit length; the tangent loses its y part, leaving (1, 0, 0); the binormal loses both its x
    // and y parts, leaving (0, 0, 1).
    Vector3::OrthoNormalize(normal, tangent, binormal);
    EXPECT_THAT(normal, IsNear(Vector3::up, kTol));
    EXPECT_THAT(tangent, IsNear(Vector3::right, kTol));
    EXPECT_THAT(binormal, IsNear(Vector3::forward, kTol));

    // A tangent parallel to the normal still yields some orthogonal unit vector.
    Vector3 n(0, 0, 3), t(0, 0, 1);
    // Removing the normal's part from a parallel tangent leaves nothing to normalize, so a
    // substitute direction is needed. The checks accept any unit vector at right angles to n.
    Vector3::OrthoNormalize(n, t);
    ASSERT_TRUE(IsFinite(t));
    EXPECT_NEAR(t.magnitude(), 1.0f, kTol);
    EXPECT_NEAR(Vector3::Dot(n, t), 0.0f, kTol);
}

}  // namespace
