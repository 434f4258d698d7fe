/*
 * Gives the navigation tests an empty level to fill with boxes, bake and walk on. Blocks go under
 * the level root, the only root that Bake hands to the mesh build, while agents are created
 * outside it. Geometry has to be in place before Bake, and an agent needs a baked mesh before it
 * can take a destination.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace nav_test {

// A level root to put blocks under, baked into the world's navigation mesh on demand.
class NavTest : public ::testing::Test {
protected:
    NavTest() {
        // The builder's cache outlives a single test, so without this a mesh baked earlier could
        // be reused here.
        engine::NavMeshBuilder::ClearCache_();
        level = world.Create("Level")->transform();
    }

    // The position is the block's middle: one at y = 1 that is 2 high spans 0 to 2 and stands on
    // the floor.
    engine::BoxCollider* Block(const std::string& name, engine::Vector3 center,
                               engine::Vector3 size) {
        engine::GameObject* go = world.Create(name, level);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // A 40 m square floor whose top is y = 0.
    void Floor() { Block("floor", engine::Vector3(0, -0.5f, 0), engine::Vector3(40, 1, 40)); }
    // A failed build is a non-fatal failure: the test goes on and still gets the system.
    engine::NavMeshSystem* Bake(const engine::NavMeshBuildSettings& settings = {}) {
        engine::NavMeshSystem* system = engine::NavMeshSystem::Get();
        EXPECT_TRUE(system->BuildFromColliders(level, engine::Physics::AllLayers, settings));
        return system;
    }
    // The position is set before the component is added, so the agent is placed from there and not
    // from the origin.
    engine::NavMeshAgent* Agent(const std::string& name, engine::Vector3 position) {
        engine::GameObject* go = world.Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<engine::NavMeshAgent>();
    }

    testing_support::TestWorld world;
    engine::Transform* level = nullptr;
};

}  // namespace nav_test
