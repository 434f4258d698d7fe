/*
 * Ray queries are tried against small hand-placed scenes: each test builds colliders with the
 * fixture's helpers, calls the static Physics queries and compares the hit with figures worked out
 * by hand. A box of default size is one unit wide, so one centred at z 10 is met 9.5 from the
 * origin, and many expected distances rest on that. Apart from letting a destroyed object go, no
 * test steps the world before it queries, so transforms, layers and flags must count as they stand
 * at the moment of the call. The switches on Physics are static state shared by every query.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

// Wide enough for single-precision rounding at distances of a few tens of units, yet far below the
// half unit that would separate a box's face from its centre.
constexpr float kTol = 1e-4f;

// All three lie on the z axis, with front surfaces at 9.5, 19 and 29.5, so the name in the hit
// tells which one the query took for the closest.
TEST_F(PhysicsTest, RayReportsTheClosestOfSeveralColliders) {
    // Made far to near so that creation order cannot pass for distance order.
    Box("far", Vector3(0, 0, 30));
    Sphere("middle", Vector3(0, 0, 20), 1.0f);
    Box("near", Vector3(0, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->name(), "near");
    // Centre 10 less half a size of 0.5. The ray starts at the origin and runs along z, so
    // distance and point.z must agree.
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    EXPECT_NEAR(hit.point.z, 9.5f, kTol);
    // The normal points out of the face that was entered, back against the ray.
    EXPECT_NEAR(hit.normal.z, -1.0f, kTol);
    // Without a body the hit carries the collider's own transform; with one it carries the body's,
    // as HitOnABodyNamesTheBodyAndItsTransform expects.
    EXPECT_EQ(hit.transform.get(), hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, RayMissesAndStopsAtMaxDistance) {
    Box("wall", Vector3(0, 0, 10));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::back, hit));  // behind the origin
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::up, hit));
    // The face is at 9.5: a limit of 9.4 ends 0.1 short of it and the next one, 9.6, passes it by
    // as much.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 9.4f));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 9.6f));
    // A zero vector gives no direction to follow, so the answer has to be a plain miss.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::zero, hit));
    // The direction need not be unit length.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3(0, 0, 7), hit, 100.0f));
    // Distance is in world units, not in multiples of the direction's length: 9.5, not 9.5 / 7.
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
}

// The origin is the centre of "room", whose faces lie 2 units away. The ray leaves through one of
// them without reporting it and goes on to the next collider.
TEST_F(PhysicsTest, RayFromInsideAColliderIgnoresIt) {
    Box("room", Vector3::zero, Vector3(4, 4, 4));
    Box("beyond", Vector3(0, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->name(), "beyond");
}

// The boxes stand in line at z 2, 5 and 10 on layers 2, 8 and 9. The nearest one that the mask
// lets through wins, so each expected name shows which layers were skipped.
TEST_F(PhysicsTest, LayerMaskSelectsWhatTheRaySees) {
    // The names have to be registered before GetMask below looks them up.
    engine::LayerMask::SetLayerName(8, "Enemy");
    engine::LayerMask::SetLayerName(9, "Scenery");
    Box("enemy", Vector3(0, 0, 5), Vector3::one, 8);
    Box("wall", Vector3(0, 0, 10), Vector3::one, 9);
    // Nearest of all, so it hides the others whenever its layer is in the mask: AllLayers includes
    // it, DefaultRaycastLayers does not.
    Box("ignored", Vector3(0, 0, 2), Vector3::one, 2);  // "Ignore Raycast"
    struct Case {
        int mask;
        const char* expected;  // nullptr: no hit
    } cases[] = {
        {engine::LayerMask::GetMask("Enemy", "Scenery"), "enemy"},
        {engine::LayerMask::GetMask("Scenery"), "wall"},
        {engine::LayerMask::GetMask("Default"), nullptr},
        {Physics::DefaultRaycastLayers, "enemy"},
        {Physics::AllLayers, "ignored"},
    };
    for (const Case& c : cases) {
        // A fresh hit for each case, so that a collider left from the previous one cannot pass for
        // a result.
        RaycastHit hit;
        const bool got = Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f, c.mask);
        // This branch comes first because a miss leaves no collider to ask for a name, and a null
        // expected name cannot be compared as a string.
        if (c.expected == nullptr) {
            EXPECT_FALSE(got) << "mask " << c.mask;
        } else {
            ASSERT_TRUE(got) << "mask " << c.mask;
            EXPECT_EQ(hit.collider->name(), c.expected) << "mask " << c.mask;
        }
    }
    // A layer change shows in the next query.
    engine::GameObject* wall = engine::GameObject::Find("wall");
    ASSERT_NE(wall, nullptr);
    // No step follows the change, so the query itself has to pick up the new layer.
    wall->layer = 8;
    RaycastHit hit;
    // Both boxes are on layer 8 now. Starting at z 7, beyond the enemy's back face at 5.5, leaves
    // the wall as the one ahead.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 7), Vector3::forward, hit, 100.0f,
                                 engine::LayerMask::GetMask("Enemy")));
    EXPECT_EQ(hit.collider->name(), "wall");
}

// The trigger stands in front of the wall, so the name in the hit tells whether it was counted.
// UseGlobal reads the static switch; Ignore and Collide overrule it, whichever way it is set.
TEST_F(PhysicsTest, TriggersFollowTheGlobalSettingUnlessTheQuerySays) {
    Box("zone", Vector3(0, 0, 5))->SetIsTrigger(true);
    Box("wall", Vector3(0, 0, 10));
    struct Case {
        bool global;
        QueryTriggerInteraction q;
        const char* expected;
    } cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "zone"},
        {false, QueryTriggerInteraction::UseGlobal, "wall"},
        {true, QueryTriggerInteraction::Ignore, "wall"},
        {false, QueryTriggerInteraction::Collide, "zone"},
    };
    for (const Case& c : cases) {
        // Static, so a value lasts beyond its case; each case sets its own before it queries.
        Physics::queriesHitTriggers = c.global;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit, 100.0f,
                                     Physics::DefaultRaycastLayers, c.q));
        EXPECT_EQ(hit.collider->name(), c.expected) << c.global << " " << static_cast<int>(c.q);
    }
    // Turning the flag off makes it solid for rays again.
    Physics::queriesHitTriggers = false;
    // With the global switch off, a trigger here would be passed through and the ray would report
    // the wall, so a hit on the zone proves that the flag change arrived.
    engine::GameObject::Find("zone")->GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(hit.collider->name(), "zone");
}

// Each move is followed by a ray with no step between, so the colliders' poses must be brought up
// to date by the query. The moves go through the object's own transform, then its parent's
// position, rotation and scale.
TEST_F(PhysicsTest, MovedCollidersAreHitWhereTheyAreNow) {
    engine::GameObject* root = world.Create("root");
    engine::BoxCollider* child =
        Box("child", Vector3(0, 0, 10), Vector3::one, 0, root->transform());
    // Spans x 4.5 to 5.5, out of the way of the first rays, which run along x 0.
    engine::BoxCollider* solo = Box("solo", Vector3(5, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_EQ(hit.collider.get(), child);

    // Its own transform moves it.
    child->transform()->SetLocalPosition(Vector3(0, 0, 20));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);
    // The parent moves it; the ray along x now meets it beside the other box.
    root->transform()->SetPosition(Vector3(-3, 0, -10));
    // Local z 20 plus the root's -10 puts the child at z 10, with its left face at x -3.5. Coming
    // from x -20, the ray meets it well before the other box at 4.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(-20, 0, 10), Vector3::right, hit));
    EXPECT_EQ(hit.collider.get(), child);
    EXPECT_NEAR(hit.point.x, -3.5f, kTol);
    // Parent rotation and scale count too: turned a quarter about y, the child at local z 20
    // lands at world x 20 (times the parent's scale of 2).
    root->transform()->SetPosition(Vector3::zero);
    root->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    root->transform()->SetLocalScale(Vector3(2, 2, 2));
    // This ray runs along z 0, clear of the other box at z 10, so the child is what it can meet.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::right, hit));
    EXPECT_EQ(hit.collider.get(), child);
    EXPECT_NEAR(hit.point.x, 39.0f, kTol);  // centre 40, half size 1 after scaling
    // Moving solo out of the way is seen at once as well.
    solo->transform()->SetPosition(Vector3(5, 50, 10));
    // The ray passes through the place the box has just left; the child is far off at x 40.
    EXPECT_FALSE(Physics::Raycast(Vector3(5, 0, 0), Vector3::forward, hit, 30.0f));
}

// The overload without a hit answers yes or no. Each switch is turned off and on again, so a
// collider must both leave the queries and come back to them.
TEST_F(PhysicsTest, InactiveAndDisabledCollidersAreNotHit) {
    engine::BoxCollider* box = Box("wall", Vector3(0, 0, 10));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward));
    // A step runs before the next query: the object has to be gone by then, not at the moment of
    // the call.
    engine::Object::Destroy(box->gameObject());
    world.Step();
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
}

TEST_F(PhysicsTest, ShapesAreHitOnTheirSurface) {
    // A capsule lying along x, scaled: radius 0.5 × 2, full height 4 × 3 along x.
    engine::GameObject* cap = world.Create("capsule");
    cap->transform()->SetPosition(Vector3(0, 0, 10));
    // The length follows the scale along the capsule's axis, 3. The radius takes the larger of the
    // two scales across it, 2 from y rather than 1 from z.
    cap->transform()->SetLocalScale(Vector3(3, 2, 1));
    auto* capsule = cap->AddComponent<engine::CapsuleCollider>();
    // Direction 0 lays the capsule along x.
    capsule->SetDirection(0);
    capsule->SetHeight(4.0f);
    RaycastHit hit;
    // Side of the cylinder, seen from below: radius 1.
    ASSERT_TRUE(Physics::Raycast(Vector3(2, -10, 10), Vector3::up, hit));
    // The straight part reaches from x -5 to 5, half height 6 less the radius 1. At x 2 the ray
    // therefore meets the cylinder, and the normal points straight down.
    EXPECT_NEAR(hit.point.y, -1.0f, kTol);
    EXPECT_NEAR(hit.normal.y, -1.0f, kTol);
    // The cap: half height 6, so the tip is at x = 6.
    ASSERT_TRUE(Physics::Raycast(Vector3(20, 0, 10), Vector3::left, hit));
    EXPECT_NEAR(hit.point.x, 6.0f, kTol);
    EXPECT_NEAR(hit.normal.x, 1.0f, kTol);
    // A ray along the axis that starts beside the capsule misses it.
    EXPECT_FALSE(Physics::Raycast(Vector3(20, 1.01f, 10), Vector3::left));

    // A rotated box: the normal follows the face it entered.
    engine::BoxCollider* box = Box("box", Vector3(0, 0, -10), Vector3(2, 2, 2));
    box->transform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3::back, hit));
    // Turned by 45 degrees, the box shows an edge to the ray. Half the diagonal of a 2 by 2 square
    // is 1.41421, so the edge is met at about 8.586.
    EXPECT_NEAR(hit.distance, 10.0f - 1.41421f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.0f, kTol);
    EXPECT_NEAR(hit.normal.magnitude(), 1.0f, kTol);
    // Either face beside the edge may be reported. Both have a normal with z of about 0.707, so
    // the bound accepts both and x is left open.
    EXPECT_GT(hit.normal.z, 0.6f);
}

TEST_F(PhysicsTest, MeshCollidersAreOneSidedUnlessBackfacesAreAsked) {
    // One quad in the x-y plane at z = 10 facing -z (towards the origin).
    engine::GameObject* go = world.Create("quad");
    go->transform()->SetPosition(Vector3(0, 0, 10));
    auto* mesh = go->AddComponent<engine::MeshCollider>();
    // The order of the corners decides the front: looking from the origin with x to the right and
    // y up, both triangles run clockwise. The indices split the quad along the diagonal x = y.
    ASSERT_TRUE(
        mesh->SetMesh({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 1, 2, 0, 2, 3}));
    RaycastHit hit;
    // Off that diagonal, so the ray falls clearly inside one triangle.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 0.3f, 0), Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 10.0f, kTol);
    EXPECT_NEAR(hit.normal.z, -1.0f, kTol);
    EXPECT_GE(hit.triangleIndex, 0);
    // From z 20 the ray comes at the back of the quad and goes through while queriesHitBackfaces
    // is unset.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.2f, 0.3f, 20), Vector3::back));
    Physics::queriesHitBackfaces = true;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 0.3f, 20), Vector3::back, hit));
    EXPECT_NEAR(hit.distance, 10.0f, kTol);
    EXPECT_NEAR(hit.normal.z, 1.0f, kTol);  // facing the ray

    // Scaled and moved with its transform.
    go->transform()->SetLocalScale(Vector3(5, 5, 1));
    // The scale widens the quad from 1 to 5 units on each side of its centre, so a ray at (4, 4)
    // hits only if the mesh is scaled too.
    EXPECT_TRUE(Physics::Raycast(Vector3(4, 4, 0), Vector3::forward));
    go->transform()->SetPosition(Vector3(0, 0, 30));
    ASSERT_TRUE(Physics::Raycast(Vector3(4, 4, 0), Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 30.0f, kTol);
}

TEST_F(PhysicsTest, BadMeshIsReportedAndLeftEmpty) {
    // Made before SetMesh, whose message it has to catch.
    testing_support::LogCapture log;
    auto* mesh = world.Create("broken")->AddComponent<engine::MeshCollider>();
    // Index 2 names a third vertex, but there are two, so the mesh is refused.
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_TRUE(log.Contains("MeshCollider on broken", engine::LogLevel::Error));
    EXPECT_EQ(mesh->triangleCount(), 0);
    // The refused collider stays on its object but offers nothing to hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3::down));
}

// The collider sits on a child and the body on its parent. The hit names the child's collider, but
// its transform is the body's.
TEST_F(PhysicsTest, HitOnABodyNamesTheBodyAndItsTransform) {
    engine::GameObject* root = world.Create("agent");
    root->transform()->SetPosition(Vector3(0, 0, 10));
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    engine::BoxCollider* part = Box("arm", Vector3(0, 1, 10), Vector3::one, 0, root->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward, hit));
    EXPECT_EQ(hit.collider.get(), part);
    EXPECT_EQ(hit.rigidbody.get(), body);
    EXPECT_EQ(hit.transform.get(), root->transform());
    EXPECT_EQ(part->attachedRigidbody(), body);
    // The weak references read null once the collider is gone.
    engine::Object::Destroy(part->gameObject());
    world.Step();
    // The hit still holds the earlier result; its reference turned null by itself.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3::forward));
}

// Created out of order, so neither the order of creation nor its reverse gives a, b, c.
TEST_F(PhysicsTest, RaycastAllListsEveryColliderNearestFirst) {
    Box("c", Vector3(0, 0, 30));
    Box("a", Vector3(0, 0, 10));
    Sphere("b", Vector3(0, 0, 20));
    std::vector<RaycastHit> hits = Physics::RaycastAll(Vector3::zero, Vector3::forward);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "a");
    EXPECT_EQ(hits[1].collider->name(), "b");
    EXPECT_EQ(hits[2].collider->name(), "c");
    // A limit of 25 keeps the first two and drops "c", whose face is at 29.5.
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero, Vector3::forward, 25.0f).size(), 2u);

    RaycastHit buffer[2];
    // Three colliders lie on the ray but the buffer holds two. The nearest two are kept, in order,
    // and the result is the number written.
    ASSERT_EQ(Physics::RaycastNonAlloc(Vector3::zero, Vector3::forward, buffer, 2), 2);
    EXPECT_EQ(buffer[0].collider->name(), "a");
    EXPECT_EQ(buffer[1].collider->name(), "b");
}

TEST_F(PhysicsTest, NoWorldPhysicsMeansNoHits) {
    // Nothing made a collider yet: queries answer without creating the physics world.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero, Vector3::forward));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero, 10.0f).empty());
    // Asked after both queries, since either could have created the system.
    EXPECT_EQ(world.GetSystem<engine::PhysicsWorld>(), nullptr);
}

}  // namespace
}  // namespace physics_test
