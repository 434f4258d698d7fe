// Our polygon step must make exactly the mesh Recast's own makes: any other mesh moves every
// agent's path, and with it the seeded runs. Compared byte for byte on the Detour tile data,
// on layouts that give long contours with many holes, tilted and rotated crates, stacked
// levels with ramps and steps, and every partition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/internal/NavTileBytes.h"
#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

using engine::NavMeshBuildSettings;
using engine::NavMeshPartition;
using engine::Vector3;
using engine::nav_internal::BuildTileBytes;
using engine::nav_internal::PolygonStep;

// A small fixed generator, so the layouts are the same on every platform.
struct Dice {
    uint32_t state;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

class NavPolygonStepTest : public NavTest {
protected:
    engine::BoxCollider* Crate(const std::string& name, Vector3 center, Vector3 size,
                               Vector3 euler = Vector3(0, 0, 0)) {
        engine::BoxCollider* box = Block(name, center, size);
        box->transform()->SetEulerAngles(euler);
        return box;
    }
    // A 40 m floor with rows of pillars: one region around them all, its holes joined into one
    // contour of some hundreds of corners, as on the shipped maps.
    void PillarHall() {
        Floor();
        for (int x = -4; x <= 4; ++x)
            for (int z = -4; z <= 4; ++z)
                Block("pillar", Vector3(x * 4.0f + 0.3f * z, 1, z * 4.0f), Vector3(1, 2, 1));
    }
    void ScatteredCrates(uint32_t seed) {
        Floor();
        Dice dice{seed};
        for (int i = 0; i < 40; ++i) {
            const Vector3 at(dice.Next(-18, 18), 0, dice.Next(-18, 18));
            const Vector3 size(dice.Next(0.6f, 4), dice.Next(0.2f, 2.5f), dice.Next(0.6f, 4));
            Crate("crate", Vector3(at.x, size.y * 0.5f, at.z), size,
                  Vector3(dice.Next(-8, 8), dice.Next(0, 90), dice.Next(-8, 8)));
        }
    }
    // Platforms at several heights joined by ramps and a flight of steps: contours at different
    // heights whose corners lie above one another.
    void Levels() {
        Floor();
        Block("deck", Vector3(8, 1.5f, 8), Vector3(12, 1, 12));
        Block("roof", Vector3(8, 5, 8), Vector3(6, 0.4f, 6));
        Crate("ramp", Vector3(-1.5f, 1, 8), Vector3(8, 0.3f, 4), Vector3(0, 0, 14));
        for (int i = 0; i < 8; ++i)
            Block("step", Vector3(-10, 0.15f + 0.3f * i, -10 + 0.5f * i), Vector3(4, 0.3f, 0.5f));
        Block("upper", Vector3(-10, 2.3f, -4), Vector3(6, 0.3f, 4));
        for (int i = 0; i < 6; ++i)
            Block("post", Vector3(4 + 1.7f * i, 2.5f, 4 + 0.9f * i), Vector3(0.5f, 1, 0.5f));
    }

    void ExpectSameMesh(const NavMeshBuildSettings& settings, const std::string& what) {
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        engine::NavMeshBuilder::CollectColliderGeometry(level, engine::Physics::AllLayers, vertices,
                                                        triangles);
        const std::vector<unsigned char> recasts =
            BuildTileBytes(vertices, triangles, settings, PolygonStep::Recasts);
        const std::vector<unsigned char> ours =
            BuildTileBytes(vertices, triangles, settings, PolygonStep::Ours);
        ASSERT_FALSE(recasts.empty()) << what;
        ASSERT_EQ(ours.size(), recasts.size()) << what;
        size_t firstDifference = 0;
        while (firstDifference < ours.size() && ours[firstDifference] == recasts[firstDifference])
            ++firstDifference;
        EXPECT_EQ(firstDifference, ours.size())
            << what << ": tiles differ from byte " << firstDifference << " of " << ours.size();
    }
};

struct Variant {
    const char* name;
    NavMeshPartition partition;
    float voxelSize;
    float agentRadius;
};
const Variant kVariants[] = {
    {"layers", NavMeshPartition::Layers, 0.0f, 0.4f},
    {"watershed", NavMeshPartition::Watershed, 0.0f, 0.4f},
    {"monotone", NavMeshPartition::Monotone, 0.0f, 0.4f},
    {"layers, finer voxels", NavMeshPartition::Layers, 0.4f / 3.0f, 0.4f},
    {"layers, wide agent", NavMeshPartition::Layers, 0.0f, 0.75f},
};

NavMeshBuildSettings Settings(const Variant& v) {
    NavMeshBuildSettings s;
    s.agentRadius = v.agentRadius;
    s.agentHeight = 1.8f;
    s.voxelSize = v.voxelSize;
    s.partition = v.partition;
    return s;
}

TEST_F(NavPolygonStepTest, PillarHallGivesRecastsMesh) {
    PillarHall();
    for (const Variant& v : kVariants)
        ExpectSameMesh(Settings(v), v.name);
}

TEST_F(NavPolygonStepTest, ScatteredTiltedCratesGiveRecastsMesh) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        level = world.Create("Level " + std::to_string(seed))->transform();
        ScatteredCrates(seed);
        ExpectSameMesh(Settings(kVariants[0]), "layers, seed " + std::to_string(seed));
        ExpectSameMesh(Settings(kVariants[2]), "monotone, seed " + std::to_string(seed));
    }
}

TEST_F(NavPolygonStepTest, StackedLevelsGiveRecastsMesh) {
    Levels();
    for (const Variant& v : kVariants)
        ExpectSameMesh(Settings(v), v.name);
}

}  // namespace
}  // namespace nav_test
