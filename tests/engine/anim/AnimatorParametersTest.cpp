/*
 * Checks the values an animator holds between frames, its parameters and layer weights, and what
 * survives a controller change or a spell of being disabled. Without a declared list, parameters
 * come into being when they are set; a controller that declares some makes its list the only one
 * allowed. Wrong names, kinds and layer indices are logged as warnings, so a LogCapture is opened
 * before the calls whose warnings are counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::LogLevel;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Counts captured warnings whose text holds the fragment, one per line, which lets a test prove
// that a repeated mistake is logged once.
int CountWarnings(const LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Warning && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

TEST(AnimatorParameters, WithoutADeclaredListNamesAreCreatedByTheirFirstSet) {
    TestWorld world;
    auto* a = world.Add<Animator>();
    LogCapture log;
    EXPECT_FALSE(a->GetBool("aim"));  // unknown reads as its zero value, quietly
    a->SetBool("aim", true);
    a->SetFloat("speed", 5.0f);
    a->SetInteger("cover_height", 2);
    a->SetTrigger("reload");
    EXPECT_TRUE(a->GetBool("aim"));
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 5.0f);
    EXPECT_EQ(a->GetInteger("cover_height"), 2);
    EXPECT_TRUE(a->GetTrigger("reload"));
    EXPECT_TRUE(a->GetBool("reload"));  // triggers read as bools, as in the engine
    // Ids computed ahead reach the same parameters.
    constexpr int kSpeed = Animator::StringToHash("speed");
    a->SetFloat(kSpeed, 1.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.0f);
    // The four are aim, speed, cover_height and reload: setting speed by id reused its entry and
    // added no fifth.
    EXPECT_EQ(a->parameterCount(), 4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(AnimatorParameters, DeclaredListRejectsOtherNamesAndKindsOncePerName) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("speed", AnimatorControllerParameterType::Float).defaultFloat = 0.5f;
    c->AddParameter("aim", AnimatorControllerParameterType::Bool).defaultBool = true;
    c->AddLayer("Base Layer");
    TestWorld world;
    auto* a = world.Add<Animator>("Soldier");
    a->SetRuntimeAnimatorController(c);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.5f);
    EXPECT_TRUE(a->GetBool("aim"));

    LogCapture log;
    a->SetFloat("sped", 1.0f);
    a->SetFloat("sped", 2.0f);
    EXPECT_FALSE(a->HasParameter("sped"));
    EXPECT_FLOAT_EQ(a->GetFloat("sped"), 0.0f);
    EXPECT_EQ(CountWarnings(log, "'sped' does not exist"), 1);
    EXPECT_TRUE(log.Contains("Soldier"));

    a->SetBool("speed", true);  // a float is not a bool
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.5f);
    EXPECT_EQ(CountWarnings(log, "'speed'"), 1);
}

TEST(AnimatorParameters, AssigningAControllerResetsToItsDefaults) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("weapon_type", AnimatorControllerParameterType::Float).defaultFloat = 1.0f;
    TestWorld world;
    auto* a = world.Add<Animator>();
    // With no controller yet, both names are created freely; assigning one then drops stale and
    // puts weapon_type back from 0 to its default 1.
    a->SetFloat("weapon_type", 0.0f);
    a->SetBool("stale", true);
    a->SetRuntimeAnimatorController(c);
    EXPECT_FLOAT_EQ(a->GetFloat("weapon_type"), 1.0f);
    EXPECT_EQ(a->parameterCount(), 1);
}

TEST(AnimatorParameters, DampedFloatEasesWithoutOvershoot) {
    TestWorld world;
    auto* a = world.Add<Animator>();
    a->SetFloat("speed", 0.0f);
    float previous = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        // The target is 1, the damping time 0.1 s and the step one frame. Sixty calls make 1 s,
        // ten damping times, which is enough to come within 0.01.
        a->SetFloat("speed", 1.0f, 0.1f, 1.0f / 60.0f);
        const float v = a->GetFloat("speed");
        ASSERT_GE(v, previous);
        ASSERT_LE(v, 1.0f);
        previous = v;
    }
    EXPECT_GT(previous, 0.99f);
    a->SetFloat("speed", 0.0f);  // a plain set jumps and forgets the spring's speed
    // The value already sits on its target, so speed left over from the climb would be the only
    // thing able to move it.
    a->SetFloat("speed", 0.0f, 0.1f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.0f);
}

TEST(AnimatorLayers, WeightsStartAtTheirDefaultsAndTheBaseLayerStaysWhole) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base Layer");
    c->AddLayer("Aim", 0.0f);
    c->AddLayer("Hurt", 0.25f);
    TestWorld world;
    auto* a = world.Add<Animator>();
    a->SetRuntimeAnimatorController(c);
    EXPECT_EQ(a->layerCount(), 3);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(2), 0.25f);
    EXPECT_EQ(a->GetLayerIndex("Aim"), 1);
    EXPECT_EQ(a->GetLayerName(2), "Hurt");

    a->SetLayerWeight(1, 0.5f);
    a->SetLayerWeight(2, 3.0f);
    // Layer 0 ignores the request and keeps weight 1, while 3.0 on layer 2 is cut to 1.
    a->SetLayerWeight(0, 0.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(2), 1.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);

    LogCapture log;
    // Both indices are out of range for three layers; the read gives 0 and each call logs one
    // warning.
    a->SetLayerWeight(5, 1.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(-1), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(AnimatorLifecycle, ReenablingReturnsToTheDefaultStateButKeepsParameters) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->AddLayer("Base Layer");
    c->AddState(base, "Idle", 1.0f, true);
    c->AddState(base, "Pop", 1.0f, false);
    TestWorld world;
    auto* a = world.Add<Animator>();
    a->SetRuntimeAnimatorController(c);
    a->Play("Pop");
    // The controller declares no parameters, so this set may still create PopType. It has to come
    // after the assignment, which resets parameters.
    a->SetFloat("PopType", 2.0f);
    world.StepFrames(10);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Pop"));

    a->gameObject()->SetActive(false);
    world.StepFrames(10);  // switched off: nothing advances
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(a->GetFloat("PopType"), 2.0f);

    a->keepAnimatorStateOnDisable = true;
    a->Play("Pop");
    world.StepFrames(6);
    a->SetEnabled(false);
    world.StepFrames(6);
    a->SetEnabled(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Pop"));
    // Six frames ran before disabling and make 0.1 of the 1 s state; the six while disabled add
    // nothing, else this would read 0.2.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
}

}  // namespace
