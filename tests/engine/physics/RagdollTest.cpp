#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ragdoll.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::CharacterJoint;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector3;

// Pelvis, spine and head stacked as nested bones, each a kinematic part with a joint to the
// bone below, as an agent's body carries them while animated.
struct Body {
    Transform* root;
    // Ordered from the pelvis up: 0 pelvis, 1 spine, 2 head. The joint code and the tests rely on
    // these positions.
    std::vector<Rigidbody*> parts;
    // One shorter than parts: joints[i] sits on parts[i + 1] and connects it to parts[i].
    // anchorInParent uses the same index.
    std::vector<CharacterJoint*> joints;
    std::vector<Vector3> anchorInParent;  // each joint's anchor in the connected bone's frame
};

template <class TCollider>
TCollider* AddBone(testing_support::TestWorld& world, Body& body, const char* name, Vector3 at,
                   Transform* parent) {
    engine::GameObject* go = world.Create(name, parent);
    go->transform()->SetPosition(at);
    auto* collider = go->AddComponent<TCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    // The part starts kinematic, so it holds its pose until a test releases it.
    rb->SetIsKinematic(true);
    body.parts.push_back(rb);
    return collider;
}

Body MakeBody(testing_support::TestWorld& world, Vector3 base) {
    Body body;
    body.root = world.Create("ragdoll")->transform();
    auto* pelvis = AddBone<engine::BoxCollider>(world, body, "pelvis", base, body.root);
    pelvis->SetSize(Vector3(0.4f, 0.3f, 0.3f));
    auto* spine = AddBone<engine::CapsuleCollider>(
        world, body, "spine", base + Vector3(0, 0.55f, 0), pelvis->transform());
    spine->SetRadius(0.15f);
    spine->SetHeight(0.7f);
    auto* head = AddBone<engine::SphereCollider>(world, body, "head", base + Vector3(0, 1.1f, 0),
                                                 spine->transform());
    head->SetRadius(0.15f);
    // Starts at 1 because the pelvis has no bone below it to be joined to.
    for (size_t i = 1; i < body.parts.size(); ++i) {
        auto* joint = body.parts[i]->gameObject()->AddComponent<CharacterJoint>();
        joint->anchor = Vector3(0, -0.3f, 0);
        joint->axis = Vector3(0, 1, 0);
        joint->swingAxis = Vector3(1, 0, 0);
        joint->SetConnectedBody(body.parts[i - 1]);
        body.joints.push_back(joint);
        // Must be taken in the starting pose, while both ends of the joint coincide. The spine is
        // 0.55 above the pelvis and its anchor 0.3 below its own centre, so the stored point is
        // 0.25 up in the pelvis's frame.
        const Vector3 world = body.parts[i]->transform()->TransformPoint(joint->anchor);
        body.anchorInParent.push_back(body.parts[i - 1]->transform()->InverseTransformPoint(world));
    }
    return body;
}

// How far each joint's two ends have drifted apart.
float WorstJointGap(const Body& body) {
    // Stays 0 for a body without joints. Taking the largest gap means one broken joint cannot be
    // hidden by sound ones.
    float worst = 0.0f;
    for (size_t i = 0; i < body.joints.size(); ++i) {
        // Both ends are converted to world space with the current transforms, so moving or turning
        // the body as a whole adds no gap; only separation at the joint does.
        const Vector3 a = body.parts[i + 1]->transform()->TransformPoint(body.joints[i]->anchor);
        const Vector3 b = body.parts[i]->transform()->TransformPoint(body.anchorInParent[i]);
        worst = std::max(worst, Vector3::Distance(a, b));
    }
    return worst;
}

TEST_F(PhysicsTest, RagdollPartsFallTogetherOnceSimulated) {
    using Switch = std::function<void(Body&)>;
    const Switch eachPart = [](Body& b) {
        for (Rigidbody* rb : b.parts)
            rb->SetIsKinematic(false);
    };
    const Switch wholeBody = [](Body& b) {
        // The returned count has to match the three parts below the root.
        EXPECT_EQ(engine::Ragdoll::SetKinematic(b.root, false), 3);
    };
    Box("ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    int index = 0;
    for (const Switch& release : {eachPart, wholeBody}) {
        // The second body stands 10 units along x from the first, which is still lying on the
        // ground, so the two do not touch.
        Body body = MakeBody(world, Vector3(index * 10.0f, 2.0f, 0));
        ++index;
        // Animated: nothing moves on its own.
        StepSeconds(0.5);
        EXPECT_NEAR(body.parts[0]->transform()->position().y, 2.0f, 1e-5f);
        EXPECT_NEAR(body.parts[2]->transform()->position().y, 3.1f, 1e-4f);

        release(body);
        StepSeconds(0.3);
        // The shared limit of 3.05 is set by the head, which starts at 3.1. It says little about
        // the lower parts, so the pelvis gets its own tighter check.
        for (Rigidbody* rb : body.parts)
            EXPECT_LT(rb->transform()->position().y, 1.95f + 1.1f);
        EXPECT_LT(body.parts[0]->transform()->position().y, 1.7f);
        EXPECT_LT(WorstJointGap(body), 0.05f);

        StepSeconds(3.0);
        // Down on the ground, still in one piece.
        for (Rigidbody* rb : body.parts) {
            // A stack still upright on the ground would hold the head above 1.1, so 0.8 shows that
            // the body has collapsed. The lower bound shows that no part's centre has sunk below
            // the ground's top at y = 0.
            EXPECT_LT(rb->transform()->position().y, 0.8f) << rb->name();
            EXPECT_GT(rb->transform()->position().y, 0.0f) << rb->name();
        }
        EXPECT_LT(WorstJointGap(body), 0.05f);
    }
}

// Nobody watching: a released body's parts are held once slow instead of settling, a part
// thrown by the shot flies first, a free body falls as ever, and an animated part follows its
// bone again.
TEST_F(PhysicsTest, UnseenRagdollPartsAreHeldOnceSlow) {
    Box("ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    Body still = MakeBody(world, Vector3(0, 2.0f, 0));
    Body thrown = MakeBody(world, Vector3(10, 2.0f, 0));
    auto* crate = Box("crate", Vector3(-10, 3, 0), Vector3(0.5f, 0.5f, 0.5f));
    crate->gameObject()->AddComponent<Rigidbody>();
    StepSeconds(0.1);
    {
        const engine::RagdollsUnseen unseen;
        EXPECT_FALSE(engine::Physics::ragdollsSeen);
        engine::Ragdoll::SetKinematic(still.root, false);
        engine::Ragdoll::SetKinematic(thrown.root, false);
        for (Rigidbody* rb : thrown.parts)
            rb->SetVelocity(Vector3(6, 0, 0));
        StepSeconds(0.5);
        EXPECT_NEAR(still.parts[0]->transform()->position().y, 2.0f, 1e-3f);
        EXPECT_NEAR(still.parts[2]->transform()->position().y, 3.1f, 1e-3f);
        EXPECT_GT(thrown.parts[0]->transform()->position().x, 11.0f);

        // Once down and slow, the thrown body is held too: nothing of it moves any more.
        StepSeconds(3.0);
        std::vector<Vector3> thrownAt;
        for (Rigidbody* rb : thrown.parts)
            thrownAt.push_back(rb->transform()->position());
        StepSeconds(0.5);
        for (size_t i = 0; i < thrown.parts.size(); ++i)
            EXPECT_EQ(Vector3::Distance(thrown.parts[i]->transform()->position(), thrownAt[i]),
                      0.0f)
                << thrown.parts[i]->name();
        EXPECT_LT(thrown.parts[0]->transform()->position().y, 1.0f);
        EXPECT_NEAR(still.parts[0]->transform()->position().y, 2.0f, 1e-3f);
        EXPECT_LT(crate->transform()->position().y, 0.5f);

        // Animated again, the part is where its bone puts it and takes part in the world.
        still.parts[0]->SetIsKinematic(true);
        still.parts[0]->transform()->SetPosition(Vector3(0, 4.0f, 0));
        StepSeconds(0.1);
        EXPECT_NEAR(still.parts[0]->transform()->position().y, 4.0f, 1e-4f);
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(Vector3(-5, 4, 0), Vector3(1, 0, 0), hit, 10.0f));
        EXPECT_NEAR(hit.point.x, -0.2f, 1e-3f);
    }
    EXPECT_TRUE(engine::Physics::ragdollsSeen);
}

TEST_F(PhysicsTest, JointHoldsAPartToTheWorldWithoutAConnectedBody) {
    auto* bob = Sphere("bob", Vector3(1, 5, 0), 0.2f);
    bob->gameObject()->AddComponent<Rigidbody>();
    // No connected body is set, so the anchor's starting place in the world becomes the fixed end.
    auto* joint = bob->gameObject()->AddComponent<CharacterJoint>();
    joint->anchor = Vector3(-1, 0, 0);  // the pivot at (0, 5, 0)
    // Swinging from level to hanging turns the body by 90 degrees, so the limits are wide enough
    // not to stop it early.
    joint->swing1Limit = joint->swing2Limit = 170.0f;
    StepSeconds(2.0);
    const Vector3 at = bob->transform()->position();
    // The arm is 1 long, and the distance from the pivot must keep that length wherever the swing
    // has got to.
    EXPECT_NEAR(Vector3::Distance(at, Vector3(0, 5, 0)), 1.0f, 0.05f);
    EXPECT_LT(at.y, 4.8f);  // it swung down on its pivot instead of falling away
}

}  // namespace
}  // namespace physics_test
