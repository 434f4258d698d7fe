// Bodies that stop moving sleep (kinematic parts included) and the step does less for them; what
// moves again must be found, felt and reported exactly as if nothing had slept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Vector3;

constexpr float kTol = 1e-4f;

struct TriggerLog : engine::MonoBehaviour {
    std::vector<std::string> log;
    void OnTriggerEnter(engine::Collider* other) override {
        log.push_back("enter " + other->name());
    }
    void OnTriggerExit(engine::Collider* other) override { log.push_back("exit " + other->name()); }
};

using Log = std::vector<std::string>;

void Steps(testing_support::TestWorld& world, int n) {
    for (int i = 0; i < n; ++i)
        world.StepWith(engine::Time::fixedDeltaTime);
}

TEST_F(PhysicsTest, StillKinematicPartIsFoundAndMovedWhereItGoes) {
    Rigidbody* part = Crate("part", Vector3(0, 0, 10));
    part->SetIsKinematic(true);
    Steps(world, 20);  // long still: asleep
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTol);

    // Moved by its transform between steps, as an animation does: a query at once finds it
    // at the new place and not at the old one.
    part->transform()->SetPosition(Vector3(0, 3, 10));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 30.0f));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 3, 0), Vector3::forward, hit));
    EXPECT_EQ(hit.rigidbody.get(), part);
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    // The step derives its velocity from the move, and the next still step takes it away.
    world.StepWith(engine::Time::fixedDeltaTime);
    EXPECT_NEAR(part->velocity().y, 3.0f / engine::Time::fixedDeltaTime, 1e-2f);
    Steps(world, 2);
    EXPECT_NEAR(part->velocity().magnitude(), 0.0f, kTol);

    // MovePosition on a sleeping part lands it during the next step and is seen there.
    Steps(world, 20);
    part->MovePosition(Vector3(0, 0, 20));
    world.StepWith(engine::Time::fixedDeltaTime);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);
}

TEST_F(PhysicsTest, TriggersSeeStillKinematicPartsWithNothingDynamicAwake) {
    engine::BoxCollider* zone = Box("zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<TriggerLog>();
    Rigidbody* part = Crate("part", Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f));
    part->SetIsKinematic(true);
    Steps(world, 30);  // inside and still the whole time: one enter, no exit
    EXPECT_EQ(zoneLog->log, (Log{"enter part"}));

    // The zone moves off the sleeping part and comes back to it.
    zone->transform()->SetPosition(Vector3(0, 0, 10));
    Steps(world, 30);
    zone->transform()->SetPosition(Vector3(0, 0, 0.5f));
    Steps(world, 30);
    EXPECT_EQ(zoneLog->log, (Log{"enter part", "exit part", "enter part"}));

    // The part walks out of the still zone after sleeping in it.
    part->transform()->SetPosition(Vector3(0, 0, -10));
    Steps(world, 2);
    EXPECT_EQ(zoneLog->log, (Log{"enter part", "exit part", "enter part", "exit part"}));
}

TEST_F(PhysicsTest, BodyRestsOnASleepingKinematicPartAndRidesItWhenItMoves) {
    Rigidbody* platform = Crate("platform", Vector3(0, 0, 0), Vector3(4, 0.5f, 4));
    platform->SetIsKinematic(true);
    Steps(world, 20);  // asleep before anything lands on it
    Rigidbody* crate = Crate("crate", Vector3(0, 2, 0));
    StepSeconds(2.0);
    // Landed on top (platform top 0.25, crate half size 0.5) and not thrown off.
    EXPECT_NEAR(crate->transform()->position().y, 0.75f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().x, 0.0f, 0.05f);
    EXPECT_LT(crate->velocity().magnitude(), 0.2f);
    EXPECT_TRUE(crate->IsSleeping());  // at rest on a still part, it sleeps as on the ground

    // The platform rises by its transform: the crate is woken and carried up, not left inside.
    for (int i = 1; i <= 50; ++i) {
        platform->transform()->SetPosition(Vector3(0, i * 0.02f, 0));
        world.StepWith(engine::Time::fixedDeltaTime);
    }
    EXPECT_FALSE(crate->IsSleeping());
    EXPECT_GT(crate->transform()->position().y, 1.6f);
    EXPECT_LT(crate->velocity().magnitude(), 5.0f);
}

TEST_F(PhysicsTest, BodyAtRestSleepsWithinASecond) {
    Box("ground", Vector3(0, 0, 0), Vector3(20, 1, 20));
    Rigidbody* crate = Crate("crate", Vector3(0, 1.5f, 0));
    int steps = 0;
    while (!crate->IsSleeping() && steps < 500) {
        world.StepWith(engine::Time::fixedDeltaTime);
        ++steps;
    }
    // It touches down within a few steps; resting, it sleeps well under the old two seconds.
    EXPECT_LT(steps * engine::Time::fixedDeltaTime, 1.2f);
    EXPECT_NEAR(crate->transform()->position().y, 1.0f, 0.05f);
    // Sleeping, it stays put and is still found there.
    Steps(world, 50);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody.get(), crate);
    EXPECT_NEAR(hit.point.y, 1.5f, 0.05f);
}

}  // namespace
}  // namespace physics_test
