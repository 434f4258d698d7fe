#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::Easing;

namespace {

constexpr float kNaN = NAN;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f, kNaN, kNaN), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f, kNaN, kNaN), 1.0f, 1e-5f);
        // Out of range progress is clamped, so a late frame never overshoots the end.
        EXPECT_NEAR(Easing::Evaluate(e, 1.5f, kNaN, kNaN), 1.0f, 1e-5f);
    }
}

TEST(Easing, KnownValuesInBetween) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutFlash, 0.25f, 0.125f},  // one swing: the in-out quadratic
        {Ease::InOutFlash, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t, kNaN, kNaN), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Easing, BackOvershootsAndElasticRings) {
    float maxOutBack = 0.0f;
    for (int i = 0; i <= 100; ++i)
        maxOutBack = std::max(maxOutBack, Easing::Evaluate(Ease::OutBack, i / 100.0f, kNaN, kNaN));
    EXPECT_NEAR(maxOutBack, 1.1f, 0.01f) << "the classic 10% overshoot at s = 1.70158";
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, kNaN, kNaN), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 3.0f, kNaN),
              Easing::Evaluate(Ease::OutBack, 0.7f, kNaN, kNaN))
        << "a larger overshoot goes further";
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f, kNaN, kNaN), 1.0f);
}

TEST(Easing, FlashSwingsBetweenTheEnds) {
    // Two swings: out to the end by half time, back to the start at the end.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5f, 2.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 2.0f, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.75f, 2.0f, 0.0f), 0.5f, 1e-5f);
    // Three swings end at the end value.
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutFlash, 1.0f, 3.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutFlash, 2.0f / 3.0f, 3.0f, 0.0f), 0.0f, 1e-5f);
    // A decay keeps the later swings near the final value, without jumps at the seams.
    const float dipFull = Easing::Evaluate(Ease::Flash, 2.0f / 3.0f, 3.0f, 0.0f);
    const float dipDecayed = Easing::Evaluate(Ease::Flash, 2.0f / 3.0f, 3.0f, 0.9f);
    EXPECT_GT(dipDecayed, dipFull + 0.2f);
    float previous = 0.0f, biggestJump = 0.0f;
    for (int i = 0; i <= 3000; ++i) {
        const float v = Easing::Evaluate(Ease::Flash, i / 3000.0f, 3.0f, 0.9f);
        if (i > 0) biggestJump = std::max(biggestJump, std::fabs(v - previous));
        previous = v;
    }
    EXPECT_LT(biggestJump, 0.01f);
}

}  // namespace
