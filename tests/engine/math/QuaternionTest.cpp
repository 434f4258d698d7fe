/*
 * Checks Quaternion construction, interpolation, measurement and algebra, including the inputs
 * where the usual formulas break down. Since q and -q are the same rotation, most tests either
 * rotate a vector and compare the result or use SameRotation; IsNear on a quaternion is kept for
 * cases where the components themselves are fixed. RotationDegrees serves as an independent
 * measure, because Quaternion::Angle snaps small angles to zero. Degenerate input is expected to
 * give a usable unit quaternion, often the identity.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

using namespace engine;
using mathtest::IsFinite;
using mathtest::IsNear;
using mathtest::IsUnitQuaternion;
using mathtest::RotationDegrees;
using mathtest::SameRotation;

// Largest allowed error in a single component; it suits values of around unit size.
constexpr float kTol = 1e-5f;
// In degrees, for SameRotation and RotationDegrees, which work in double.
constexpr double kDegTol = 1e-3;
// Formats a vector for SCOPED_TRACE through the engine's PrintTo overload.
std::string Describe(Vector3 v) {
    return ::testing::PrintToString(v);
}

TEST(QuaternionEuler, SingleAxisTurnsMatchTheEngineAxes) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The axes are x right, y up and z forward, so a positive yaw carries forward to the right.
    // The 450 degree row equals 90 as a rotation, although its quaternion has the opposite sign.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},  // yaw right
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
        {{90, 0, 0}, Vector3::forward, Vector3::down},  // pitch: positive looks down
        {{-90, 0, 0}, Vector3::forward, Vector3::up},
        {{0, 0, 90}, Vector3::right, Vector3::up},  // roll
        {{0, 0, 90}, Vector3::forward, Vector3::forward},
        {{0, 450, 0}, Vector3::forward, Vector3::right},  // whole turns do not matter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Euler" + Describe(c.euler) + " * " + Describe(c.input));
        const Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_THAT(q, IsUnitQuaternion());
        // Rotating a vector hides the sign of the quaternion, so either representation passes.
        EXPECT_THAT(q * c.input, IsNear(c.expected, kTol));
    }
}

TEST(QuaternionEuler, AppliesZThenXThenY) {
    const float x = 30.0f, y = 45.0f, z = 60.0f;
    const Quaternion qx = Quaternion::AngleAxis(x, Vector3::right);
    const Quaternion qy = Quaternion::AngleAxis(y, Vector3::up);
    const Quaternion qz = Quaternion::AngleAxis(z, Vector3::forward);
    // The triple is chosen so that other orders give clearly different rotations.
    ASSERT_GT(RotationDegrees(qy * qx * qz, qx * qy * qz), 5.0);
    // If these orders gave nearly equal rotations, the checks below could pass with the wrong one,
    // so the test stops here.
    ASSERT_GT(RotationDegrees(qy * qx * qz, qz * qx * qy), 5.0);

    const Quaternion q = Quaternion::Euler(x, y, z);
    // In a product the rightmost factor acts first, so qy * qx * qz turns about z, then x, then y.
    EXPECT_THAT(q, SameRotation(qy * qx * qz, kDegTol));
    const Vector3 v(0.3f, -1.2f, 2.0f);
    EXPECT_THAT(q * v, IsNear(qy * (qx * (qz * v)), kTol));
}

TEST(QuaternionEuler, EulerAnglesReadBackWhatWasSet) {
    // The pitches stay within 90 degrees either way, short of the poles, so each triple has one
    // reading apart from whole turns.
    const std::vector<Vector3> cases = {
        {0, 0, 0},     {10, 20, 30}, {45, -30, 170}, {-45, 200, -10}, {30, 0, 0},
        {0, 359, 0},   {350, 10, 5}, {0, 0, 180},    {60, 270, 300},  {-60, 90, 45},
        {85, 40, 120}, {89, 10, 20}, {-89, 300, 45}, {0.01f, 0, 0},   {0, -0.01f, 0},
    };
    for (const Vector3& set : cases) {
        SCOPED_TRACE("Euler" + Describe(set));
        const Vector3 read = Quaternion::Euler(set).eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(read[axis], 0.0f);
            // The range is half open: -0.01 reads as about 359.99, and 360 itself must come back
            // as 0.
            EXPECT_LT(read[axis], 360.0f);
            // DeltaAngle compares modulo 360, so a pitch set as -45 matches a reading of 315.
            EXPECT_NEAR(Mathf::DeltaAngle(read[axis], set[axis]), 0.0f, 1e-3f) << "axis " << axis;
        }
    }
}

TEST(QuaternionEuler, EulerAnglesAreExactlyZeroForIdentity) {
    // Exact zeros matter because an error slightly below zero would wrap to almost 360.
    const Vector3 e = Quaternion::identity.eulerAngles();
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
}

TEST(QuaternionEuler, AnyRotationSurvivesTheRoundTripIncludingGimbalLock) {
    // Pitches beyond 90 and at the poles read back as different triples of the same rotation.
    const std::vector<Vector3> cases = {
        {120, 30, 40},     {200, 10, 10}, {89.9f, 30, 20}, {89.99f, 30, 20},
        {89.999f, 30, 20}, {90, 30, 20},  {-90, 30, 20},   {-89.99f, 200, 70},
        {90, 0, 0},        {270, 45, 45}, {-90.01f, 5, 5}, {179.9f, 0, 0.1f},
    };
    for (const Vector3& set : cases) {
        SCOPED_TRACE("Euler" + Describe(set));
        const Quaternion q = Quaternion::Euler(set);
        const Vector3 read = q.eulerAngles();
        // Checked first, so a NaN stops the test with a clear cause.
        ASSERT_TRUE(IsFinite(read));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(read[axis], 0.0f);
            EXPECT_LT(read[axis], 360.0f);
        }
        // Rebuilding is the fair comparison, since the triples may differ: (120, 30, 40) is the
        // same rotation as (60, 210, 220). The tolerance is wider than kDegTol because precision
        // drops near the poles.
        EXPECT_THAT(Quaternion::Euler(read), SameRotation(q, 2e-3));
    }
}

// The reading puts roll at 0 and gives the whole turn to yaw: 30 - 20 = 10 looking down, 30 + 20 =
// 50 looking up. The -90 pitch appears as 270 because angles are read in 0 to 360.
TEST(QuaternionEuler, AtTheLockTheTurnIsCarriedByY) {
    // Looking straight down, yaw and roll spin about the same axis: only y - z survives.
    EXPECT_THAT(Quaternion::Euler(90, 30, 20).eulerAngles(), IsNear(Vector3(90, 10, 0), 1e-3f));
    // Looking straight up, only y + z.
    EXPECT_THAT(Quaternion::Euler(-90, 30, 20).eulerAngles(), IsNear(Vector3(270, 50, 0), 1e-3f));
}

TEST(QuaternionAngleAxis, TurnsAboutTheAxisAndIgnoresItsLength) {
    EXPECT_THAT(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward,
                IsNear(Vector3::right, kTol));
    // An axis of length 7 must act like a unit one; used unnormalised it would scale the
    // quaternion's vector part.
    EXPECT_THAT(Quaternion::AngleAxis(90, Vector3(0, 7, 0)),
                SameRotation(Quaternion::Euler(0, 90, 0), kDegTol));
    EXPECT_THAT(Quaternion::AngleAxis(-90, Vector3::right) * Vector3::forward,
                IsNear(Vector3::up, kTol));
    // A zero axis names no direction, so the angle is ignored and the result is exactly the
    // identity.
    EXPECT_THAT(Quaternion::AngleAxis(30, Vector3::zero), IsNear(Quaternion::identity, 0.0f));
}

TEST(QuaternionAngleAxis, ToAngleAxisRecoversAngleAndAxis) {
    const Vector3 axis = Vector3(1, 2, 3).normalized();
    // At 250 degrees the w component is negative. The reading must keep 250 about the same axis,
    // not turn it into 110 about the opposite one, which is the same rotation.
    for (const float angle : {0.5f, 73.0f, 179.0f, 250.0f}) {
        SCOPED_TRACE(angle);
        float readAngle = 0.0f;
        Vector3 readAxis;
        Quaternion::AngleAxis(angle, axis).ToAngleAxis(readAngle, readAxis);
        EXPECT_NEAR(readAngle, angle, 1e-3f);
        EXPECT_THAT(readAxis, IsNear(axis, 1e-4f));
    }
    // Starting at -1 proves that the call writes the angle even when the result is 0.
    float angle = -1.0f;
    Vector3 readAxis;
    Quaternion::identity.ToAngleAxis(angle, readAxis);
    EXPECT_EQ(angle, 0.0f);
    // No turn means no axis, so a fixed one is returned instead of a division by a zero length.
    EXPECT_THAT(readAxis, IsNear(Vector3::right, 0.0f));
}

TEST(QuaternionLookRotation, ForwardPointsAlongTheDirectionAndUpStaysUp) {
    // Neither vector has to be of unit length, and upwards need not be perpendicular to forward,
    // as the (-3, 2, -5) and (0, 5, 1) rows show.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vector3::forward, Vector3::up},    {Vector3::right, Vector3::up},
        {Vector3(1, 1, 0), Vector3::up},    {Vector3(-3, 2, -5), Vector3::up},
        {Vector3(0, 0, 2), Vector3::right}, {Vector3(1, 0, 1), Vector3(0, 5, 1)},
    };
    for (const auto& [forward, upwards] : cases) {
        SCOPED_TRACE("LookRotation" + Describe(forward) + Describe(upwards));
        const Quaternion q = Quaternion::LookRotation(forward, upwards);
        EXPECT_THAT(q, IsUnitQuaternion());
        // This direction is met exactly; upwards is a hint that settles the roll.
        EXPECT_THAT(q * Vector3::forward, IsNear(forward.normalized(), kTol));
        // Up is the part of upwards orthogonal to forward.
        EXPECT_THAT(q * Vector3::up,
                    IsNear(Vector3::ProjectOnPlane(upwards, forward).normalized(), kTol));
    }
    // Leaving out the second argument must behave like passing world up.
    EXPECT_THAT(Quaternion::LookRotation(Vector3::forward), IsNear(Quaternion::identity, kTol));
    EXPECT_THAT(Quaternion::LookRotation(Vector3::right),
                SameRotation(Quaternion::Euler(0, 90, 0), kDegTol));
}

TEST(QuaternionLookRotation, DegenerateInputGivesAUsableRotation) {
    // Without a direction there is nothing to look along, and the identity is returned.
    EXPECT_THAT(Quaternion::LookRotation(Vector3::zero), IsNear(Quaternion::identity, 0.0f));
    // For these directions the cross product with up is zero or, in the last case, just 1e-7 long,
    // too little to build a right axis from without a fallback.
    for (const Vector3 forward : {Vector3::up, Vector3(0, -3, 0), Vector3(0, 1, 1e-7f)}) {
        SCOPED_TRACE(Describe(forward));
        // Parallel to up: the roll is arbitrary but the forward must still be right.
        const Quaternion q = Quaternion::LookRotation(forward, Vector3::up);
        EXPECT_THAT(q, IsUnitQuaternion());
        EXPECT_THAT(q * Vector3::forward, IsNear(forward.normalized(), kTol));
    }
    // A zero up vector is as unusable as a parallel one and takes part in the same guarantee: unit
    // length and the correct forward.
    const Quaternion noUp = Quaternion::LookRotation(Vector3::right, Vector3::zero);
    EXPECT_THAT(noUp, IsUnitQuaternion());
    EXPECT_THAT(noUp * Vector3::forward, IsNear(Vector3::right, kTol));
}

TEST(QuaternionFromToRotation, TakesFromOntoToIncludingOppositeVectors) {
    // Opposite vectors have a zero cross product, so the axis must come from elsewhere. The rows
    // with multiples of (1, 2, 3) check that lengths do not matter, for both the half turn and no
    // turn at all.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vector3::right, Vector3::up},
        {Vector3::forward, Vector3(1, 2, 3)},
        {Vector3(0, 0, 5), Vector3(0, 2, 2)},
        {Vector3::up, Vector3::down},
        {Vector3::forward, Vector3::back},
        {Vector3::right, Vector3::left},
        {Vector3(1, 2, 3), Vector3(-2, -4, -6)},
        {Vector3(1, 2, 3), Vector3(2, 4, 6)},
        // Nearly opposite, where the textbook formula loses most of its digits.
        {Vector3::forward, Vector3(1e-3f, 0, -1)},
        {Vector3::forward, Vector3(0, 1e-4f, -1)},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE("FromToRotation" + Describe(from) + Describe(to));
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_THAT(q, IsUnitQuaternion());
        // Both sides are normalised because a rotation keeps length and could not turn a vector of
        // length 5 into one of length 2.8.
        EXPECT_THAT(q * from.normalized(), IsNear(to.normalized(), 1e-4f));
        // Shortest arc: the turn is exactly the angle between the vectors.
        EXPECT_NEAR(RotationDegrees(q, Quaternion::identity), Vector3::Angle(from, to), 1e-2);
    }
}

TEST(QuaternionFromToRotation, TurningALevelDirectionAroundIsAYaw) {
    // Any axis perpendicular to forward would do for a half turn; for a level direction it must be
    // the vertical one, so that up stays up and a character does not end on its head.
    const Quaternion q = Quaternion::FromToRotation(Vector3::forward, Vector3::back);
    EXPECT_THAT(q * Vector3::up, IsNear(Vector3::up, kTol));
    EXPECT_THAT(Quaternion::FromToRotation(Vector3::zero, Vector3::up),
                IsNear(Quaternion::identity, 0.0f));
}

TEST(QuaternionSlerp, MovesAtConstantAngularSpeedAlongTheShorterArc) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    struct Case {
        float t, expectedDegrees;
    };
    // The angle is proportional to t, so 0.25 of 90 is 22.5. Values of 2 and -1 are clamped to the
    // ends, 90 and 0.
    for (const Case c : {Case{0.5f, 45}, Case{0.25f, 22.5f}, Case{0.1f, 9}, Case{1, 90}, Case{0, 0},
                         Case{2, 90}, Case{-1, 0}}) {
        SCOPED_TRACE(c.t);
        EXPECT_THAT(Quaternion::Slerp(a, b, c.t),
                    SameRotation(Quaternion::AngleAxis(c.expectedDegrees, Vector3::up), kDegTol));
    }
    // Without the clamp, t = 2 continues at the same speed to 180.
    EXPECT_THAT(Quaternion::SlerpUnclamped(a, b, 2.0f),
                SameRotation(Quaternion::AngleAxis(180, Vector3::up), kDegTol));
    // -b is the same rotation as b, and 270 degrees one way is 90 the other.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // The dot product with -b is negative, so one end has to be negated; otherwise the blend would
    // go the long way round.
    EXPECT_THAT(Quaternion::Slerp(a, negB, 0.5f),
                SameRotation(Quaternion::AngleAxis(45, Vector3::up), kDegTol));
    // The short way to 270 is -90, so halfway is -45 and not 135.
    EXPECT_THAT(Quaternion::Slerp(a, Quaternion::AngleAxis(270, Vector3::up), 0.5f),
                SameRotation(Quaternion::AngleAxis(-45, Vector3::up), kDegTol));
    // Close rotations, where the blend goes linear, still land where they should.
    const Quaternion near = Quaternion::AngleAxis(2, Vector3::right);
    EXPECT_THAT(Quaternion::Slerp(a, near, 0.5f),
                SameRotation(Quaternion::AngleAxis(1, Vector3::right), kDegTol));
}

TEST(QuaternionSlerp, LerpIsNormalisedClampedAndShortest) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 100, 0);
    const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_THAT(mid, IsUnitQuaternion());
    // At t = 0.5 a normalised linear blend agrees with Slerp by symmetry, here 55 degrees; at
    // other values between the ends the two drift apart, so the midpoint is the one to test.
    EXPECT_THAT(mid, SameRotation(Quaternion::Euler(0, 55, 0), kDegTol));
    EXPECT_THAT(Quaternion::Lerp(a, b, 5.0f), SameRotation(b, kDegTol));
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Blending towards -b without a sign flip would not pass through 55.
    EXPECT_THAT(Quaternion::Lerp(a, negB, 0.5f),
                SameRotation(Quaternion::Euler(0, 55, 0), kDegTol));
    EXPECT_THAT(Quaternion::LerpUnclamped(a, b, 1.0f), SameRotation(b, kDegTol));
}

TEST(QuaternionRotateTowards, StepsByAtMostTheLimitAndLandsOnTheTarget) {
    const Quaternion from = Quaternion::identity;
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion step = Quaternion::RotateTowards(from, to, 10.0f);
    // The step and the remainder must add up to 90, which shows that the step went straight
    // towards the target.
    EXPECT_NEAR(RotationDegrees(from, step), 10.0, kDegTol);
    EXPECT_NEAR(RotationDegrees(step, to), 80.0, kDegTol);
    // The limit exceeds the 90 degree gap, so the result stops at the target instead of
    // overshooting.
    EXPECT_THAT(Quaternion::RotateTowards(from, to, 200.0f), SameRotation(to, kDegTol));

    Quaternion current = from;
    int steps = 0;
    // Quaternion::Angle returns exactly 0 for tiny angles, which lets this loop end in spite of
    // rounding; the count guards against a rotation that never arrives.
    while (Quaternion::Angle(current, to) > 0.0f && steps < 100) {
        current = Quaternion::RotateTowards(current, to, 25.0f);
        ++steps;
    }
    // The path is 25, 50, 75 and then a shortened step to 90.
    EXPECT_EQ(steps, 4);
}

TEST(QuaternionAngle, MeasuresTheTurnBetweenRotations) {
    const Vector3 axis = Vector3(1, -2, 0.5f).normalized();
    for (const float degrees : {1.0f, 30.0f, 90.0f, 179.0f}) {
        SCOPED_TRACE(degrees);
        const Quaternion a = Quaternion::Euler(10, 20, 30);
        // Multiplying a further turn on the left leaves exactly that turn between the two
        // rotations, whatever a is.
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::AngleAxis(degrees, axis) * a), degrees, 1e-2f);
    }
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negQ{-q.x, -q.y, -q.z, -q.w};
    // The angle ignores the sign of the quaternion, unlike the equality operator tested below.
    EXPECT_EQ(Quaternion::Angle(q, negQ), 0.0f);
    // Within the engine's tolerance (about 0.16 degrees) rotations count as equal.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion::AngleAxis(0.1f, Vector3::up) * q), 0.0f);
    EXPECT_TRUE(q == Quaternion::AngleAxis(0.1f, Vector3::up) * q);
    // One degree lies outside the tolerance that the 0.1 degree case above falls within.
    EXPECT_FALSE(q == Quaternion::AngleAxis(1.0f, Vector3::up) * q);
    // Equality compares quaternions, not rotations, as the engine's does.
    EXPECT_FALSE(q == negQ);
}

TEST(QuaternionAlgebra, ProductsComposeRightToLeftAndInverseUndoes) {
    const Quaternion a = Quaternion::Euler(20, -40, 75);
    const Quaternion b = Quaternion::AngleAxis(33, Vector3(1, 1, 0));
    const Vector3 v(1, 2, 3);
    // The product applies b first and then a, the same as nesting the two calls.
    EXPECT_THAT((a * b) * v, IsNear(a * (b * v), 1e-4f));
    EXPECT_THAT(a * Quaternion::Inverse(a), SameRotation(Quaternion::identity, kDegTol));
    EXPECT_THAT(Quaternion::Inverse(a) * (a * v), IsNear(v, 1e-4f));
    // A non-unit quaternion still inverts to a unit rotation.
    const Quaternion scaled{a.x * 3, a.y * 3, a.z * 3, a.w * 3};
    // Conjugating alone would leave length 3, and dividing by the squared length would leave a
    // third, so the inverse must also normalise.
    EXPECT_THAT(Quaternion::Inverse(scaled), IsUnitQuaternion());
    EXPECT_THAT(Quaternion::Inverse(scaled), SameRotation(Quaternion::Inverse(a), kDegTol));

    Quaternion accumulated = Quaternion::identity;
    // Both turns are about y and simply add up to 90, which takes forward to right.
    accumulated *= Quaternion::Euler(0, 30, 0);
    accumulated *= Quaternion::Euler(0, 60, 0);
    EXPECT_THAT(accumulated * Vector3::forward, IsNear(Vector3::right, kTol));
}

TEST(QuaternionAlgebra, NormalizeScalesToUnitAndZeroBecomesIdentity) {
    // The length is sqrt(9 + 16) = 5, giving 0.6 and 0.8. The returning form and the in-place form
    // must agree.
    Quaternion q{0, 0, 3, 4};
    EXPECT_THAT(q.normalized(), IsNear(Quaternion(0, 0, 0.6f, 0.8f), kTol));
    q.Normalize();
    EXPECT_THAT(q, IsNear(Quaternion(0, 0, 0.6f, 0.8f), kTol));
    // A zero quaternion cannot be scaled to unit length, so it becomes the identity.
    EXPECT_THAT(Quaternion::Normalize({0, 0, 0, 0}), IsNear(Quaternion::identity, 0.0f));
    EXPECT_THAT(Quaternion(), IsNear(Quaternion::identity, 0.0f));
}

TEST(QuaternionAlgebra, DegenerateInputsNeverProduceNaN) {
    const Quaternion zeroQ{0, 0, 0, 0};
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion negQ{-q.x, -q.y, -q.z, -q.w};
    // Halfway between q and -q a plain blend is the zero quaternion, and normalising that would
    // divide by zero. The other rows feed in zero vectors, zero quaternions, identical ends or
    // very large angles.
    const std::vector<std::pair<std::string, Quaternion>> results = {
        {"Slerp zero", Quaternion::Slerp(zeroQ, zeroQ, 0.5f)},
        {"Slerp same", Quaternion::Slerp(q, q, 0.5f)},
        {"Slerp opposite sign", Quaternion::Slerp(q, negQ, 0.5f)},
        {"Lerp zero", Quaternion::Lerp(zeroQ, zeroQ, 0.5f)},
        {"Lerp opposite sign", Quaternion::Lerp(q, negQ, 0.5f)},
        {"Inverse zero", Quaternion::Inverse(zeroQ)},
        {"RotateTowards same", Quaternion::RotateTowards(q, q, 5.0f)},
        {"LookRotation zero", Quaternion::LookRotation(Vector3::zero, Vector3::zero)},
        {"FromTo zero", Quaternion::FromToRotation(Vector3::zero, Vector3::zero)},
        {"AngleAxis zero", Quaternion::AngleAxis(45, Vector3::zero)},
        {"Euler huge", Quaternion::Euler(1e6f, -1e6f, 3600)},
    };
    for (const auto& [name, result] : results) {
        SCOPED_TRACE(name);
        // Unit length is stricter than finite: a result that stayed all zeros would fail here too.
        EXPECT_THAT(result, IsUnitQuaternion());
    }
    // These readings have no meaningful value for a zero quaternion, so finite output is all that
    // is asked.
    EXPECT_TRUE(IsFinite(zeroQ.eulerAngles()));
    float angle = 0;
    Vector3 axis;
    zeroQ.ToAngleAxis(angle, axis);
    EXPECT_TRUE(std::isfinite(angle) && IsFinite(axis));
}

}  // namespace
