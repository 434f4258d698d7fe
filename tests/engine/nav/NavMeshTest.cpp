/*
 * Queries baked meshes directly, without agents: paths, nearest walkable points, rays along the
 * surface, and what the builder takes in, refuses or builds again. Most expected numbers follow
 * from the blocks: the floor reaches 20 m from its centre and the crate 3 m, and the mesh ends
 * about half a metre, the agent radius, short of edges and walls. Tests that need a mesh bake it
 * through the system or call the builder themselves, and the rejection test feeds the builder raw
 * triangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;

// True when the polyline passes through the x-z rectangle |x| < hx, |z| < hz around c.
bool CrossesRect(const std::vector<Vector3>& corners, Vector3 c, float hx, float hz) {
    // Samples each segment about every 2 cm, both ends included, so a corner cut by less than that
    // can go unnoticed. With fewer than two corners there is no segment and the answer is false.
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vector3 a = corners[i - 1], b = corners[i];
        // The + 1 keeps the count above zero, so two equal corners do not lead to a division by
        // zero below.
        const int steps = static_cast<int>(Vector3::Distance(a, b) / 0.02f) + 1;
        for (int k = 0; k <= steps; ++k) {
            const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / steps);
            if (std::fabs(p.x - c.x) < hx && std::fabs(p.z - c.z) < hz) return true;
        }
    }
    return false;
}

TEST_F(NavTest, PathGoesAroundABoxObstacle) {
    Floor();
    Block("crate", Vector3(0, 1, 0), Vector3(6, 2, 6));
    engine::NavMeshSystem* system = Bake();
    NavMesh* mesh = system->navMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(NavMesh::active(), mesh);

    NavMeshPath path;
    ASSERT_TRUE(
        mesh->CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 10), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The start, the end and at least one corner beside the crate.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Vector3::Distance(path.corners.front(), Vector3(0, 0, -10)), 1e-3f);
    EXPECT_LT(Vector3::Distance(path.corners.back(), Vector3(0, 0, 10)), 1e-3f);
    // Round the crate, clear of it by about the agent radius, and not much longer than needed.
    EXPECT_FALSE(CrossesRect(path.corners, Vector3::zero, 3.3f, 3.3f));
    EXPECT_GT(path.length(), 21.0f);
    EXPECT_LT(path.length(), 26.0f);
    // Corners lie on the floor itself, not on the voxel approximation above it.
    for (const Vector3& c : path.corners)
        EXPECT_NEAR(c.y, 0.0f, 1e-4f);

    // Without the crate the path is a straight line.
    ASSERT_TRUE(
        mesh->CalculatePath(Vector3(10, 0, -10), Vector3(10, 0, 10), NavMesh::AllAreas, path));
    // At x = 10 the line is well clear of the crate, which ends at 3, so only the two end points
    // remain.
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavTest, SamplePositionFindsTheNearestWalkablePoint) {
    Floor();
    Block("crate", Vector3(0, 1, 0), Vector3(6, 2, 6));
    NavMesh* mesh = Bake()->navMesh();
    NavMeshHit hit;
    ASSERT_TRUE(mesh->SamplePosition(Vector3(8, 1, 8), hit, 2.0f));
    EXPECT_NEAR(hit.position.x, 8.0f, 1e-4f);
    EXPECT_NEAR(hit.position.y, 0.0f, 1e-4f);
    // The sample lies 1 m above the floor, so the nearest point is straight below it, within the 2
    // m limit.
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    // From the crate's middle the nearest walkable ground is beside it, a radius away.
    ASSERT_TRUE(mesh->SamplePosition(Vector3(2, 0, 0), hit, 5.0f));
    // The crate's side is at x = 3 and the mesh begins about 0.5 m beyond it. That point is 1.5 m
    // from the sample, nearer than the crate's top, which is 2 m up.
    EXPECT_GE(hit.position.x, 3.4f);
    EXPECT_LE(hit.position.x, 3.8f);
    // The floor is 5 m below, beyond the 2 m limit. A failed search also has to leave hit.hit
    // false, although the calls before it succeeded with the same object.
    EXPECT_FALSE(mesh->SamplePosition(Vector3(8, 5, 8), hit, 2.0f));
    EXPECT_FALSE(hit.hit);
    // The floor ends at x = 20, 60 m away, against a limit of 10.
    EXPECT_FALSE(mesh->SamplePosition(Vector3(80, 0, 0), hit, 10.0f));
    EXPECT_FALSE(mesh->SamplePosition(Vector3(8, 0, 8), hit, 2.0f, 0));  // no area allowed
}

TEST_F(NavTest, RaycastStopsAtTheMeshEdge) {
    Floor();
    Block("crate", Vector3(0, 1, 0), Vector3(6, 2, 6));
    NavMesh* mesh = Bake()->navMesh();
    NavMeshHit hit;
    // True means that the ray was stopped before its target. It meets the mesh's edge near x =
    // -3.5, half a metre before the crate's side at -3.
    EXPECT_TRUE(mesh->Raycast(Vector3(-10, 0, 0), Vector3(10, 0, 0), hit));
    EXPECT_NEAR(hit.position.x, -3.5f, 0.2f);
    // At z = 8 the ray passes 5 m beside the crate and reaches its end, hence false.
    EXPECT_FALSE(mesh->Raycast(Vector3(-10, 0, 8), Vector3(10, 0, 8), hit));
}

TEST_F(NavTest, UnreachableTargetGivesAPartialPath) {
    Floor();
    Block("island", Vector3(100, -0.5f, 0), Vector3(10, 1, 10));
    NavMesh* mesh = Bake()->navMesh();
    NavMeshPath path;
    // The call succeeds although the island cannot be reached. Only the status tells a partial
    // path from a complete one, so the return value alone is not enough for a caller.
    ASSERT_TRUE(mesh->CalculatePath(Vector3(0, 0, 0), Vector3(100, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, 19.5f, 0.25f);  // floor edge less the agent radius
    EXPECT_NEAR(path.corners.back().z, 0.0f, 0.25f);
    // Far from any mesh there is no path at all.
    EXPECT_FALSE(
        mesh->CalculatePath(Vector3(0, 0, 0), Vector3(0, 300, 0), NavMesh::AllAreas, path));
    // The path object still held the partial route from the call above, so a failed query has to
    // clear it.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavTest, BuildRejectsBadGeometry) {
    testing_support::LogCapture log;
    // The last index is 2, but only vertices 0 and 1 exist.
    EXPECT_EQ(engine::NavMeshBuilder::Build({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}), nullptr);
    EXPECT_TRUE(log.Contains("outside the 2 vertices", engine::LogLevel::Error));
    // Two indices do not make a triangle.
    EXPECT_EQ(engine::NavMeshBuilder::Build({{0, 0, 0}}, {0, 0}), nullptr);
    // A wall alone has nothing to walk on.
    EXPECT_EQ(engine::NavMeshBuilder::Build({{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}},
                                            {0, 1, 2, 0, 2, 3}),
              nullptr);
    EXPECT_TRUE(log.Contains("no walkable surface", engine::LogLevel::Error));
    // Nor has a slope steeper than the agent may climb.
    const size_t before = log.lines().size();
    // Rises 6 m over 3 m, about 63 degrees. Its winding makes the faces point upwards, so it is
    // the steepness that rules it out and not the side they face.
    EXPECT_EQ(engine::NavMeshBuilder::Build({{0, 0, 0}, {0, 6, 3}, {3, 6, 3}, {3, 0, 0}},
                                            {0, 1, 2, 0, 2, 3}),
              nullptr);
    // The wall has already logged the same message, so searching the whole log would prove
    // nothing. A longer log whose last line has the text shows that this build reported it too.
    EXPECT_GT(log.lines().size(), before);
    EXPECT_TRUE(log.lines().back().text.find("no walkable surface") != std::string::npos);
    // This test never lays a floor, so there are no colliders under the level root.
    EXPECT_FALSE(
        engine::NavMeshSystem::Get()->BuildFromColliders(level, engine::Physics::AllLayers));
    EXPECT_TRUE(log.Contains("no box or mesh colliders", engine::LogLevel::Error));
}

TEST_F(NavTest, OnlySolidCollidersOnTheGivenLayersAreWalkable) {
    Floor();
    engine::BoxCollider* roof = Block("roof", Vector3(30, 4.5f, 0), Vector3(10, 1, 10));
    std::vector<Vector3> v;
    std::vector<int> t;
    engine::NavMeshBuilder::CollectColliderGeometry(level, engine::Physics::AllLayers, v, t);
    // A box gives 6 faces of 2 triangles, so 36 indices, and here both the floor and the roof
    // count.
    EXPECT_EQ(t.size(), 2u * 36u);
    struct Case {
        const char* what;
        void (*change)(engine::BoxCollider*);
    } cases[] = {
        {"trigger", [](engine::BoxCollider* b) { b->SetIsTrigger(true); }},
        {"disabled", [](engine::BoxCollider* b) { b->SetEnabled(false); }},
        {"inactive", [](engine::BoxCollider* b) { b->gameObject()->SetActive(false); }},
        {"other layer", [](engine::BoxCollider* b) { b->gameObject()->layer = 9; }},
    };
    // Each case makes the roof unfit in one way, which must leave just the floor's 36 indices. The
    // mask leaves out layer 9 throughout, but only the last case puts the roof there.
    for (const Case& c : cases) {
        c.change(roof);
        v.clear();
        t.clear();
        engine::NavMeshBuilder::CollectColliderGeometry(level, ~(1 << 9), v, t);
        EXPECT_EQ(t.size(), 36u) << c.what;
        // Undoes whichever change was made, so the next case starts with a solid, active roof on
        // layer 0 and tests its own change alone.
        roof->SetIsTrigger(false);
        roof->SetEnabled(true);
        roof->gameObject()->SetActive(true);
        roof->gameObject()->layer = 0;
    }
}

TEST_F(NavTest, RebuildingTheSameLevelReusesTheMesh) {
    Floor();
    Block("crate", Vector3(0, 1, 0), Vector3(6, 2, 6));
    // The cache is not cleared between the two calls, so the second may be served from memory.
    // Each still returns a mesh of its own, which the caller owns.
    auto first = engine::NavMeshBuilder::BuildFromColliders(level, engine::Physics::AllLayers);
    auto second = engine::NavMeshBuilder::BuildFromColliders(level, engine::Physics::AllLayers);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->polygonCount(), second->polygonCount());
    // Both answer queries on their own.
    NavMeshPath a, b;
    EXPECT_TRUE(first->CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 10), NavMesh::AllAreas, a));
    EXPECT_TRUE(second->CalculatePath(Vector3(0, 0, -10), Vector3(0, 0, 10), NavMesh::AllAreas, b));
    EXPECT_EQ(a.corners.size(), b.corners.size());
}

TEST_F(NavTest, SlopedGroundGivesExactHeights) {
    // A ramp from z = 0 (y = 0) to z = 10 (y = 2) on to a platform.
    Floor();
    engine::GameObject* ramp = world.Create("ramp", level);
    // The corners are wound so that the faces point upwards: the first triangle's cross product is
    // (0, 60, -12).
    ramp->AddComponent<engine::MeshCollider>()->SetMesh(
        {{-3, 0, 0}, {-3, 2, 10}, {3, 2, 10}, {3, 0, 0}}, {0, 1, 2, 0, 2, 3});
    Block("platform", Vector3(0, 1, 15), Vector3(6, 2, 10));
    NavMesh* mesh = Bake()->navMesh();
    NavMeshHit hit;
    for (float z : {2.5f, 5.0f, 7.5f}) {
        // The expected point is the one straight below the sample, not the closest one on the
        // slope. For z = 2.5 that is y = 0.5, 2.5 m down and within the 3 m limit, whereas the
        // perpendicular would meet the ramp near z = 2.98 at y = 0.6.
        ASSERT_TRUE(mesh->SamplePosition(Vector3(0, 3, z), hit, 3.0f)) << z;
        EXPECT_NEAR(hit.position.y, z * 0.2f, 1e-3f) << z;
    }
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(Vector3(0, 0, -5), Vector3(0, 2, 15), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The path crosses from floor to ramp to platform and must end on the platform's top, not on
    // the floor at y = 0 beneath it.
    EXPECT_NEAR(path.corners.back().y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace nav_test
