/*
 * Exercises the Animation component, which plays named clips without a state machine. Clips are
 * started by Play or by the component being enabled, and move on as the test world is stepped in
 * frames of 1/60 s. The checks then read whether a clip is playing, how far it has got and what
 * pose it gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::AnimatedProperty;
using engine::Animation;
using engine::AnimationClip;
using engine::Time;
using engine::Vector3;
using engine::WrapMode;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

struct WrapCase {
    const char* name;
    WrapMode clipMode;
    WrapMode componentMode;
    bool playingAfterLength;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
    // struct's raw bytes.
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class LegacyWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LegacyWrap, IsPlayingAfterTheClipLength) {
    const WrapCase& k = GetParam();
    TestWorld world;
    auto* anim = world.Add<Animation>("Chest");
    anim->wrapMode = k.componentMode;
    anim->AddClip("Open", 0.5f, k.clipMode);
    ASSERT_TRUE(anim->Play("Open"));
    world.StepFrames(29);
    EXPECT_TRUE(anim->isPlaying());
    world.Step();  // 30 frames = 0.5 s
    EXPECT_EQ(anim->isPlaying(), k.playingAfterLength);
    EXPECT_EQ(anim->IsPlaying("Open"), k.playingAfterLength);
    world.StepFrames(60);
    EXPECT_EQ(anim->isPlaying(), k.playingAfterLength);
}

// A clip's own mode wins over the component's, as in Once, which ends although the component
// loops. Only a clip set to Default takes the component's mode, and Default on both plays once.
INSTANTIATE_TEST_SUITE_P(
    Table, LegacyWrap,
    ::testing::Values(WrapCase{"DefaultPlaysOnce", WrapMode::Default, WrapMode::Default, false},
                      WrapCase{"Once", WrapMode::Once, WrapMode::Loop, false},
                      WrapCase{"Loop", WrapMode::Loop, WrapMode::Default, true},
                      WrapCase{"ComponentLoop", WrapMode::Default, WrapMode::Loop, true},
                      WrapCase{"PingPong", WrapMode::PingPong, WrapMode::Default, true},
                      WrapCase{"ClampForever", WrapMode::ClampForever, WrapMode::Default, true}),
    [](const ::testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

TEST(LegacyAnimation, ClipsRunOnGameTime) {
    TestWorld world;
    auto* anim = world.Add<Animation>();
    anim->AddClip("Open", 0.5f);
    anim->Play("Open");
    Time::timeScale = 0.5f;
    // At half speed each frame adds 1/120 s, so the 0.5 s clip needs 60 frames rather than 30.
    world.StepFrames(59);
    EXPECT_TRUE(anim->isPlaying());
    world.Step();
    EXPECT_FALSE(anim->isPlaying());
}

TEST(LegacyAnimation, PlayingOneClipStopsTheOthersAndUnknownNamesFail) {
    TestWorld world;
    auto* anim = world.Add<Animation>("Button");
    anim->AddClip("Select", 1.0f);
    anim->AddClip("Unselect", 1.0f);
    anim->Play("Select");
    world.StepFrames(10);
    anim->Play("Unselect");
    EXPECT_FALSE(anim->IsPlaying("Select"));
    EXPECT_TRUE(anim->IsPlaying("Unselect"));
    // The clip that was stopped is also rewound: it had run 10 frames and reads 0 again.
    EXPECT_FLOAT_EQ((*anim)["Select"]->time, 0.0f);

    // A clip already playing keeps its place.
    world.StepFrames(30);
    // 30 frames into a 1 s clip is 0.5; a restart here would read 0.
    anim->Play("Unselect");
    EXPECT_NEAR(anim->GetState("Unselect")->normalizedTime(), 0.5f, 1e-4f);

    LogCapture log;
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_TRUE(log.Contains("no clip 'Missing'", engine::LogLevel::Warning));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST(LegacyAnimation, DefaultClipPlaysAutomaticallyEachTimeTheObjectIsSwitchedOn) {
    TestWorld world;
    auto* go = world.Create("Key");
    // The object is off while the clip is assigned, so SetActive(true) is the first enabling that
    // finds a clip to play.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->clip = AnimationClip::Create("Spin", 0.25f);
    EXPECT_FALSE(anim->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    world.StepFrames(20);
    EXPECT_FALSE(anim->isPlaying());
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(anim->isPlaying());

    auto* manual = world.Add<Animation>();
    manual->playAutomatically = false;
    manual->clip = AnimationClip::Create("Spin", 0.25f);
    manual->SetEnabled(false);
    manual->SetEnabled(true);
    EXPECT_FALSE(manual->isPlaying());
    EXPECT_TRUE(manual->Play());
}

TEST(LegacyAnimation, KeyedPropertiesPoseTheObjectAndItsChildren) {
    auto clip = AnimationClip::Create("Pulse", 1.0f, WrapMode::PingPong);
    // The first curve drives the object that holds the component, the second its child Icon.
    clip->curves.push_back(
        {"", AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}}});
    clip->curves.push_back(
        {"Icon", AnimatedProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {0.5f, {0, 10, 0}}}});
    TestWorld world;
    auto* go = world.Create("Badge");
    auto* icon = world.Create("Icon", go->transform());
    go->SetActive(false);  // wired before it wakes, as a scene builder does
    go->AddComponent<Animation>()->clip = clip;
    go->SetActive(true);
    world.StepFrames(30);
    // 0.5 s is halfway between the scale keys, so the scale is 1 + 2 * 0.5 = 2; the icon has just
    // reached its last key.
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(icon->transform()->localPosition().y, 10.0f, 1e-4f);
    world.StepFrames(45);  // 1.25 s: ping-pong is on its way back
    // 75 frames are 1.25 s, which ping-pong folds back to 0.75 s: 1 + 2 * 0.75 = 2.5.
    EXPECT_NEAR(go->transform()->localScale().x, 2.5f, 1e-3f);
}

}  // namespace
