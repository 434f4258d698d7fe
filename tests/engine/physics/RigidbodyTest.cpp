/*
 * Rigid bodies are driven through simulated time, and their motion is compared with figures from
 * the plain laws of motion. Some effects must show at once, such as an impulse in the velocity or
 * a moved transform in a ray query; others, such as a force or MovePosition, take a fixed step.
 * Tolerances on falling bodies leave room for integration in steps. Tests that loop over cases
 * destroy each body and run a step of zero seconds before the next one is made.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Vector3;

TEST_F(PhysicsTest, DynamicBodyFallsAndItsTransformFollows) {
    Rigidbody* body = Crate("crate", Vector3(0, 10, 0));
    StepSeconds(1.0);
    // Free fall for one second: 4.9 m (the step integration lands within a few centimetres).
    EXPECT_NEAR(body->transform()->position().y, 10.0f - 4.905f, 0.15f);
    // Speed after one second is 9.81 × 1. The position above has a wider margin because steps of
    // 0.02 s can shift the fall by about 9.81 × 0.02 / 2, or 0.1.
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(body->transform()->position().x, 0.0f, 1e-4f);
    // Queries see it where it fell to.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 20, 0), Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody.get(), body);
    // The crate's top face is half a unit above its centre.
    EXPECT_NEAR(hit.point.y, body->transform()->position().y + 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, BodyComesToRestOnStaticGround) {
    Box("ground", Vector3(0, 0, 0), Vector3(20, 1, 20));
    Rigidbody* body = Crate("crate", Vector3(0, 3, 0));
    // The fall of 2 units takes about 0.64 s; the rest of the time is for settling.
    StepSeconds(3.0);
    // The ground's top is at 0.5 and the crate's half size adds another 0.5.
    EXPECT_NEAR(body->transform()->position().y, 1.0f, 0.05f);
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, GravitySettingsAreObeyed) {
    Rigidbody* weightless = Crate("weightless", Vector3(0, 5, 0));
    weightless->SetUseGravity(false);
    Rigidbody* kinematic = Crate("kinematic", Vector3(5, 5, 0));
    kinematic->SetIsKinematic(true);
    Rigidbody* sideways = Crate("sideways", Vector3(10, 5, 0));
    // Set after the bodies exist, so the steps must read the current value. It replaces the
    // downward pull: the third body keeps its height and moves 2 × 1² / 2 = 1 along x.
    Physics::gravity = Vector3(2, 0, 0);
    StepSeconds(1.0);
    EXPECT_NEAR(weightless->transform()->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(kinematic->transform()->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(sideways->transform()->position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(sideways->transform()->position().x, 11.0f, 0.05f);
}

// Each push is chosen to give a speed of 1 to a body of mass 2, so the cases share their checks
// and differ in when the speed appears.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        Vector3 push;
        bool atOnce;  // else after one physics step
    } cases[] = {
        {ForceMode::Impulse, Vector3(2, 0, 0), true},  // 2 / mass 2
        {ForceMode::VelocityChange, Vector3(1, 0, 0), true},
        {ForceMode::Force, Vector3(100, 0, 0), false},        // 100 / 2 × 0.02
        {ForceMode::Acceleration, Vector3(50, 0, 0), false},  // 50 × 0.02
    };
    for (const Case& c : cases) {
        Rigidbody* body = Crate("body", Vector3(0, 0, 0));
        body->SetUseGravity(false);
        // Set before the push, because an impulse is divided by the mass as soon as it is applied.
        body->SetMass(2.0f);
        body->AddForce(c.push, c.mode);
        if (c.atOnce) {
            // No step has run yet: these two modes change the velocity inside AddForce.
            EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f) << static_cast<int>(c.mode);
        }
        world.StepWith(engine::Time::fixedDeltaTime);
        EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f) << static_cast<int>(c.mode);
        // Forces last one step only.
        world.StepWith(engine::Time::fixedDeltaTime);
        // A force still acting in the second step would have brought the speed to 2.
        EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f) << static_cast<int>(c.mode);
        engine::Object::Destroy(body->gameObject());
        // The next case puts its crate in the same place, so the old one has to go first; no
        // simulated time passes.
        world.StepWith(0.0);
    }
}

// Strength fades with the distance to the sphere's surface, not its centre: at x 3 the surface is
// 2.5 away, which leaves 10 × (1 - 0.25) = 7.5. The upwards value turns the push without changing
// its size.
TEST_F(PhysicsTest, ExplosionPushesAwayWithFalloffAndLiftsWithTheModifier) {
    // Unit spheres of mass 1 without gravity; the blast at the origin has radius 10.
    struct Case {
        Vector3 position;
        float upwards;
        float expectedSpeed;  // 10 × (1 - distance to the surface / 10)
        bool pushedUp;
    } cases[] = {
        {Vector3(3, 0, 0), 0.0f, 7.5f, false},
        {Vector3(0, 0, -6), 0.0f, 4.5f, false},
        {Vector3(3, 0, 0), 2.0f, 7.5f, true},
        {Vector3(10.4f, 0, 0), 0.0f, 0.1f, false},  // surface just inside the radius
        {Vector3(10.6f, 0, 0), 0.0f, 0.0f, false},  // beyond it: untouched
    };
    for (const Case& c : cases) {
        engine::SphereCollider* s = Sphere("part", c.position, 0.5f);
        Rigidbody* body = s->gameObject()->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->AddExplosionForce(10.0f, Vector3::zero, 10.0f, c.upwards, ForceMode::Impulse);
        const Vector3 v = body->velocity();
        EXPECT_NEAR(v.magnitude(), c.expectedSpeed, 1e-3f) << c.position.x << "," << c.position.z;
        // An untouched body has zero velocity and so no direction to check.
        if (c.expectedSpeed > 0.0f) {
            const Vector3 away = c.position.normalized();
            // A lifted body leaves the straight line: its direction makes a cosine of 3 / √13,
            // about 0.83, with it, hence the lower bound.
            EXPECT_GT(Vector3::Dot(v.normalized(), away), c.pushedUp ? 0.7f : 0.999f);
            if (c.pushedUp) {
                // The blast acts as if from 2 units lower, so the push runs along (3, 2, 0), whose
                // length is √13.
                EXPECT_NEAR(v.normalized().y, 2.0f / std::sqrt(13.0f), 1e-3f);
            } else {
                EXPECT_NEAR(v.y, 0.0f, 1e-5f);
            }
        }
        engine::Object::Destroy(s->gameObject());
        world.StepWith(0.0);
    }
}

TEST_F(PhysicsTest, KinematicBodiesIgnorePushesAndFollowTheirTransform) {
    Rigidbody* body = Crate("door", Vector3(0, 0, 10));
    body->SetIsKinematic(true);
    // One unit from the crate's centre and well inside the radius, so a dynamic body would be
    // thrown.
    body->AddExplosionForce(100.0f, Vector3(0, 0, 9), 5.0f, 0.0f, ForceMode::Impulse);
    body->AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
    StepSeconds(0.5);
    EXPECT_NEAR(body->transform()->position().z, 10.0f, 1e-5f);
    body->transform()->SetPosition(Vector3(0, 0, 20));
    RaycastHit hit;
    // No step has run since the transform was set; the query must find the body at its new place
    // by itself.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // MovePosition takes it there during the next step.
    body->MovePosition(Vector3(0, 0, 30));
    // MovePosition has so far just noted the target; the transform still shows the old place.
    EXPECT_NEAR(body->transform()->position().z, 20.0f, 1e-5f);
    world.StepWith(engine::Time::fixedDeltaTime);
    EXPECT_NEAR(body->transform()->position().z, 30.0f, 1e-4f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsADynamicBody) {
    Rigidbody* body = Crate("crate", Vector3(0, 10, 0));
    StepSeconds(0.5);
    body->transform()->SetPosition(Vector3(50, 10, 0));
    world.StepWith(engine::Time::fixedDeltaTime);
    EXPECT_NEAR(body->transform()->position().x, 50.0f, 1e-3f);
    EXPECT_LT(body->transform()->position().y, 10.0f);  // still falling, from the new place
    // Falling for 0.52 s gives about -5.1, so the speed from before the move was kept. Starting
    // again from rest would leave about -0.2.
    EXPECT_LT(body->velocity().y, -4.0f);
}

TEST_F(PhysicsTest, SleepingBodyStaysUntilWoken) {
    Rigidbody* body = Crate("crate", Vector3(0, 10, 0));
    // Put to sleep in mid-air, where gravity would show at once if it still acted.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    StepSeconds(0.5);
    EXPECT_NEAR(body->transform()->position().y, 10.0f, 1e-5f);
    body->WakeUp();
    StepSeconds(0.5);
    // Half a second of free fall is about 1.23 units, from 10 to 8.77.
    EXPECT_LT(body->transform()->position().y, 9.0f);
}

TEST_F(PhysicsTest, BodyAddedToALooseColliderTakesItOver) {
    // A gun dropped by a dead agent: its collider first, the body added later and pushed at once.
    engine::BoxCollider* gun = Box("gun", Vector3(0, 5, 0), Vector3(0.2f, 0.2f, 0.8f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The collider already exists without a body and has been hit as such, so its shape must pass
    // to the new body.
    auto* body = gun->gameObject()->AddComponent<Rigidbody>();
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    // Pushed with no step since the body was added; the body has to be ready for forces by then.
    body->AddForce(Vector3(3, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);  // mass 1
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down, hit));
    EXPECT_EQ(hit.rigidbody.get(), body);
    StepSeconds(0.5);
    // 3 × 0.5 gives 1.5 along x, and the fall takes the height from 5 to about 3.77.
    EXPECT_GT(gun->transform()->position().x, 1.0f);
    EXPECT_LT(gun->transform()->position().y, 4.0f);
    // Taking the body away leaves the collider standing where it is.
    engine::Object::Destroy(body);
    world.Step();
    // Read after the step that removes the body, so that any movement during it does not count
    // against the check below.
    const Vector3 at = gun->transform()->position();
    StepSeconds(0.5);
    EXPECT_NEAR(gun->transform()->position().y, at.y, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), Vector3::down, hit));
    EXPECT_EQ(hit.collider.get(), gun);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

}  // namespace
}  // namespace physics_test
