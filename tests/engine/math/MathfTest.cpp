/*
 * Checks engine::Mathf against values worked out by hand. Most tests walk a table of inputs and
 * expected results, with SCOPED_TRACE naming the row that failed. The SmoothDamp tests mostly go
 * through RunSmoothDamp, which carries position and velocity from frame to frame and records the
 * path for the test to examine. Results that must land exactly use EXPECT_EQ, while those that may
 * pick up rounding use a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathTestUtil.h"

namespace {

using engine::Mathf;

struct UnaryCase {
    float input;
    float expected;
};

TEST(MathfRound, HalfwayCasesGoToTheEvenNeighbour) {
    // Rounding halves away from zero would turn 0.5 into 1 and 2.5 into 3, so those rows tell the
    // two rules apart; 2.4999 and 2.5001 show that just the exact tie is special. For 8388609,
    // adding 0.5 and flooring would give 8388610, because the sum is not representable. The
    // expected -0.0f compares equal to 0.0f, so the sign of zero is not checked.
    const std::vector<UnaryCase> cases = {
        {0.5f, 0.0f},    {1.5f, 2.0f},
        {2.5f, 2.0f},    {3.5f, 4.0f},
        {-0.5f, -0.0f},  {-1.5f, -2.0f},
        {-2.5f, -2.0f},  {2.4999f, 2.0f},
        {2.5001f, 3.0f}, {-2.6f, -3.0f},
        {0.0f, 0.0f},    {8388609.0f, 8388609.0f},  // above 2^23 every float is an integer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Mathf::Round(c.input), c.expected);
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected));
    }
}

TEST(MathfRound, ToIntVariantsRoundTheirOwnWayAndSaturate) {
    // A plain cast truncates towards zero and would give 0 here; floor has to go down to -1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.9f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
    // Converting an out-of-range float or a NaN to int is undefined in C++, so these inputs need a
    // defined answer: the nearest int limit, or 0 for NaN.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

struct BinaryCase {
    float a;
    float b;
    float expected;
};

TEST(MathfWrap, RepeatStaysInZeroToLength) {
    // Negative input wraps upwards, so -1 over a length of 3 gives 2 where std::fmod would give
    // -1. The length itself is outside the range: 3 over 3 is 0.
    const std::vector<BinaryCase> cases = {
        {5.0f, 3.0f, 2.0f},    {-1.0f, 3.0f, 2.0f},     {3.0f, 3.0f, 0.0f},
        {-3.0f, 3.0f, 0.0f},   {0.5f, 1.0f, 0.5f},      {7.5f, 2.5f, 0.0f},
        {-0.25f, 1.0f, 0.75f}, {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Repeat(" << c.a << ", " << c.b << ")");
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-5f);
    }
}

TEST(MathfWrap, PingPongBouncesBetweenZeroAndLength) {
    // The result is a triangle wave with a period of twice the length. For 5.5 and length 2, 5.5 -
    // 4 = 1.5 is still on the way up; for -1, wrapping by 4 gives 3, which is on the way down and
    // reads 1.
    const std::vector<BinaryCase> cases = {
        {0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f},  {3.0f, 2.0f, 1.0f},
        {4.0f, 2.0f, 0.0f}, {5.5f, 2.0f, 1.5f}, {-1.0f, 2.0f, 1.0f}, {-3.0f, 2.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "PingPong(" << c.a << ", " << c.b << ")");
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f);
    }
}

TEST(MathfAngles, DeltaAngleIsTheShortestSignedTurn) {
    // The difference is wrapped into a range that excludes -180 and includes 180, so a half turn
    // is positive whichever way it is asked for. From 350 to 10 the raw -340 becomes 20, and from
    // -170 to 170 the raw 340 becomes -20.
    const std::vector<BinaryCase> cases = {
        {0.0f, 90.0f, 90.0f},    {0.0f, 270.0f, -90.0f}, {350.0f, 10.0f, 20.0f},
        {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
        {720.0f, 0.0f, 0.0f},    {0.0f, 540.0f, 180.0f}, {-170.0f, 170.0f, -20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "DeltaAngle(" << c.a << ", " << c.b << ")");
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f);
    }
}

TEST(MathfAngles, LerpAngleTakesTheShortWayAndClampsT) {
    struct Case {
        float a, b, t, expected;
    };
    // The blend runs along the shortest turn: 350 to 10 is +20, so halfway is 350 + 10 = 360, and
    // 0 to 270 is -90, so halfway is -45.
    const std::vector<Case> cases = {
        // Not wrapped: the result continues from a, as the engine's does.
        {350.0f, 10.0f, 0.5f, 360.0f}, {10.0f, 350.0f, 0.5f, 0.0f}, {0.0f, 270.0f, 0.5f, -45.0f},
        {0.0f, 90.0f, 2.0f, 90.0f},    {0.0f, 90.0f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "LerpAngle(" << c.a << ", " << c.b << ", " << c.t << ")");
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f);
    }
}

TEST(MathfAngles, MoveTowardsAngleStepsAcrossTheWrap) {
    // The gap from 350 to 10 is +20, so a step of 5 goes up to 355 instead of down through 180.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    // A step larger than the 20 degree gap returns the target as given, 10 and not 370, which is
    // why the comparison is exact.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfMoveTowards, StepsByAtMostMaxDeltaAndLandsExactly) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A step that would pass the target stops on it, as 9 + 3 does at 10. The 0.1 to 0.3 row has a
    // gap and a step that are equal on paper but subject to float rounding.
    const std::vector<Case> cases = {
        {0.0f, 10.0f, 3.0f, 3.0f},   {9.0f, 10.0f, 3.0f, 10.0f},
        {0.0f, -10.0f, 3.0f, -3.0f}, {5.0f, 5.0f, 1.0f, 5.0f},
        {0.1f, 0.3f, 0.2f, 0.3f},    {0.0f, 10.0f, -1.0f, -1.0f},  // a negative delta backs away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "MoveTowards(" << c.current << ", " << c.target << ", "
                                          << c.maxDelta << ")");
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(MathfMoveTowards, RepeatedStepsReachTheTargetWithoutOvershoot) {
    float value = 0.0f;
    int steps = 0;
    // The exact comparison ends the loop because the last step must land on 1.0f itself; the count
    // of 100 keeps a failure from hanging the test.
    while (value != 1.0f && steps < 100) {
        const float next = Mathf::MoveTowards(value, 1.0f, 0.3f);
        ASSERT_LE(next, 1.0f);
        // Each step must make strict progress, or the loop would stall short of the target.
        ASSERT_GT(next, value);
        value = next;
        ++steps;
    }
    EXPECT_EQ(value, 1.0f);
    // The path is 0.3, 0.6, 0.9 and then a shortened step to 1.
    EXPECT_EQ(steps, 4);
}

TEST(MathfInterpolation, LerpClampsButLerpUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    // With t at 1.5 the clamped form stops at 20, while the unclamped one below continues to 10 +
    // 10 * 1.5 = 25.
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, -1.0f), 0.0f);
}

TEST(MathfInterpolation, InverseLerpClampsAndSurvivesAnEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
    // A descending range works as well: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
    // The range has no width, so the plain formula would be 0 / 0; the answer is 0 instead of NaN.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(MathfInterpolation, SmoothStepEasesInAndOut) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    // The curve is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625. At 0.75 it gives
    // 0.84375, which over 10 to 20 is 18.4375.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10.0f, 20.0f, 0.75f), 18.4375f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, -1.0f), 0.0f);
}

TEST(MathfBasics, ClampMinMaxAbsAndSignMatchTheEngine) {
    // Integer literals next to a float must not pick the int overload and truncate.
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Max(0, 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Min(0.75f, 1), 0.75f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_FLOAT_EQ(Mathf::Abs(-2.5f), 2.5f);

    // Zero counts as positive, including negative zero, so callers can multiply by the sign
    // without losing the value.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);

    EXPECT_FLOAT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_FLOAT_EQ(Mathf::Max({3.0f, -1.0f, 2.0f}), 3.0f);
    EXPECT_EQ(Mathf::Max({4, 9, -2}), 9);
    // An empty list has no first element to start from and yields 0.
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
}

TEST(MathfBasics, ApproximatelyScalesWithMagnitude) {
    // The sum rounds to the next float after 1, so this is the smallest difference upwards from 1.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // A gap of 0.5 is large in itself but is a relative difference of just 5e-7 at a million.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    // Next to zero there is no magnitude to scale by, so even 1e-30 must count as different.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfBasics, AngleConstantsAgree) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0.0f);
}

TEST(MathfPowerOfTwo, DetectsAndRoundsToPowers) {
    struct Case {
        int value;
        bool isPower;
        int closest;
    };
    // Ties go up: 3, 6 and 12 lie midway between two powers and take the higher. Otherwise the
    // nearer one wins, as 90 is 26 from 64 but 38 from 128. Zero and negatives are not powers and
    // give 0, and 1 << 30 is the largest power a 32-bit int can hold.
    const std::vector<Case> cases = {
        {0, false, 0},
        {1, true, 1},
        {2, true, 2},
        {3, false, 4},
        {5, false, 4},
        {6, false, 8},
        {7, false, 8},
        {12, false, 16},
        {90, false, 64},
        {100, false, 128},
        {64, true, 64},
        {-4, false, 0},
        {1 << 30, true, 1 << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
    }
    EXPECT_EQ(Mathf::NextPowerOfTwo(33), 64);
    // A value that is already a power is its own next power.
    EXPECT_EQ(Mathf::NextPowerOfTwo(32), 32);
}

// Drives SmoothDamp at 60 frames a second until it settles or time runs out.
struct DampRun {
    // Holds the position after each step; the starting position is not in it, so the first entry
    // is already one frame in.
    std::vector<float> positions;
    float finalVelocity = 0.0f;
};

DampRun RunSmoothDamp(float from, float to, float smoothTime, float maxSpeed, float seconds) {
    DampRun run;
    float position = from;
    float velocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    // The first frame runs at t = 0, so a positive duration records at least one position and
    // back() is valid.
    for (float t = 0.0f; t < seconds; t += dt) {
        // The velocity is passed by reference and must survive between calls, since it is the
        // spring's memory of the previous frame.
        position = Mathf::SmoothDamp(position, to, velocity, smoothTime, maxSpeed, dt);
        run.positions.push_back(position);
    }
    run.finalVelocity = velocity;
    return run;
}

TEST(MathfSmoothDamp, ConvergesMonotonicallyWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        SCOPED_TRACE(target);
        // Three seconds is ten smooth times, ample for the position and velocity to settle within
        // the tolerances below.
        const DampRun run = RunSmoothDamp(0.0f, target, 0.3f, Mathf::Infinity, 3.0f);
        float previous = 0.0f;
        for (const float p : run.positions) {
            // Magnitudes let one pair of bounds serve both the rising and the falling run.
            ASSERT_LE(std::fabs(p), std::fabs(target));    // never past the target
            ASSERT_GE(std::fabs(p), std::fabs(previous));  // never backs off
            previous = p;
        }
        EXPECT_NEAR(run.positions.back(), target, 1e-3f);
        EXPECT_NEAR(run.finalVelocity, 0.0f, 1e-2f);
    }
}

TEST(MathfSmoothDamp, SmoothTimeIsRoughlyTheTimeToGetMostOfTheWay) {
    // The run lasts one smoothTime, so omega * t is 2 and the distance covered is 1 - (1 + 2) /
    // e^2, about 0.594.
    const DampRun run = RunSmoothDamp(0.0f, 1.0f, 0.5f, Mathf::Infinity, 0.5f);
    // A critically damped spring with omega = 2 / smoothTime covers 1 - 3/e^2 of the way.
    EXPECT_NEAR(run.positions.back(), 1.0f - 3.0f * std::exp(-2.0f), 0.02f);
}

TEST(MathfSmoothDamp, MaxSpeedCapsTheCruisingSpeed) {
    const float maxSpeed = 2.0f;
    // At 2 units a second the run covers at most about 10 of the 100 units, so it stays in the
    // capped phase instead of slowing for the target.
    const DampRun run = RunSmoothDamp(0.0f, 100.0f, 0.2f, maxSpeed, 5.0f);
    const float dt = 1.0f / 60.0f;
    for (std::size_t i = 1; i < run.positions.size(); ++i) {
        ASSERT_LE((run.positions[i] - run.positions[i - 1]) / dt, maxSpeed * 1.01f)
            << "frame " << i;
    }
    // The lower bound of 9 units shows that the motion really cruises near the cap and is not
    // merely below it.
    EXPECT_GT(run.positions.back(), 0.9f * maxSpeed * 5.0f);
}

TEST(MathfSmoothDamp, ZeroDeltaTimeHoldsPositionWithoutNaN) {
    float velocity = 3.0f;
    // A velocity derived from the position change over a zero time step would be 0 / 0, both at
    // the target and away from it. Position and velocity must come back unchanged.
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 2.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 2.0f);
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(MathfSmoothDamp, ZeroSmoothTimeStillApproachesWithoutBlowingUp) {
    float velocity = 0.0f;
    // With omega = 2 / smoothTime, a zero smoothTime would make omega infinite; the result must
    // stay finite and cover over 90 percent of the way without passing the target.
    const float p = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.0f, 1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(p) && std::isfinite(velocity));
    EXPECT_LE(p, 1.0f);
    EXPECT_GT(p, 0.9f);
}

}  // namespace
