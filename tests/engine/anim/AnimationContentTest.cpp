/*
 * Loads animation content from JSON and checks what is registered, how it plays and what errors
 * are reported. A good file puts its controller and clips into registries that are looked up by
 * name, and an animator in a test world then runs the controller. A bad file must leave no entries
 * behind and list its faults in ContentErrors. The registries outlive a single test, so the
 * fixture clears both.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::HumanBodyBones;
using engine::content::ContentErrors;
using testing_support::TestWorld;

namespace {

const std::string kFixtures = std::string(SNIPER_TEST_FIXTURES) + "/anim/";

class AnimationContentTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Without this, a controller or clip loaded by one test could still be found by the next,
        // and a lookup by name would depend on the order of the tests.
        AnimatorController::ClearRegistry_();
        AnimationClip::ClearRegistry_();
    }
};

TEST_F(AnimationContentTest, FixtureControllerLoadsAndPlays) {
    ContentErrors errors;
    ASSERT_TRUE(engine::LoadAnimationContent(kFixtures + "soldier.json", errors, "soldier.json"))
        << errors.ToString();
    auto c = AnimatorController::Find("FixtureSoldier");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(AnimationClip::Find("FixturePulse"), nullptr);
    EXPECT_EQ(AnimationClip::Find("FixturePulse")->curves.size(), 1u);

    TestWorld world;
    auto* go = world.Create("Soldier");
    auto* hips = world.Create("Hips", go->transform());
    world.Create("Spine", hips->transform());
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(c);
    std::vector<int> steps;
    a->AddEventListener("FootStep", nullptr, [&steps](const AnimationEvent&) {
        steps.push_back(engine::Time::frameCount);
    });

    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(a->GetInteger("cover_height"), 1);
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Spine)->gameObject()->name, "Spine");

    world.StepFrames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Aim.Hold"));
    a->SetFloat("speed", 1.0f);
    world.Step();  // frame 4: Idle → Run at once
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    world.StepFrames(60);
    // Run is entered on frame 4 with its time at 0, so the events come 15 and 45 frames later: 4 +
    // 15 = 19 and 4 + 45 = 49.
    EXPECT_EQ(steps, (std::vector<int>{19, 49}));

    a->SetTrigger("roll");
    world.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Roll"));
    world.StepFrames(30);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationContentTest, ErrorsNameFileAndPathAndNothingIsRegistered) {
    ContentErrors errors;
    EXPECT_FALSE(engine::LoadAnimationContent(kFixtures + "broken.json", errors, "broken.json"));
    // Neither name may be found, so a failed load must not register what it had read before a
    // fault.
    EXPECT_EQ(AnimatorController::Find("Broken"), nullptr);
    EXPECT_EQ(AnimationClip::Find("Bad"), nullptr);

    const std::string all = errors.ToString();
    const char* expected[] = {
        "broken.json: $.controllers[0].parameters[1].name: duplicate parameter \"speed\"",
        "broken.json: $.controllers[0].parameters[1].type: unknown value \"number\"",
        "broken.json: $.controllers[0].bones.Tail: unknown bone",
        "broken.json: $.controllers[0].layers[0].states[0].length: length must be > 0",
        "broken.json: $.controllers[0].layers[0].states[1].name: duplicate state \"Idle\"",
        "broken.json: $.controllers[0].layers[0].defaultState: unknown state \"Sleep\"",
        "broken.json: $.controllers[0].layers[0].transitions[0].to: unknown state \"Run\"",
        "broken.json: $.controllers[0].layers[0].transitions[0]: a transition needs a condition",
        "broken.json: $.controllers[0].layers[0].transitions[1].conditions[0].parameter: unknown "
        "parameter \"aim\"",
        "broken.json: $.controllers[0].layers[0].transitions[2].conditions[0].mode: mode does not "
        "suit parameter \"speed\"",
        "broken.json: $.clips[0].length: length must be > 0",
        "broken.json: $.clips[0].wrapMode: unknown value \"bounce\"",
    };
    // Each message is searched for by itself, so order does not matter and further errors do not
    // fail the test. One load has to yield the whole list, which means reading goes on past the
    // first fault.
    for (const char* e : expected)
        EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
}

TEST_F(AnimationContentTest, MissingFileAndBadJsonAreReported) {
    ContentErrors errors;
    EXPECT_FALSE(engine::LoadAnimationContent(kFixtures + "nope.json", errors, "nope.json"));
    ASSERT_EQ(errors.size(), 1u);
    // The error carries the label given as the last argument, not the full path that was opened.
    EXPECT_EQ(errors.all()[0].file, "nope.json");

    ContentErrors typeErrors;
    const auto doc = nlohmann::json::parse(R"({"controllers": {"name": "NotAList"}})");
    // The reader takes a parsed document, so no file is needed. An object where a list is expected
    // gives one error at the key itself, with no index and no follow-up errors for the entries.
    engine::ReadAnimationContent(doc, "inline.json", typeErrors);
    ASSERT_EQ(typeErrors.size(), 1u);
    EXPECT_EQ(typeErrors.all()[0].path, "$.controllers");
}

}  // namespace
