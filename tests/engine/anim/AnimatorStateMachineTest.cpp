/*
 * Drives animator state machines at 60 frames per second and checks which state they are in, how
 * far it has run and which events it fires. Helpers build small controllers in code; a test gives
 * one to an animator, sets parameters or calls Play, and steps the world, because such requests
 * are acted on in the animator's stage of a frame and not at the call. Expected frame numbers
 * follow from the state lengths, so 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::AnimatorUpdateMode;
using engine::Time;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Finds the state by asking the state info about each known name in turn. A state with any other
// name comes back as "?", so a new one must be added to the list. During a blend this is still the
// state being left.
std::string CurrentState(const Animator& a, int layer = 0) {
    for (const char* name : {"Idle", "Run", "Roll", "Shoot", "Walk", "Stop", "Hit"})
        if (a.GetCurrentAnimatorStateInfo(layer).IsName(name)) return name;
    return "?";
}

// Idle loops; a "roll" trigger rolls while "alarm" is on; the roll plays once and returns.
std::shared_ptr<AnimatorController> RollController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Roller";
    c->AddParameter("alarm", AnimatorControllerParameterType::Bool);
    c->AddParameter("roll", AnimatorControllerParameterType::Trigger);
    const int base = c->AddLayer("Base Layer", 1.0f, true);
    // The first state added is the one the layer starts in, so Idle must come before Roll.
    const int idle = c->AddState(base, "Idle", 1.0f, true);
    const int roll = c->AddState(base, "Roll", 0.5f, false);
    // Both conditions have to hold. The trigger is spent only when the transition is taken, so
    // roll waits while alarm is off.
    c->AddTransition(base, idle, roll)
        .AddCondition(AnimatorConditionMode::If, "roll")
        .AddCondition(AnimatorConditionMode::If, "alarm");
    // The way back has no condition: the exit time of 1.0, the end of the 0.5 s roll, is what
    // opens it.
    auto& back = c->AddTransition(base, roll, idle);
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
}

// Parameters have to be set after this call, because assigning the controller resets them.
Animator* MakeAnimator(TestWorld& world, std::shared_ptr<const AnimatorController> c) {
    auto* a = world.Add<Animator>("Body");
    a->SetRuntimeAnimatorController(std::move(c));
    return a;
}

TEST(AnimatorTrigger, HeldUntilATransitionConsumesItOnce) {
    TestWorld world;
    Animator* a = MakeAnimator(world, RollController());
    a->SetTrigger("roll");
    world.StepFrames(20);  // "alarm" is off: nothing may use the trigger yet
    EXPECT_EQ(CurrentState(*a), "Idle");
    EXPECT_TRUE(a->GetTrigger("roll"));

    a->SetBool("alarm", true);
    world.Step();
    EXPECT_EQ(CurrentState(*a), "Roll");
    EXPECT_FALSE(a->GetTrigger("roll"));

    // The roll plays its 0.5 s once and does not start again: the trigger was spent.
    world.StepFrames(29);
    EXPECT_EQ(CurrentState(*a), "Roll");
    world.Step();
    EXPECT_EQ(CurrentState(*a), "Idle");
    world.StepFrames(90);
    EXPECT_EQ(CurrentState(*a), "Idle");
}

TEST(AnimatorTrigger, ResetBeforeTheStageCancelsIt) {
    TestWorld world;
    Animator* a = MakeAnimator(world, RollController());
    // With alarm already on, the trigger is the one condition left, and it is withdrawn before a
    // frame has run to see it.
    a->SetBool("alarm", true);
    a->SetTrigger("roll");
    a->ResetTrigger("roll");
    world.StepFrames(5);
    EXPECT_EQ(CurrentState(*a), "Idle");
    EXPECT_FALSE(a->GetTrigger("roll"));
}

struct ConditionCase {
    const char* name;
    AnimatorControllerParameterType type;
    AnimatorConditionMode mode;
    float threshold;
    float value;  // given to the parameter through the setter of its type
    bool fires;
    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }
};

class AnimatorConditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditions, DecideTheTransition) {
    const ConditionCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("p", k.type);
    const int base = c->AddLayer("Base Layer");
    const int idle = c->AddState(base, "Idle", 1.0f, true);
    const int run = c->AddState(base, "Run", 1.0f, true);
    c->AddTransition(base, idle, run).AddCondition(k.mode, "p", k.threshold);

    TestWorld world;
    Animator* a = MakeAnimator(world, c);
    switch (k.type) {
        case AnimatorControllerParameterType::Bool:
            a->SetBool("p", k.value != 0.0f);
            break;
        case AnimatorControllerParameterType::Float:
            a->SetFloat("p", k.value);
            break;
        case AnimatorControllerParameterType::Int:
            a->SetInteger("p", static_cast<int>(k.value));
            break;
        case AnimatorControllerParameterType::Trigger:
            break;
    }
    world.Step();
    EXPECT_EQ(CurrentState(*a), k.fires ? "Run" : "Idle");
}

// The AtIsNot rows pin both comparisons as strict: 0.5 against a threshold of 0.5 fires neither
// Greater nor Less. 0.5 has an exact float value, so the equality is real and not a matter of
// rounding.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorConditions,
    ::testing::Values(ConditionCase{"BoolIfTrue", AnimatorControllerParameterType::Bool,
                                    AnimatorConditionMode::If, 0, 1, true},
                      ConditionCase{"BoolIfFalse", AnimatorControllerParameterType::Bool,
                                    AnimatorConditionMode::If, 0, 0, false},
                      ConditionCase{"BoolIfNotFalse", AnimatorControllerParameterType::Bool,
                                    AnimatorConditionMode::IfNot, 0, 0, true},
                      ConditionCase{"BoolIfNotTrue", AnimatorControllerParameterType::Bool,
                                    AnimatorConditionMode::IfNot, 0, 1, false},
                      ConditionCase{"FloatGreaterAbove", AnimatorControllerParameterType::Float,
                                    AnimatorConditionMode::Greater, 0.5f, 0.6f, true},
                      ConditionCase{"FloatGreaterAtIsNot", AnimatorControllerParameterType::Float,
                                    AnimatorConditionMode::Greater, 0.5f, 0.5f, false},
                      ConditionCase{"FloatLessBelow", AnimatorControllerParameterType::Float,
                                    AnimatorConditionMode::Less, 0.5f, 0.4f, true},
                      ConditionCase{"FloatLessAtIsNot", AnimatorControllerParameterType::Float,
                                    AnimatorConditionMode::Less, 0.5f, 0.5f, false},
                      ConditionCase{"IntEquals", AnimatorControllerParameterType::Int,
                                    AnimatorConditionMode::Equals, 2, 2, true},
                      ConditionCase{"IntEqualsOther", AnimatorControllerParameterType::Int,
                                    AnimatorConditionMode::Equals, 2, 3, false},
                      ConditionCase{"IntNotEqual", AnimatorControllerParameterType::Int,
                                    AnimatorConditionMode::NotEqual, 2, 3, true},
                      ConditionCase{"IntGreater", AnimatorControllerParameterType::Int,
                                    AnimatorConditionMode::Greater, 1, 2, true}),
    [](const ::testing::TestParamInfo<ConditionCase>& i) { return std::string(i.param.name); });

TEST(AnimatorExitTime, StateThatPlaysOnceLeavesOnTheFrameItEnds) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->AddLayer("Base Layer");
    const int shoot = c->AddState(base, "Shoot", 1.0f, false);
    const int idle = c->AddState(base, "Idle", 1.0f, true);
    auto& t = c->AddTransition(base, shoot, idle);
    t.hasExitTime = true;
    t.exitTime = 1.0f;

    TestWorld world;
    Animator* a = MakeAnimator(world, c);
    world.StepFrames(59);
    EXPECT_EQ(CurrentState(*a), "Shoot");
    // Normalised time is the share of the state's length: 59 frames of 60. The next frame reaches
    // 1.0 and leaves at once, so Idle is seen on the frame the shot ends.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 59.0f / 60.0f, 1e-4f);
    world.Step();
    EXPECT_EQ(CurrentState(*a), "Idle");
}

TEST(AnimatorExitTime, LoopingStateWaitsForTheNextPassOfItsExitTime) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("halt", AnimatorControllerParameterType::Bool);
    const int base = c->AddLayer("Base Layer");
    const int walk = c->AddState(base, "Walk", 1.0f, true);
    const int stop = c->AddState(base, "Stop", 1.0f, false);
    auto& t = c->AddTransition(base, walk, stop);
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    t.AddCondition(AnimatorConditionMode::If, "halt");

    TestWorld world;
    Animator* a = MakeAnimator(world, c);
    world.StepFrames(42);  // 0.7 of the first loop: its exit time has gone by
    a->SetBool("halt", true);
    const int frames = world.StepUntil([a] { return CurrentState(*a) == "Stop"; }, 200);
    // The condition became true at 0.7, after the exit point at 0.5 had passed, so the transition
    // waits for 1.5, which is frame 90: 90 - 42 = 48. Testing merely for a time of at least 0.5
    // would leave after one frame.
    EXPECT_EQ(frames, 48);  // at 1.5, the next pass
}

TEST(AnimatorTransition, DurationBlendsIntoTheDestination) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("hit", AnimatorControllerParameterType::Trigger);
    const int base = c->AddLayer("Base Layer");
    c->AddState(base, "Idle", 1.0f, true);
    const int hit = c->AddState(base, "Hit", 1.0f, false);
    // A source of -1 means any state. AddCondition hands back the transition, so the duration can
    // be set in the same statement.
    c->AddTransition(base, -1, hit).AddCondition(AnimatorConditionMode::If, "hit").duration = 0.25f;

    TestWorld world;
    Animator* a = MakeAnimator(world, c);
    world.StepFrames(10);
    a->SetTrigger("hit");
    world.Step();
    // The blend opens on this frame with nothing elapsed. Until it ends, Idle stays the current
    // state and Hit is the next one, so code that asks for the current state sees the change 15
    // frames late.
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(CurrentState(*a), "Idle");
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Hit"));
    world.StepFrames(14);
    EXPECT_TRUE(a->IsInTransition(0));
    world.Step();  // 15 frames = 0.25 s
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(CurrentState(*a), "Hit");
    // Hit has been running since the blend began, so it does not start from 0 here: 15 frames of
    // its 1 s are 0.25.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
    // Any-state transitions do not restart their own destination.
    world.StepFrames(30);
    EXPECT_EQ(CurrentState(*a), "Hit");
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f);
}

TEST(AnimatorPlay, TakesEffectInTheNextStageAndCrossFadeScalesByTheStateLength) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->AddLayer("Base Layer");
    c->AddState(base, "Idle", 2.0f, true);
    c->AddState(base, "Run", 1.0f, true);

    TestWorld world;
    Animator* a = MakeAnimator(world, c);
    world.Step();
    // The third argument is the normalised time to start from. The call leaves a request, which is
    // why Idle is still current straight after it.
    a->Play("Run", 0, 0.5f);
    EXPECT_EQ(CurrentState(*a), "Idle");
    world.Step();
    EXPECT_EQ(CurrentState(*a), "Run");
    // The stage that carries out the request also moves time on by that frame, hence the extra
    // 1/60 on top of 0.5.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Run"));

    a->CrossFade("Idle", 0.25f);  // a quarter of Run's 1 s
    // 0.25 of 1 s is 15 frames; measured by Idle's 2 s it would be 30. The stage that starts a
    // cross-fade already counts towards it, so the 15th step ends it, while a blend opened by a
    // condition needs 15 steps after the one that starts it.
    world.StepFrames(14);
    EXPECT_TRUE(a->IsInTransition(0));
    world.Step();
    EXPECT_EQ(CurrentState(*a), "Idle");

    LogCapture log;
    a->Play("Fly");
    EXPECT_TRUE(log.Contains("no state 'Fly'", engine::LogLevel::Warning));
}

struct ClockCase {
    const char* name;
    float speed;
    float timeScale;
    AnimatorUpdateMode mode;
    float expected;  // normalised time after 30 frames of a 1 s loop
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

class AnimatorClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(AnimatorClock, StatesAdvanceBySpeedAndTheChosenClock) {
    const ClockCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->AddState(c->AddLayer("Base Layer"), "Idle", 1.0f, true);
    TestWorld world;
    Animator* a = MakeAnimator(world, c);
    a->speed = k.speed;
    a->updateMode = k.mode;
    Time::timeScale = k.timeScale;
    world.StepFrames(30);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, k.expected, 1e-4f);
}

// The expected value is 0.5 s of frames times speed, times the time scale unless the clock is
// unscaled: HalfTimeScale gives 0.5 * 1 * 0.5 = 0.25. DoubleSpeed gives 1.0 and not 0, as
// normalised time keeps counting past a loop.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorClock,
    ::testing::Values(ClockCase{"Normal", 1, 1, AnimatorUpdateMode::Normal, 0.5f},
                      ClockCase{"DoubleSpeed", 2, 1, AnimatorUpdateMode::Normal, 1.0f},
                      ClockCase{"Frozen", 0, 1, AnimatorUpdateMode::Normal, 0.0f},
                      ClockCase{"HalfTimeScale", 1, 0.5f, AnimatorUpdateMode::Normal, 0.25f},
                      ClockCase{"PausedGame", 1, 0, AnimatorUpdateMode::Normal, 0.0f},
                      ClockCase{"UnscaledIgnoresPause", 1, 0, AnimatorUpdateMode::UnscaledTime,
                                0.5f}),
    [](const ::testing::TestParamInfo<ClockCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- animation events

struct StepCounter : engine::MonoBehaviour {
    std::vector<int> steps, starts, sides;
    void Awake() override {
        // The animator must be on the object before this component is added, since the result is
        // used without a null check.
        auto* a = GetComponent<Animator>();
        // Listeners come in three shapes: a method with no argument, a function that takes the
        // whole event, and a method that takes an int and receives intParameter. Passing this as
        // the receiver ties the listener to the component's life.
        a->AddEventListener("FootStep", this, &StepCounter::FootStep);
        a->AddEventListener("Start", this,
                            [this](const AnimationEvent&) { starts.push_back(Time::frameCount); });
        a->AddEventListener("ChangeSideIndex", this, &StepCounter::ChangeSideIndex);
    }
    void FootStep() { steps.push_back(Time::frameCount); }
    void ChangeSideIndex(int side) { sides.push_back(side); }
};

std::shared_ptr<AnimatorController> RunController(bool loop) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->AddLayer("Base Layer");
    const int index = c->AddState(base, "Run", 1.0f, loop);
    auto& run = c->layers[static_cast<size_t>(base)].states[static_cast<size_t>(index)];
    // Added out of time order, so the tests also show that events fire by their time and not by
    // their place in the list.
    run.AddEvent(0.75f, "FootStep").AddEvent(0.25f, "FootStep").AddEvent(0.0f, "Start");
    AnimationEvent side;
    side.time = 0.5f;
    side.functionName = "ChangeSideIndex";
    side.intParameter = 2;
    run.AddEvent(side);
    return c;
}

TEST(AnimatorEvents, FireOncePerLoopAtTheirTime) {
    TestWorld world;
    auto* go = world.Create("Runner");
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(RunController(true));
    auto* counter = go->AddComponent<StepCounter>();
    world.StepFrames(120);
    EXPECT_EQ(counter->steps, (std::vector<int>{15, 45, 75, 105}));
    EXPECT_EQ(counter->starts, (std::vector<int>{1, 60, 120}));  // at entry and each loop start
    EXPECT_EQ(counter->sides, (std::vector<int>{2, 2}));
}

TEST(AnimatorEvents, StateThatPlaysOnceFiresItsEventsOnce) {
    TestWorld world;
    auto* go = world.Create("Runner");
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(RunController(false));
    auto* counter = go->AddComponent<StepCounter>();
    world.StepFrames(180);
    EXPECT_EQ(counter->steps, (std::vector<int>{15, 45}));
    EXPECT_EQ(counter->starts, (std::vector<int>{1}));
}

TEST(AnimatorEvents, DestroyedReceiverIsDroppedAndAnUnhandledEventIsReportedOnce) {
    TestWorld world;
    auto* go = world.Create("Runner");
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(RunController(true));
    auto* counter = go->AddComponent<StepCounter>();
    world.StepFrames(20);
    ASSERT_EQ(counter->steps.size(), 1u);
    engine::Object::Destroy(counter);
    LogCapture log;
    // FootStep falls due four more times in these frames, at 45, 75, 105 and 135, yet the missing
    // receiver is reported once.
    world.StepFrames(120);
    int reports = 0;
    for (const auto& line : log.lines())
        if (line.text.find("'FootStep' has no receiver") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST(AnimatorEvents, HandlerMayChangeTheAnimatorItIsCalledFrom) {
    TestWorld world;
    auto* go = world.Create("Runner");
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(RunController(true));
    int calls = 0;
    // The null receiver ties the listener to no component, and it stays registered when the
    // controller is swapped, so one registration covers the calls from each new controller.
    a->AddEventListener("FootStep", nullptr, [a, &calls](const AnimationEvent&) {
        ++calls;
        a->SetRuntimeAnimatorController(RunController(true));  // frees the state being played
        // Adds to the listeners while they are being called. This one does nothing, so the count
        // stays with the first.
        a->AddEventListener("FootStep", nullptr, [](const AnimationEvent&) {});
    });
    world.StepFrames(60);
    // The calls come at frames 15, 30, 45 and 60. With one controller running on, 60 frames would
    // hold two steps, at 15 and 45.
    EXPECT_EQ(calls, 4);  // each fresh controller starts over: a step every 0.25 s
}

}  // namespace
