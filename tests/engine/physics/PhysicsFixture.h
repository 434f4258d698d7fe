/*
 * Gives the physics tests a fresh world per test and one-line helpers that create a named object,
 * place it and attach a sized collider. Crate builds on Box and adds a Rigidbody, so its result
 * moves under simulation while plain boxes and spheres serve as fixed scenery. Settings and layer
 * names are global to the process, so they are reset around each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

// A world on the simulated clock with shorthands for placing colliders; global physics
// settings are put back after every test.
class PhysicsTest : public ::testing::Test {
protected:
    // Resetting here as well as in the destructor keeps a test independent of code that ran
    // earlier without this fixture.
    PhysicsTest() {
        engine::Physics::ResetSettings_();
        engine::LayerMask::ResetLayerNames_();
    }
    // The body runs before the world member is destroyed, so the world is torn down with default
    // settings in place.
    ~PhysicsTest() override {
        engine::Physics::ResetSettings_();
        engine::LayerMask::ResetLayerNames_();
    }

    engine::BoxCollider* Box(const std::string& name, engine::Vector3 position,
                             engine::Vector3 size = engine::Vector3::one, int layer = 0,
                             engine::Transform* parent = nullptr) {
        engine::GameObject* go = world.Create(name, parent);
        go->layer = layer;
        // The position is in world space even when a parent is given, so nested objects can be
        // placed without working out local offsets.
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    engine::SphereCollider* Sphere(const std::string& name, engine::Vector3 position,
                                   float radius = 0.5f, int layer = 0) {
        engine::GameObject* go = world.Create(name);
        go->layer = layer;
        go->transform()->SetPosition(position);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }
    // A dynamic box body of the given size.
    engine::Rigidbody* Crate(const std::string& name, engine::Vector3 position,
                             engine::Vector3 size = engine::Vector3::one) {
        // The box has its final size before the Rigidbody is attached. The layer stays at 0; a
        // test that needs another must set it on the game object.
        engine::BoxCollider* box = Box(name, position, size);
        return box->gameObject()->AddComponent<engine::Rigidbody>();
    }
    void StepSeconds(double seconds) { world.StepSeconds(seconds); }

    testing_support::TestWorld world;
};

}  // namespace physics_test
