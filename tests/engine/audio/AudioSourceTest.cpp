/*
 * Checks when audio sources start, hold, loop and end, and what the audio system records about it.
 * Each test builds a world, makes a source in it, then steps frames of 1/60 s and looks at the
 * state just before and just after the expected end. Lengths are therefore chosen to be whole
 * numbers of frames: a 0.5 s clip lasts 30. The system's play log and counters show starts that
 * the source's own state cannot.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Time;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Builds a source with a fresh clip named "Shot". Clip and flag are set while the object is
// inactive, because switching it on is what triggers play on awake; set later, they would miss
// that moment.
AudioSource* MakeSource(TestWorld& world, float clipLength, bool playOnAwake = false) {
    auto* go = world.Create("Speaker");
    go->SetActive(false);  // wired before it wakes, as a scene builder does
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("Shot", clipLength);
    s->playOnAwake = playOnAwake;
    go->SetActive(true);
    return s;
}

struct PitchCase {
    const char* name;
    float pitch;
    // The length divided by the size of the pitch, in frames: 0.5 s / 2 * 60 = 15.
    int framesPlaying;  // of a 0.5 s clip at 60 frames per second
    // GoogleTest finds this overload and prints the name instead of the raw bytes of the struct.
    friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }
};

class AudioPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(AudioPitch, IsPlayingUntilTheLengthOverThePitch) {
    const PitchCase& k = GetParam();
    TestWorld world;
    AudioSource* s = MakeSource(world, 0.5f);
    s->pitch = k.pitch;
    s->Play();
    // Stops one frame short, so that the single step below pins the end to an exact frame.
    world.StepFrames(k.framesPlaying - 1);
    EXPECT_TRUE(s->isPlaying());
    world.Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

// The reversed case lasts as long as the normal one, since the sign of the pitch does not change
// the duration. The lambda turns each case name into the test's suffix, which must stay
// alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioPitch,
    ::testing::Values(PitchCase{"Normal", 1.0f, 30}, PitchCase{"Double", 2.0f, 15},
                      PitchCase{"Half", 0.5f, 60}, PitchCase{"Reversed", -1.0f, 30}),
    [](const ::testing::TestParamInfo<PitchCase>& i) { return std::string(i.param.name); });

TEST(AudioSource, RunsOnRealTimeAndHoldsOnlyForTheListenerPause) {
    TestWorld world;
    AudioSource* music = MakeSource(world, 0.5f);
    AudioSource* click = MakeSource(world, 0.5f);
    click->ignoreListenerPause = true;
    Time::timeScale = 0.0001f;  // the kill camera's slow motion does not stretch sounds
    music->Play();
    click->Play();
    // 30 frames are 0.5 s of real time. In scaled time that would be 0.00005 s and the clip would
    // still be running.
    world.StepFrames(30);
    EXPECT_FALSE(music->isPlaying());

    Time::timeScale = 0;
    music->Play();
    click->Play();
    // A listener pause holds a source without stopping it: music still reports that it is playing,
    // with its time stuck at 0.
    AudioListener::pause = true;
    world.StepFrames(60);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 0.0f);
    EXPECT_FALSE(click->isPlaying());  // pause menu clicks still play out
    AudioListener::pause = false;
    // Nothing was used up during the pause, so music needs its full 30 frames now.
    world.StepFrames(30);
    EXPECT_FALSE(music->isPlaying());
}

TEST(AudioSource, LoopingKeepsPlayingAndWrapsItsTime) {
    TestWorld world;
    AudioSource* s = MakeSource(world, 0.5f);
    s->loop = true;
    s->Play();
    world.StepFrames(100);  // 3 1/3 loops
    EXPECT_TRUE(s->isPlaying());
    // 100 frames are 1.6667 s; less three loops of 0.5 s that leaves 0.1667 s.
    EXPECT_NEAR(s->time(), 1.0f / 6.0f, 1e-4f);
    s->loop = false;  // ends at the end of the loop in progress
    // The loop in progress is 10 frames old, so 20 remain: still playing after 19, finished after
    // one more.
    world.StepFrames(19);
    EXPECT_TRUE(s->isPlaying());
    world.Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, PlayOnAwakePlaysEveryTimeTheObjectIsSwitchedOn) {
    TestWorld world;
    AudioSource* pooled = MakeSource(world, 0.5f, /*playOnAwake=*/true);
    AudioSource* quiet = MakeSource(world, 0.5f, /*playOnAwake=*/false);
    // MakeSource switched the object on, which was the first play.
    EXPECT_TRUE(pooled->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    world.StepFrames(40);
    EXPECT_FALSE(pooled->isPlaying());

    // A pooled sound object is reused by switching it off and on again.
    pooled->gameObject()->SetActive(false);
    pooled->gameObject()->SetActive(true);
    EXPECT_TRUE(pooled->isPlaying());
    // Both sources use a clip named "Shot" and plays are counted by name, so 2 also shows that the
    // quiet one never started.
    EXPECT_EQ(world.GetSystem<AudioSystem>()->PlayCount("Shot"), 2);
}

TEST(AudioSource, DisablingStopsAndADisabledSourceRefusesToPlay) {
    TestWorld world;
    AudioSource* s = MakeSource(world, 2.0f);
    s->Play();
    s->PlayOneShot(AudioClip::Create("Click", 1.0f));
    // Both sounds would last far beyond 5 frames, so it is the disabling that ends them.
    world.StepFrames(5);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 0);

    // Created after the disabling, so it captures just what the refused Play logs.
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("cannot play a disabled audio source", engine::LogLevel::Warning));
}

TEST(AudioSource, PauseHoldsThePlaceAndUnPauseGoesOn) {
    TestWorld world;
    AudioSource* s = MakeSource(world, 1.0f);
    s->Play();
    world.StepFrames(30);
    s->Pause();
    // Unlike the listener pause, a source's own Pause makes isPlaying false.
    EXPECT_FALSE(s->isPlaying());
    // Two seconds, longer than the whole clip, so any time counted while paused would show.
    world.StepFrames(120);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    // Half of the 60 frames remain: 29 here and the last one below.
    world.StepFrames(29);
    EXPECT_TRUE(s->isPlaying());
    world.Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, OneShotsPlayBesideTheMainClipWithoutCountingAsIt) {
    TestWorld world;
    AudioSource* s = MakeSource(world, 1.0f);
    // One-shots bring their own clip and need none on the source.
    s->clip = nullptr;
    const auto shot = AudioClip::Create("Shot", 0.25f);
    s->PlayOneShot(shot, 0.5f);
    s->PlayOneShot(shot);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    // 0.25 s are 15 frames, so both end on the next step.
    world.StepFrames(14);
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    world.Step();
    EXPECT_EQ(s->oneShotsPlaying(), 0);

    AudioSystem* audio = world.GetSystem<AudioSystem>();
    ASSERT_EQ(audio->playLogSize(), 2u);
    EXPECT_TRUE(audio->playLogEntry(0).oneShot);
    // The volume passed to PlayOneShot ends up in the logged gain; leaving it out counts as 1.
    EXPECT_FLOAT_EQ(audio->playLogEntry(0).gain, 0.5f);
    EXPECT_FLOAT_EQ(audio->playLogEntry(1).gain, 1.0f);

    LogCapture log;
    // A null clip gives one warning and starts nothing.
    s->PlayOneShot(nullptr);
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(AudioSource, AssigningAnotherClipStopsTheOneThatWasPlaying) {
    TestWorld world;
    AudioSource* s = MakeSource(world, 10.0f);
    s->Play();
    world.Step();
    s->clip = AudioClip::Create("Other", 10.0f);
    // Checked before any step: the assignment alone is enough to end the old clip's play.
    EXPECT_FALSE(s->isPlaying());
    world.Step();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, PlayDelayedStartsAfterTheDelay) {
    TestWorld world;
    AudioSource* s = MakeSource(world, 0.5f);
    s->PlayDelayed(0.25f);
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    // A source waiting out its delay already counts as playing, although the system records no
    // start until the 15th frame.
    EXPECT_TRUE(s->isPlaying());
    world.StepFrames(14);
    EXPECT_EQ(audio->totalPlays(), 0);
    world.Step();
    EXPECT_EQ(audio->totalPlays(), 1);
    // The clip's own 30 frames begin after the delay and do not overlap it.
    world.StepFrames(29);
    EXPECT_TRUE(s->isPlaying());
    world.Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSystem, PlayLogIsBoundedAndCountsPerClip) {
    TestWorld world;
    AudioSource* s = MakeSource(world, 0.1f);
    const auto a = AudioClip::Create("Hurt1", 0.1f);
    const auto b = AudioClip::Create("Hurt2", 0.1f);
    // Moves the frame counter to 3, the number expected in the log entry below.
    world.StepFrames(3);
    // Every third start is Hurt2: 100 of the 300, which leaves 200 for Hurt1.
    for (int i = 0; i < 300; ++i)
        s->PlayOneShot(i % 3 == 0 ? b : a);
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    // The totals cover all 300 starts, including those the bounded log has dropped.
    EXPECT_EQ(audio->totalPlays(), 300);
    EXPECT_EQ(audio->PlayCount("Hurt2"), 100);
    EXPECT_EQ(audio->PlayCount("Hurt1"), 200);
    EXPECT_EQ(audio->PlayCount("Nothing"), 0);
    ASSERT_EQ(audio->playLogSize(), AudioSystem::kPlayLogCapacity);
    // The oldest entries made room: the first kept is start number 300 - 256 = 44.
    EXPECT_EQ(audio->playLogEntry(0).clip, a);  // 44 % 3 != 0
    EXPECT_EQ(audio->playLogEntry(1).clip, b);  // 45
    EXPECT_EQ(audio->playLogEntry(0).frame, 3);
    // Resetting clears the per-clip counts along with the entries.
    audio->ResetPlayLog();
    EXPECT_EQ(audio->playLogSize(), 0u);
    EXPECT_EQ(audio->PlayCount("Hurt1"), 0);
}

TEST(AudioSource, PlayClipAtPointLeavesNothingBehind) {
    TestWorld world;
    const size_t before = world.objectCount();
    AudioSource::PlayClipAtPoint(AudioClip::Create("Boom", 0.5f), {1, 2, 3});
    EXPECT_EQ(world.objectCount(), before + 1);
    EXPECT_EQ(world.GetSystem<AudioSystem>()->PlayCount("Boom"), 1);
    // The clip takes 30 frames; by the 31st its temporary object must be gone.
    world.StepFrames(31);
    EXPECT_EQ(world.objectCount(), before);
}

}  // namespace
