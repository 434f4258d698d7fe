/*
 * Covers the animator's IK pass and its bone lookup. A recording behaviour writes the name of each
 * hook into a trace vector owned by the test, so the order of the hooks can be compared as a list.
 * During the IK callback it sets goals on the animator, which the test reads back after the frame.
 * The bone test follows a controller's map onto a hierarchy, then destroys part of it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Records the order of its hooks and pulls the right hand onto a target while aiming.
struct HandIK : engine::MonoBehaviour {
    // Set this before the first frame is stepped: the hooks write through it with no null check.
    std::vector<std::string>* trace = nullptr;
    bool aiming = true;
    void Update() override { trace->push_back("Update"); }
    void LateUpdate() override { trace->push_back("LateUpdate"); }
    void OnAnimatorIK(int layer) override {
        trace->push_back("IK" + std::to_string(layer));
        // The call is recorded before this return, so the trace still shows the pass when no goal
        // is set.
        if (!aiming) return;
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
        a->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.75f);
        a->SetIKRotationWeight(AvatarIKGoal::RightHand, 2.0f);
        a->SetIKHintPosition(AvatarIKHint::LeftElbow, {-1, 0, 0});
        a->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, 1.0f);
        a->SetLookAtPosition({0, 1.7f, 10});
        a->SetLookAtWeight(0.5f);
    }
};

TEST(AnimatorIK, CalledAfterUpdateAndBeforeLateUpdateWithGoalsReadable) {
    TestWorld world;
    std::vector<std::string> trace;
    auto* go = world.Create("Player");
    auto* a = go->AddComponent<Animator>();
    auto* ik = go->AddComponent<HandIK>();
    ik->trace = &trace;
    world.StepFrames(2);
    // No controller is assigned, yet layer 0 still gets its IK call.
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "IK0", "LateUpdate", "Update", "IK0",
                                               "LateUpdate"}));
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_EQ(a->GetIKRotation(AvatarIKGoal::RightHand), Quaternion::Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.75f);
    EXPECT_FLOAT_EQ(a->GetIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);  // clamped
    EXPECT_EQ(a->GetIKHintPosition(AvatarIKHint::LeftElbow), Vector3(-1, 0, 0));
    EXPECT_FLOAT_EQ(a->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 1.0f);
    EXPECT_FLOAT_EQ(a->GetLookAtWeight(), 0.5f);
    // The left hand was never given a goal, so its weight must stay 0.
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);

    // Goals hold for one frame: a pass that sets nothing leaves no weight behind.
    ik->aiming = false;
    world.Step();
    EXPECT_FLOAT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_FLOAT_EQ(a->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 0.0f);
    EXPECT_FLOAT_EQ(a->GetLookAtWeight(), 0.0f);
}

TEST(AnimatorIK, OneCallPerLayerWithAnIKPassOnlyToEnabledBehavioursOfTheObject) {
    auto c = std::make_shared<AnimatorController>();
    // The last argument turns the IK pass on for the layer. Legs has it off, so the trace must
    // jump from IK0 to IK2: the number passed is the layer's index, not a count of passes.
    c->AddLayer("Base Layer", 1.0f, true);
    c->AddLayer("Legs", 1.0f, false);
    c->AddLayer("Arms", 0.0f, true);  // weight does not matter for the call
    TestWorld world;
    std::vector<std::string> trace, disabledTrace, otherTrace;
    auto* go = world.Create("Player");
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(c);
    auto* ik = go->AddComponent<HandIK>();
    ik->trace = &trace;
    auto* off = go->AddComponent<HandIK>();
    off->trace = &disabledTrace;
    // Disabled before the first step, so not even Update may reach its trace.
    off->SetEnabled(false);
    // Sits on another object, so it gets its own Update and LateUpdate but no IK call from the
    // player's animator.
    auto* elsewhere = world.Add<HandIK>("Other");
    elsewhere->trace = &otherTrace;
    world.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "IK0", "IK2", "LateUpdate"}));
    EXPECT_TRUE(disabledTrace.empty());
    EXPECT_EQ(otherTrace, (std::vector<std::string>{"Update", "LateUpdate"}));
}

TEST(AnimatorIK, ADisabledAnimatorRunsNoPass) {
    TestWorld world;
    std::vector<std::string> trace;
    auto* go = world.Create("Player");
    auto* a = go->AddComponent<Animator>();
    go->AddComponent<HandIK>()->trace = &trace;
    // The behaviour itself stays enabled, so the missing IK entry comes from the animator being
    // off.
    a->SetEnabled(false);
    world.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "LateUpdate"}));
}

TEST(AnimatorBones, FoundThroughTheControllersMapOrSetInCode) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base Layer");
    // A path with slashes is followed from the animator's object, whose own name is left out:
    // Hips/Spine starts below Character.
    c->SetBone(HumanBodyBones::Spine, "Hips/Spine");
    c->SetBone(HumanBodyBones::RightHand, "hand.R");  // bare name: anywhere in the rig
    c->SetBone(HumanBodyBones::Head, "Hips/Spine/Head");

    TestWorld world;
    auto* root = world.Create("Character");
    auto* hips = world.Create("Hips", root->transform());
    auto* spine = world.Create("Spine", hips->transform());
    auto* arm = world.Create("arm.R", spine->transform());
    auto* hand = world.Create("hand.R", arm->transform());
    auto* a = root->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(c);

    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Spine), spine->transform());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightHand), hand->transform());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), nullptr);  // mapped, not in the rig
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);

    // A bone set in code needs no entry in the controller's map.
    a->SetBoneTransform(HumanBodyBones::LeftHand, arm->transform());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), arm->transform());
    // A bone that goes away reads as null rather than dangling.
    engine::Object::Destroy(arm);
    world.Step();
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
    // The hand hung below the arm and went with it, so a bone found through the map turns null
    // just as one set in code does.
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
}

}  // namespace
