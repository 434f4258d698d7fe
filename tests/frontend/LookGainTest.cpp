#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/LookGain.h"

namespace {

// Aims at a target `error` degrees away as the bot does (push 0.7 of the way by the estimate)
// for `frames` frames against a view whose real gain is `real`; returns the error left.
float Aim(frontend::LookGain& gain, float real, float error, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float axis = std::clamp(0.7f * error / gain.value(), -60.0f, 60.0f);
        const float turned = axis * real;
        gain.Learn(axis, turned);
        error -= turned;
    }
    return error;
}

// A long run once left the pitch estimate at -2.49 with the real gain +0.40: every turn then
// came out a sixth of the expected one, the wrong way, and was ignored as a stall, so the bot
// never hit again. Another left the yaw estimate at 0.0029 with the real gain 0.20: the largest
// push was expected to turn the view less than its sway, so nothing was learnt and the view was
// thrown 24 degrees across the mark and back each frame. Whatever the estimate, a few aims must
// bring it back.
TEST(LookGain, RecoversFromAnyWrongEstimate) {
    struct Case {
        float start, real;
    };
    for (const Case c : {Case{-2.49f, 0.40f}, Case{2.49f, 0.40f}, Case{1.0f, -0.4f},
                         Case{0.05f, 1.2f}, Case{-1.0f, -0.3f}, Case{0.0029f, 0.2f}}) {
        frontend::LookGain gain(c.start);
        for (int target = 0; target < 6; ++target)
            Aim(gain, c.real, target % 2 ? 20.0f : -20.0f, 60);
        EXPECT_NEAR(gain.value(), c.real, 0.1f * std::fabs(c.real))
            << "from " << c.start << " towards " << c.real;
        EXPECT_NEAR(Aim(gain, c.real, 15.0f, 20), 0.0f, 0.05f);
    }
}

// The view standing still at the end of its range, a single lagging frame and the view's own
// small motions teach nothing.
TEST(LookGain, StallsLagAndSwayTeachNothing) {
    frontend::LookGain gain(0.4f);
    for (int i = 0; i < 50; ++i)
        gain.Learn(30.0f, 0.0f);  // pushed against the end of the range
    EXPECT_FLOAT_EQ(gain.value(), 0.4f);
    gain.Learn(30.0f, 1.0f);  // one lagging frame
    gain.Learn(30.0f, 12.0f);
    EXPECT_FLOAT_EQ(gain.value(), 0.4f);
    for (int i = 0; i < 50; ++i)
        gain.Learn(i % 2 ? 0.08f : -0.08f, 0.5f);  // sway, recoil
    EXPECT_FLOAT_EQ(gain.value(), 0.4f);
}

}  // namespace
