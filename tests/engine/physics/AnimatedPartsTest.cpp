// Kinematic parts (an agent's animated bones) stay out of Bullet's world while nothing simulated
// is near them; queries, pushes and the velocity a part dies with must be what they were when
// Bullet held them all the time. A trigger anywhere keeps every kinematic part in Bullet's world,
// which gives the run to compare with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

struct Walker {
    std::vector<Rigidbody*> parts;
};

// Pelvis, spine and head as nested kinematic parts jointed to the one below.
Walker MakeWalker(testing_support::TestWorld& world, Vector3 base) {
    Walker w;
    Transform* parent = world.Create("walker")->transform();
    const float heights[3] = {0.9f, 1.45f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = world.Create("bone", parent);
        go->transform()->SetPosition(base + Vector3(0, heights[i], 0));
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(0.15f);
        c->SetHeight(0.55f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetMass(i == 2 ? 4.0f : 10.0f);
        if (!w.parts.empty()) {
            auto* joint = go->AddComponent<engine::CharacterJoint>();
            joint->anchor = Vector3(0, -0.27f, 0);
            joint->SetConnectedBody(w.parts.back());
        }
        w.parts.push_back(rb);
        parent = go->transform();
    }
    return w;
}

void Record(std::vector<float>& out, Vector3 v) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(v.z);
}

// Two walkers pace and sway on a floor; a crate stands in the first one's path and a gun falls
// onto the second one's head while they walk; rays and spheres look at them every frame; then
// both die and fall. Everything the run shows is recorded. Bullet's answers depend on the order
// its bodies joined its world, to the last bit; the walkers are made last, where a part that
// joins it when something comes near lands too, so that the two runs can agree to the bit.
std::vector<float> WalkAndFall(bool triggerAbout) {
    std::vector<float> seen;
    testing_support::TestWorld world;
    engine::Physics::ResetSettings_();
    auto* floor = world.Create("floor")->AddComponent<engine::BoxCollider>();
    floor->SetSize(Vector3(40, 1, 40));
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    if (triggerAbout) {
        auto* zone = world.Create("zone")->AddComponent<engine::BoxCollider>();
        zone->transform()->SetPosition(Vector3(0, 0, 200));
        zone->SetIsTrigger(true);
    }
    auto* crate = world.Create("crate")->AddComponent<engine::BoxCollider>();
    crate->transform()->SetPosition(Vector3(-1.5f, 0.4f, 0));
    crate->SetSize(Vector3(0.8f, 0.8f, 0.8f));
    crate->gameObject()->AddComponent<Rigidbody>();
    auto* gun = world.Create("gun")->AddComponent<engine::BoxCollider>();
    gun->transform()->SetPosition(Vector3(3.0f, 4.0f, 0.1f));
    gun->SetSize(Vector3(0.1f, 0.1f, 0.6f));
    gun->gameObject()->AddComponent<Rigidbody>()->SetMass(2.0f);

    Walker a = MakeWalker(world, Vector3(-3, 0, 0));
    Walker b = MakeWalker(world, Vector3(3, 0, 0));
    engine::Collider* found[16];
    for (int frame = 0; frame < 150; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        // Walker a walks into the crate; b stands and sways under the falling gun.
        a.parts[0]->transform()->parent()->SetPosition(Vector3(t * 1.2f, 0, 0));
        b.parts[1]->transform()->SetLocalRotation(
            engine::Quaternion::Euler(0, 0, 10.0f * std::sin(t * 3.0f)));
        a.parts[2]->transform()->SetLocalRotation(engine::Quaternion::Euler(20.0f * t, 0, 0));
        world.Step();
        RaycastHit hit;
        if (Physics::Raycast(Vector3(-10, 1.45f, 0.05f), Vector3::right, hit, 30.0f)) {
            seen.push_back(hit.distance);
            Record(seen, hit.normal);
        }
        seen.push_back(static_cast<float>(
            Physics::RaycastAll(Vector3(0, 1.0f, -5), Vector3(0.4f, 0, 1), 20.0f).size()));
        const int n =
            Physics::OverlapSphereNonAlloc(b.parts[2]->transform()->position(), 0.6f, found, 16);
        seen.push_back(static_cast<float>(n));
        Record(seen, crate->transform()->position());
        Record(seen, gun->transform()->position());
    }
    for (Walker* w : {&a, &b}) {
        for (Rigidbody* part : w->parts) {
            part->SetIsKinematic(false);
            Record(seen, part->velocity());
            Record(seen, part->angularVelocity());
        }
    }
    world.StepSeconds(2.0);
    for (Walker* w : {&a, &b})
        for (Rigidbody* part : w->parts)
            Record(seen, part->transform()->position());
    Record(seen, crate->transform()->position());
    Record(seen, gun->transform()->position());
    return seen;
}

bool SameBits(const std::vector<float>& x, const std::vector<float>& y) {
    return x.size() == y.size() &&
           (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0);
}

TEST(AnimatedPartsTest, PlayIsTheSameAsWithEveryPartInBulletsWorld) {
    const std::vector<float> kept = WalkAndFall(true);
    const std::vector<float> parked = WalkAndFall(false);
    ASSERT_EQ(kept.size(), parked.size());
    EXPECT_TRUE(SameBits(kept, parked));
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], parked[i]) << "the first difference, at " << i;
}

TEST_F(PhysicsTest, QueriesFindAnimatedPartsWhereTheyAreNow) {
    Walker w = MakeWalker(world, Vector3(0, 0, 10));
    auto* wall = Box("wall", Vector3(0, 1.45f, 14));
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1.45f, 0), Vector3::forward, hit));
    EXPECT_EQ(hit.rigidbody.get(), w.parts[1]);
    EXPECT_NEAR(hit.distance, 9.85f, 1e-4f);
    // Walked a long way between steps, well out of its leaf: found at once where it is.
    for (int i = 1; i <= 40; ++i) {
        w.parts[0]->transform()->parent()->SetPosition(Vector3(0.1f * i, 0, 0));
        world.Step();
    }
    w.parts[0]->transform()->parent()->SetPosition(Vector3(0, 0, 2));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1.45f, 0), Vector3::forward, hit));
    EXPECT_NEAR(hit.distance, 11.85f, 1e-4f);
    // Nearest first with the wall behind it, and the spheres find it as well.
    const std::vector<RaycastHit> all = Physics::RaycastAll(Vector3(0, 1.45f, 0), Vector3::forward);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rigidbody.get(), w.parts[1]);
    EXPECT_EQ(all[1].collider.get(), wall);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 2.0f, 12), 0.2f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 2.0f, 10), 0.2f));
    // Dead, the parts are Bullet's again, and the queries still find them once each.
    for (Rigidbody* part : w.parts)
        part->SetIsKinematic(false);
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 1.45f, 0), Vector3::forward).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 1.45f, 12), 0.5f).size(), 3u);
}

}  // namespace
}  // namespace physics_test
