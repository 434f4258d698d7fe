#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

using engine::NavMesh;
using engine::NavMeshBuildSettings;
using engine::NavMeshPartition;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;

// The map scene's agent.
NavMeshBuildSettings MapAgent() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    return s;
}

// What maps were built with before: a third of the radius per voxel and watershed regions.
NavMeshBuildSettings FinerWatershed() {
    NavMeshBuildSettings s = MapAgent();
    s.voxelSize = s.agentRadius / 3.0f;
    s.partition = NavMeshPartition::Watershed;
    return s;
}

Vector3 ToVector(const nlohmann::json& a) {
    return Vector3(a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>());
}

// Every authored position on the ground anywhere in the missions: routes, spawns, walks.
void GroundPoints(const nlohmann::json& node, std::set<std::tuple<float, float, float>>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "position" && it->is_array() && it->size() == 3) {
                const Vector3 p = ToVector(*it);
                if (std::abs(p.y) < 0.5f) out.insert({p.x, p.y, p.z});
            } else {
                GroundPoints(*it, out);
            }
        }
    } else if (node.is_array()) {
        for (const auto& item : node)
            GroundPoints(item, out);
    }
}

// A box that stands higher than the agent can climb (the ground pieces are not obstacles).
struct Obstacle {
    Vector3 center, size;
    float Distance(Vector3 p) const {
        const float dx = std::max(std::abs(p.x - center.x) - 0.5f * size.x, 0.0f);
        const float dz = std::max(std::abs(p.z - center.z) - 0.5f * size.z, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    }
};

// How far the path's turning corners keep from the nearest obstacle: the smallest and the
// largest over all corners (endpoints excluded). An agent turns round a corner at about its
// radius; a mesh too coarse turns farther out, one cut too loosely comes too close.
struct Clearance {
    float least = 1e9f, most = 0.0f;
    void Add(const std::vector<Vector3>& corners, const std::vector<Obstacle>& obstacles) {
        for (size_t i = 1; i + 1 < corners.size(); ++i) {
            float d = 1e9f;
            for (const Obstacle& o : obstacles)
                d = std::min(d, o.Distance(corners[i]));
            least = std::min(least, d);
            most = std::max(most, d);
        }
    }
};

class NavBuildSettingsTest : public NavTest, public ::testing::WithParamInterface<const char*> {};

// Between every two authored ground points of a map, the mesh we build now finds a path exactly
// when the finer, slower mesh did, of about the same length, ending at the same place and
// keeping as close to obstacles as the agent may.
TEST_P(NavBuildSettingsTest, FindTheSamePathsAsTheFinerWatershedMesh) {
    const std::string file = std::string(SNIPER_TEST_FIXTURES) + "/" + GetParam();
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    const nlohmann::json map = nlohmann::json::parse(in);
    std::vector<Obstacle> obstacles;
    for (const auto& g : map.at("geometry")) {
        ASSERT_EQ(g.value("shape", "box"), "box") << g.dump();
        const Vector3 center = ToVector(g.at("position")), size = ToVector(g.at("size"));
        Block(g.at("name").get<std::string>(), center, size);
        if (center.y + 0.5f * size.y > MapAgent().agentClimb) obstacles.push_back({center, size});
    }
    std::set<std::tuple<float, float, float>> unique;
    GroundPoints(map.at("missions"), unique);
    std::vector<Vector3> points;
    for (const auto& [x, y, z] : unique)
        points.emplace_back(x, y, z);
    ASSERT_GE(points.size(), 10u);

    std::unique_ptr<NavMesh> before = engine::NavMeshBuilder::BuildFromColliders(
        level, engine::Physics::AllLayers, FinerWatershed());
    std::unique_ptr<NavMesh> now =
        engine::NavMeshBuilder::BuildFromColliders(level, engine::Physics::AllLayers, MapAgent());
    ASSERT_NE(before, nullptr);
    ASSERT_NE(now, nullptr);

    NavMeshPath a, b;
    Clearance clearanceBefore, clearanceNow;
    int complete = 0;
    double totalBefore = 0, totalNow = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            SCOPED_TRACE(::testing::PrintToString(points[i]) + " to " +
                         ::testing::PrintToString(points[j]));
            const bool foundBefore =
                before->CalculatePath(points[i], points[j], NavMesh::AllAreas, a);
            const bool foundNow = now->CalculatePath(points[i], points[j], NavMesh::AllAreas, b);
            ASSERT_EQ(foundNow, foundBefore);
            if (!foundBefore) continue;
            ASSERT_EQ(b.status, a.status);
            complete += a.status == NavMeshPathStatus::PathComplete ? 1 : 0;
            EXPECT_LT(Vector3::Distance(b.corners.back(), a.corners.back()), 0.3f);
            // Round a small obstacle the corridor may take the other side.
            EXPECT_NEAR(b.length(), a.length(), 0.5f + 0.15f * a.length());
            totalBefore += a.length();
            totalNow += b.length();
            clearanceBefore.Add(a.corners, obstacles);
            clearanceNow.Add(b.corners, obstacles);
        }
    }
    // Over all of them, paths are as short as they were.
    EXPECT_LT(totalNow, totalBefore * 1.02);
    // They turn round obstacles no closer than the agent's radius, and no farther out than they
    // did, or than the diagonal of a box corner passed at the radius and a voxel border. (The
    // old mesh turns at ledges too, far from any box, on the city map.)
    const float radius = MapAgent().agentRadius;
    EXPECT_GE(clearanceNow.least, radius - 0.05f);
    EXPECT_LE(clearanceNow.most,
              std::min(clearanceBefore.most, (radius + 0.1f) * std::sqrt(2.0f)) + 0.1f);
    // Most authored points are meant to be reachable from one another.
    EXPECT_GT(complete, static_cast<int>(points.size()));
}

INSTANTIATE_TEST_SUITE_P(Maps, NavBuildSettingsTest,
                         ::testing::Values("maps/fixture.json", "../../content/maps/city.json"),
                         [](const auto& info) { return info.index == 0 ? "Fixture" : "City"; });

}  // namespace
}  // namespace nav_test
