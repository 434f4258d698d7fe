/*
 * Drives agents over small baked levels and checks where they end up, how they turn, brake and
 * resume, and how they get on to the mesh. Typically a test lays its blocks, bakes, creates an
 * agent and sets a destination, which yields a path at once. Stepping the test world then moves
 * the agent's transform along that path. Checks made before any step therefore concern the path,
 * and those after it the motion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::Quaternion;
using engine::Vector3;

// Drops y from both vectors so that only the heading counts. Both need some horizontal length for
// the angle to mean anything.
float FlatAngle(Vector3 a, Vector3 b) {
    return Vector3::Angle(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}

TEST_F(NavTest, AgentWalksAroundTheObstacleAndStopsAtTheDestination) {
    Floor();
    Block("crate", Vector3(0, 1, 0), Vector3(6, 2, 6));
    Bake();
    struct Case {
        float stoppingDistance;
        float nearest, farthest;  // where it ends up, from the target
    } cases[] = {{0.0f, 0.0f, 0.02f}, {1.5f, 1.3f, 1.55f}};
    // With a stopping distance of 0 the agent must end within 2 cm of the target; with 1.5 it must
    // halt between 1.3 and 1.55 m away, so both stopping too early and walking on fail.
    for (const Case& c : cases) {
        NavMeshAgent* agent = Agent("walker", Vector3(0, 0, -10));
        agent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x at first
        agent->speed = 5.0f;
        agent->stoppingDistance = c.stoppingDistance;
        const Vector3 target(0, 0, 10);
        ASSERT_TRUE(agent->SetDestination(target));
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        // The straight line is 20 m but runs through the crate. Passing corners about 3.5 m out
        // takes roughly 7.4 m to the first, 7 m along the side and 7.4 m to the target, 21.8 m in
        // all.
        EXPECT_GT(agent->remainingDistance(), 21.0f);

        float worstHeading = 0.0f;
        bool enteredCrate = false;
        float fastest = 0.0f;
        int frame = 0;
        // Steps until the lambda returns true, for at most 1200 frames; a negative result means
        // that it never did.
        const int frames = world.StepUntil(
            [&] {
                ++frame;
                const Vector3 p = agent->transform()->position();
                // Tests the agent's position against the crate's bare footprint, 3 m either way
                // from the origin, with no margin for the agent's radius.
                if (std::fabs(p.x) < 3.0f && std::fabs(p.z) < 3.0f) enteredCrate = true;
                const Vector3 v = agent->velocity();
                fastest = std::max(fastest, v.magnitude());
                // Once it has had a second to turn, it faces where it goes.
                if (frame > 60 && v.magnitude() > 1.0f)
                    worstHeading =
                        std::max(worstHeading, FlatAngle(agent->transform()->forward(), v));
                // The agent also has no speed before it sets off, so a zero velocity counts as
                // arrival only after the first ten frames.
                return frame > 10 && v.sqrMagnitude() == 0.0f;
            },
            60 * 20);
        ASSERT_GE(frames, 0) << "never came to rest";
        const float d = Vector3::Distance(agent->transform()->position(), target);
        EXPECT_GE(d, c.nearest) << c.stoppingDistance;
        EXPECT_LE(d, c.farthest) << c.stoppingDistance;
        EXPECT_NEAR(agent->transform()->position().y, 0.0f, 1e-4f);
        EXPECT_FALSE(enteredCrate);
        // Bounds the top speed from both sides: the agent must reach its set speed and not exceed
        // it.
        EXPECT_NEAR(fastest, 5.0f, 0.1f);
        // Facing may lag behind the velocity while the agent rounds a corner, hence a limit and
        // not equality.
        EXPECT_LT(worstHeading, 35.0f);
        EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + 0.05f);
        // It stays where it stopped.
        const Vector3 rest = agent->transform()->position();
        world.StepSeconds(1.0);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), rest), 1e-4f);
        // The next case puts its own walker at the same start, so this one has to be gone first.
        engine::Object::Destroy(agent->gameObject());
        world.Step();
    }
}

TEST_F(NavTest, TurningFollowsAngularSpeedAndCanBeSwitchedOff) {
    Floor();
    Bake();
    NavMeshAgent* agent = Agent("turner", Vector3(0, 0, 0));
    agent->angularSpeed = 90.0f;
    agent->acceleration = 0.5f;                              // barely moves while it turns
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, -10)));  // straight behind it
    world.StepSeconds(1.0);
    // The agent starts at the identity rotation, so the angle from it is how far it has turned: 90
    // degrees after one second at 90 degrees per second.
    EXPECT_NEAR(Quaternion::Angle(agent->transform()->rotation(), Quaternion::identity), 90.0f,
                3.0f);
    // That makes 2.5 s in all, more than the 2 s a half turn needs, so by now it must face
    // backwards and have stopped turning there.
    world.StepSeconds(1.5);
    EXPECT_NEAR(FlatAngle(agent->transform()->forward(), Vector3::back), 0.0f, 1.0f);

    NavMeshAgent* fixed = Agent("fixed", Vector3(5, 0, 0));
    fixed->updateRotation = false;
    ASSERT_TRUE(fixed->SetDestination(Vector3(5, 0, -10)));
    world.StepSeconds(1.0);
    // Exact equality, because the rotation must not be touched at all; the position below shows
    // that the agent still moves.
    EXPECT_EQ(fixed->transform()->rotation(), Quaternion::identity);
    EXPECT_LT(fixed->transform()->position().z, -0.1f);
}

TEST_F(NavTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    Floor();
    // Spans x = 95 to 105 while the floor ends at 20, so the island's mesh is walkable but not
    // connected to the agent's.
    Block("island", Vector3(100, -0.5f, 0), Vector3(10, 1, 10));
    Bake();
    NavMeshAgent* agent = Agent("runner", Vector3(0, 0, 0));
    agent->speed = 10.0f;
    ASSERT_TRUE(agent->SetDestination(Vector3(100, 0, 0)));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // destination() gives the point the agent can reach, not the 100 it was asked for: the floor's
    // edge at 20 less about half a metre.
    EXPECT_NEAR(agent->destination().x, 19.5f, 0.25f);
    // At 10 m/s the 19.5 m take about 2 s, which leaves ample time to speed up and brake.
    world.StepSeconds(5.0);
    EXPECT_NEAR(agent->transform()->position().x, agent->destination().x, 0.02f);
    // Nowhere near any mesh: refused, and the agent keeps its place.
    EXPECT_FALSE(agent->SetDestination(Vector3(0, 300, 0)));
}

TEST_F(NavTest, AgentsArePlacedOnTheMeshWhenEnabledOrWhenItArrives) {
    testing_support::LogCapture log;
    Floor();
    // Made before the mesh exists: put on it once it is installed.
    NavMeshAgent* early = Agent("early", Vector3(3, 0.6f, 3));
    EXPECT_FALSE(early->isOnNavMesh());
    EXPECT_FALSE(early->SetDestination(Vector3(5, 0, 5)));
    Bake();
    EXPECT_TRUE(early->isOnNavMesh());
    // Installing the mesh lowers the agent from 0.6 m on to the floor without moving it sideways.
    EXPECT_NEAR(early->transform()->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(early->transform()->position().x, 3.0f, 1e-4f);

    NavMeshAgent* raised = Agent("raised", Vector3(-3, 1.0f, 0));
    raised->baseOffset = 1.0f;
    // The offset was set after the agent had already been placed, so it is switched off and on to
    // be placed again. With an offset of 1 the transform stands at y = 1, while nextPosition stays
    // on the mesh at y = 0.
    raised->SetEnabled(false);
    raised->SetEnabled(true);
    EXPECT_NEAR(raised->transform()->position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(raised->nextPosition().y, 0.0f, 1e-4f);

    // This lies 180 m beyond the floor's edge, too far to be put on the mesh. The agent then
    // refuses destinations until Warp gives it a place on the mesh.
    NavMeshAgent* lost = Agent("lost", Vector3(200, 0, 0));
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_TRUE(log.Contains("lost at", engine::LogLevel::Warning));
    EXPECT_FALSE(lost->SetDestination(Vector3::zero));
    EXPECT_TRUE(lost->Warp(Vector3(1, 0, 1)));
    EXPECT_TRUE(lost->isOnNavMesh());
    EXPECT_NEAR(lost->transform()->position().x, 1.0f, 1e-4f);

    // A disabled agent does not move; enabled again it starts without a path.
    ASSERT_TRUE(early->SetDestination(Vector3(10, 0, 10)));
    early->SetEnabled(false);
    world.StepSeconds(0.5);
    EXPECT_NEAR(early->transform()->position().x, 3.0f, 1e-4f);
    early->SetEnabled(true);
    EXPECT_FALSE(early->hasPath());
}

TEST_F(NavTest, StoppedAgentBrakesAndResumes) {
    Floor();
    Bake();
    NavMeshAgent* agent = Agent("guard", Vector3(0, 0, -15));
    agent->speed = 4.0f;
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 15)));
    world.StepSeconds(2.0);
    EXPECT_NEAR(agent->velocity().magnitude(), 4.0f, 0.05f);
    agent->isStopped = true;
    world.StepSeconds(1.0);  // 4 m/s at 8 m/s² takes half a second to stop
    EXPECT_NEAR(agent->velocity().magnitude(), 0.0f, 1e-4f);
    const float stoppedAt = agent->transform()->position().z;
    world.StepSeconds(1.0);
    EXPECT_NEAR(agent->transform()->position().z, stoppedAt, 1e-4f);
    // Stopping keeps the path, so clearing isStopped is enough to go on, without another
    // SetDestination.
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped = false;
    // The agent has come about 8 m: 7 m in the first 2 s and 1 m while braking. The remaining 22 m
    // take about 6 s at 4 m/s.
    world.StepSeconds(10.0);
    EXPECT_NEAR(agent->transform()->position().z, 15.0f, 0.02f);
}

TEST_F(NavTest, MovingTheObjectOrWarpingRestartsFromTheNewPlace) {
    Floor();
    Bake();
    NavMeshAgent* agent = Agent("courier", Vector3(-10, 0, 0));
    agent->speed = 5.0f;
    ASSERT_TRUE(agent->SetDestination(Vector3(10, 0, 0)));
    world.StepSeconds(1.0);
    // Game code puts it elsewhere: it heads for the same destination from there.
    agent->transform()->SetPosition(Vector3(10, 0, 10));
    world.StepSeconds(0.5);
    // An x still near 10 shows that it did not go back to the old path, and a z below 10 that it
    // has set off from the new place.
    EXPECT_GT(agent->transform()->position().x, 9.0f);
    EXPECT_LT(agent->transform()->position().z, 10.0f);
    world.StepSeconds(5.0);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), Vector3(10, 0, 0)), 0.02f);

    ASSERT_TRUE(agent->SetDestination(Vector3(-10, 0, 0)));
    // Unlike setting the transform's position, Warp drops the path, so the agent then stays where
    // it was put.
    ASSERT_TRUE(agent->Warp(Vector3(0, 0, -12)));
    EXPECT_FALSE(agent->hasPath());
    world.StepSeconds(1.0);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), Vector3(0, 0, -12)), 1e-4f);
    agent->ResetPath();
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavTest, AgentClimbsARampOnItsSurface) {
    Floor();
    engine::GameObject* ramp = world.Create("ramp", level);
    ramp->AddComponent<engine::MeshCollider>()->SetMesh(
        {{-3, 0, 0}, {-3, 2, 10}, {3, 2, 10}, {3, 0, 0}}, {0, 1, 2, 0, 2, 3});
    // Spans z = 10 to 20 with its top at y = 2, so it meets the ramp's upper edge.
    Block("platform", Vector3(0, 1, 15), Vector3(6, 2, 10));
    Bake();
    NavMeshAgent* agent = Agent("climber", Vector3(0, 0, -5));
    agent->speed = 3.0f;
    const Vector3 top(0, 2, 15);
    ASSERT_TRUE(agent->SetDestination(top));
    float worst = 0.0f;
    // The result is ignored: if the time runs out, the distance check below fails.
    world.StepUntil(
        [&] {
            const Vector3 p = agent->transform()->position();
            // The height the ground has under the agent: 0 before the ramp, z * 0.2 on it, so 1 at
            // z = 5, and 2 from z = 10 on.
            const float ground = std::clamp(p.z * 0.2f, 0.0f, 2.0f);
            worst = std::max(worst, std::fabs(p.y - ground));
            return Vector3::Distance(p, top) < 0.01f;
        },
        60 * 15);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), top), 0.01f);
    EXPECT_LT(worst, 0.02f);
}

}  // namespace
}  // namespace nav_test
