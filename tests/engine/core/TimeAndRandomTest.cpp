/*
 * Checks scaled time, fixed steps and random numbers in a TestWorld. The clock tests set the
 * static time scale after creating a world and run sixty frames, which make up one second; the
 * random tests draw in bulk or compare two worlds with the same seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::MonoBehaviour;
using engine::Random;
using engine::Time;
using testing_support::TestWorld;

namespace {

struct FixedCounter : MonoBehaviour {
    int fixed = 0;
    float lastFixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside FixedUpdate the delta is the fixed step, whatever the time scale.
        lastFixedDelta = Time::deltaTime;
    }
};

TEST(FixedSteps, FollowScaledTimeAndStopAtZero) {
    struct Case {
        float scale;
        int expected;  // fixed steps over one second of frames
    };
    // One second at a step of 0.02 holds 50 steps, and half speed holds 25. The tolerance of one
    // covers rounding where the accumulated time meets a step boundary.
    for (Case c : {Case{1.0f, 50}, Case{0.5f, 25}, Case{0.0f, 0}, Case{2.0f, 100}}) {
        TestWorld world;
        auto* f = world.Add<FixedCounter>();
        Time::timeScale = c.scale;
        world.StepFrames(60);
        EXPECT_NEAR(f->fixed, c.expected, 1) << "time scale " << c.scale;
        // At scale zero no fixed step runs, so there is no delta to check.
        if (c.expected > 0) {
            EXPECT_FLOAT_EQ(f->lastFixedDelta, 0.02f);
        }
    }
}

TEST(Clock, DeltaTimeIsScaledAndUnscaledRunsOn) {
    TestWorld world;
    Time::timeScale = 0.0001f;
    world.StepFrames(60);
    EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-4f);
    EXPECT_NEAR(Time::time, 0.0001f, 1e-6f);
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::unscaledDeltaTime * 0.0001f);
    EXPECT_EQ(Time::frameCount, 60);
}

TEST(RandomRanges, WholeNumbersExcludeUpperFractionsIncludeBothEnds) {
    TestWorld world;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::Range(0, 5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range gives its lower bound";
    EXPECT_EQ(Random::Range(7, 2), 7);

    // Starting the bounds crossed lets the first draw set both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = Random::Range(0.5f, 0.5f);
        ASSERT_EQ(v, 0.5f);
        float u = Random::value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.0f - 1e-3f);
}

TEST(RandomRanges, SameSeedSameSequence) {
    std::vector<int> first, second;
    {
        TestWorld world(engine::WorldConfig{.seed = 77});
        for (int i = 0; i < 50; ++i)
            first.push_back(Random::Range(0, 1000));
    }
    {
        // The first world is gone by now, so these draws start again from the seed.
        TestWorld world(engine::WorldConfig{.seed = 77});
        for (int i = 0; i < 50; ++i)
            second.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

}  // namespace
