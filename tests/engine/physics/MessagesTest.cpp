/*
 * Steps a simulated world until bodies meet triggers or solid boxes, then compares the messages
 * received on both sides. A recorder component on each watched object turns callbacks into strings
 * in arrival order. Because whole lists are compared, a missing, repeated or misordered message
 * fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Rigidbody;
using engine::Vector3;

struct Recorder : engine::MonoBehaviour {
    std::vector<std::string> log;
    Vector3 lastNormal;
    void OnTriggerEnter(engine::Collider* other) override {
        log.push_back("enter " + other->name());
    }
    void OnTriggerExit(engine::Collider* other) override { log.push_back("exit " + other->name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        log.push_back("hit " + c.collider->name());
        // The normal is read only when there is a contact, as a collision with none has no index
        // 0. A later hit overwrites the value.
        if (c.contactCount > 0) lastNormal = c.GetContact(0).normal;
    }
};

using Log = std::vector<std::string>;

TEST_F(PhysicsTest, BodyPassingThroughATriggerEntersAndLeavesIt) {
    engine::BoxCollider* zone = Box("zone", Vector3::zero, Vector3(4, 1, 4));
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    // The ball's underside starts at y = 2.75 and the zone's top is at 0.5, so they begin apart
    // and the enter message has to come from the fall.
    Rigidbody* ball = Crate("ball", Vector3(0, 3, 0), Vector3(0.5f, 0.5f, 0.5f));
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    StepSeconds(1.5);  // falls through it: triggers stop nothing
    EXPECT_LT(ball->transform()->position().y, -3.0f);
    EXPECT_EQ(zoneLog->log, (Log{"enter ball", "exit ball"}));
    EXPECT_EQ(ballLog->log, (Log{"enter zone", "exit zone"}));
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformTriggers) {
    engine::BoxCollider* zone = Box("zone", Vector3(0, 0, 5), Vector3(2, 2, 2));
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    Rigidbody* mover = Crate("mover", Vector3::zero);
    mover->SetIsKinematic(true);
    // The zone covers z from 4 to 6 and the mover reaches 0.5 to either side. It is clear at z =
    // 3, overlaps at 4, 5 and 6, and is clear again at 7, so a world step after each move should
    // give one enter and one exit.
    for (int i = 0; i <= 10; ++i) {
        mover->transform()->SetPosition(Vector3(0, 0, i * 1.0f));
        world.StepWith(engine::Time::fixedDeltaTime);
    }
    EXPECT_EQ(zoneLog->log, (Log{"enter mover", "exit mover"}));
}

TEST_F(PhysicsTest, LandingBodyReportsOneCollision) {
    Box("ground", Vector3(0, 0, 0), Vector3(20, 1, 20));
    auto* groundLog = engine::GameObject::Find("ground")->AddComponent<Recorder>();
    Rigidbody* crate = Crate("crate", Vector3(0, 2, 0));
    auto* crateLog = crate->gameObject()->AddComponent<Recorder>();
    StepSeconds(3.0);  // lands, settles and rests: still one message each
    EXPECT_EQ(crateLog->log, (Log{"hit ground"}));
    EXPECT_EQ(groundLog->log, (Log{"hit crate"}));
    // The two sides see opposite normals, each pointing towards the object that receives the
    // message.
    EXPECT_GT(crateLog->lastNormal.y, 0.9f);  // from the ground towards the crate
    EXPECT_LT(groundLog->lastNormal.y, -0.9f);
}

}  // namespace
}  // namespace physics_test
