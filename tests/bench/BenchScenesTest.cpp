#include <gtest/gtest.h>

#include <string>

#include "bench/support/BenchMission.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {

// The window's frame benchmark draws this scene; once it measured a street whose soldiers
// stood behind the camera (and before that, one whose mission did not load at all).
TEST(BenchScenes, StreetFightShowsAllTwentySoldiersFromTheFiringPosition) {
    std::string error;
    ASSERT_TRUE(bench_support::InstallBenchMission(bench_support::StreetFight(), error)) << error;
    engine::World world;
    bench_support::StartBenchMission(world);
    ASSERT_TRUE(bench_support::StepUntilAtFiringPosition(world, 4000));
    for (int i = 0; i < 60; ++i)
        world.Step();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const bench_support::AgentsInView seen = bench_support::CountAgentsInView(world, *camera);
    EXPECT_EQ(seen.alive, 20);
    EXPECT_EQ(seen.inView, 20);
    // Each soldier draws his body's model pieces and his gun at least.
    EXPECT_GE(seen.renderers, 20 * 2);
}

}  // namespace
