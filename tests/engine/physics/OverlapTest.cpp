/*
 * Places colliders at known distances and checks which ones sphere overlap queries return. The
 * cases cover boxes, spheres, capsules and a scaled mesh, then filtering by layer mask and trigger
 * setting, and lastly the variant that fills a caller's array. Results are compared by sorted
 * name, so the tests do not depend on the order in which the engine reports hits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vector3;

// Duplicates are kept, so a collider reported twice makes the comparison fail.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> names;
    for (Collider* c : found)
        names.push_back(c->name());
    std::sort(names.begin(), names.end());
    return names;
}

using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesOnly) {
    Box("box", Vector3(3, 0, 0));                 // face at x = 2.5
    Sphere("sphere", Vector3(0, 3.2f, 0), 0.5f);  // surface at y = 2.7
    // Its bounding box reaches the query sphere, its corner does not.
    Box("corner", Vector3(2.2f, 2.2f, 0), Vector3(0.4f, 0.4f, 0.4f));
    Box("far", Vector3(0, 0, 10));
    // A radius of 2.6 passes the box face at 2.5 but stops short of the sphere surface at 2.7,
    // which 2.75 then reaches. The small box has its nearest corner at (2, 2, 0), about 2.83 away,
    // so it stays out of both results.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero, 2.6f)), (Strings{"box"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero, 2.75f)), (Strings{"box", "sphere"}));
    // A centre inside a collider counts.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3(3, 0, 0), 0.1f)), (Strings{"box"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, -10), 1.0f).empty());
}

TEST_F(PhysicsTest, OverlapSphereHonoursMaskAndTriggers) {
    engine::LayerMask::SetLayerName(8, "Enemy");
    Box("enemy", Vector3(1, 0, 0), Vector3::one, 8);
    Box("wall", Vector3(-1, 0, 0));
    Box("alarmZone", Vector3(0, 1, 0))->SetIsTrigger(true);
    const int enemy = engine::LayerMask::GetMask("Enemy");
    const int both = engine::LayerMask::GetMask("Enemy", "Default");
    // With UseGlobal the trigger is found or skipped according to queriesHitTriggers, while
    // Collide and Ignore override that flag. The layer mask applies as well: the Enemy mask drops
    // the wall and the trigger, both on layer 0, and a zero mask finds nothing even with Collide.
    struct Case {
        int mask;
        bool global;
        QueryTriggerInteraction q;
        Strings expected;
    } cases[] = {
        {Physics::AllLayers,
         true,
         QueryTriggerInteraction::UseGlobal,
         {"alarmZone", "enemy", "wall"}},
        {Physics::AllLayers, false, QueryTriggerInteraction::UseGlobal, {"enemy", "wall"}},
        {Physics::AllLayers,
         false,
         QueryTriggerInteraction::Collide,
         {"alarmZone", "enemy", "wall"}},
        {both, true, QueryTriggerInteraction::Ignore, {"enemy", "wall"}},
        {enemy, true, QueryTriggerInteraction::UseGlobal, {"enemy"}},
        {0, true, QueryTriggerInteraction::Collide, {}},
    };
    for (const Case& c : cases) {
        // This is a global setting, so each case assigns it before querying; the fixture restores
        // it after the test.
        Physics::queriesHitTriggers = c.global;
        EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero, 2.0f, c.mask, c.q)), c.expected)
            << "mask " << c.mask << " global " << c.global;
    }
}

TEST_F(PhysicsTest, OverlapSphereNonAllocStopsAtCapacity) {
    for (int i = 0; i < 5; ++i)
        Sphere("s" + std::to_string(i), Vector3(i * 1.0f, 0, 0), 0.4f);
    Collider* results[3] = {nullptr, nullptr, nullptr};
    // All five spheres lie within the radius, but the count returned is the number written, capped
    // at the capacity of 3.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(2, 0, 0), 10.0f, results, 3), 3);
    for (Collider* c : results)
        EXPECT_NE(c, nullptr);
    Collider* many[8] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(2, 0, 0), 10.0f, many, 8), 5);
    // Zero capacity gives a count of 0 even though five colliders match.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(2, 0, 0), 10.0f, many, 0), 0);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(4, 0, 0), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(4, 5, 0), 0.1f));
}

TEST_F(PhysicsTest, OverlapSphereAgainstCapsulesAndMeshes) {
    engine::GameObject* standing = world.Create("agent");
    standing->transform()->SetPosition(Vector3(0, 1, 0));
    standing->AddComponent<engine::CapsuleCollider>();  // y from 0 to 2, radius 0.5
    // The query's lowest point is 2.4 - 0.45 = 1.95, just under the capsule's top at 2. From 2.6
    // it is 2.15, which misses. From the side, 0.9 - 0.45 = 0.45 falls inside the 0.5 radius.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3(0, 2.4f, 0), 0.45f)), (Strings{"agent"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 2.6f, 0), 0.45f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3(0.9f, 1, 0), 0.45f)), (Strings{"agent"}));

    // A ground triangle far below the capsule, scaled wide.
    engine::GameObject* ground = world.Create("ground");
    ground->transform()->SetPosition(Vector3(0, -5, 0));
    ground->transform()->SetLocalScale(Vector3(10, 1, 10));
    // With the scale and position applied, the corners are (-10, -5, -10), (-10, -5, 10) and (10,
    // -5, 10), so the triangle covers the half of the square where z is at least x.
    ground->AddComponent<engine::MeshCollider>()->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
                                                          {0, 1, 2});
    // (-8, -5, 5) lies on the scaled triangle; (8, -5, -5) is outside it.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3(-8, -4.5f, 5), 0.6f)), (Strings{"ground"}));
    // The centre is 0.5 above the triangle's plane, so a radius of 0.6 does reach the plane; the
    // miss shows that the triangle's edges are respected, not just its plane or bounding box.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(8, -4.5f, -5), 0.6f).empty());
}

}  // namespace
}  // namespace physics_test
