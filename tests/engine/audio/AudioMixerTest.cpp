/*
 * Checks how gain is computed and how audio content is loaded. The first tests build a mixer in
 * code, set its group faders directly or through exposed parameters, and read the gain back from a
 * group or a source. The later ones load clip and mixer tables from JSON fixtures and look the
 * results up by name. Those lookups go through registries shared by the whole process, so the
 * content fixture empties them after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentError.h"
#include "tests/support/TestWorld.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioSource;
using engine::content::ContentErrors;
using testing_support::TestWorld;

namespace {

// Ends in a slash, so a bare file name can be appended.
const std::string kFixtures = std::string(SNIPER_TEST_FIXTURES) + "/audio/";

// The settings screen's mapping of a linear slider value to the mixer.
float ToDecibels(float linear) {
    // 0.25 gives about -12.04 dB and 0.0001 gives -80 dB. Zero gives minus infinity, which the
    // mixer has to clamp.
    return 20.0f * std::log10(linear);
}

TEST(AudioMixer, ExposedParametersAreGroupFadersInDecibels) {
    auto mixer = AudioMixer::Create("Main");
    ASSERT_NE(mixer->AddGroup("Music"), nullptr);
    ASSERT_NE(mixer->AddGroup("Sound"), nullptr);
    EXPECT_TRUE(mixer->ExposeParameter("MusicVolume", "Music"));
    EXPECT_TRUE(mixer->ExposeParameter("SfxVolume", "Sound"));
    // No group called Voices was added, so there is nothing to expose.
    EXPECT_FALSE(mixer->ExposeParameter("Nope", "Voices"));

    // Starts at a value no fader can hold, so reading 0 proves that GetFloat wrote it.
    float db = 123.0f;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    EXPECT_TRUE(mixer->SetFloat("SfxVolume", ToDecibels(0.0001f)));  // "sound off"
    EXPECT_TRUE(mixer->GetFloat("SfxVolume", db));
    EXPECT_NEAR(db, -80.0f, 1e-3f);
    // The way back from decibels: 10^(-80 / 20) = 0.0001.
    EXPECT_NEAR(mixer->FindGroup("Sound")->effectiveGain(), 0.0001f, 1e-7f);

    // Unknown names are refused and change nothing.
    db = 7.0f;
    // Names are case-sensitive: SfxVolume exists, sfxvolume does not.
    EXPECT_FALSE(mixer->SetFloat("sfxvolume", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("Unknown", db));
    EXPECT_FLOAT_EQ(db, 7.0f);

    // Silence (log10 of 0) and boosts stay within the fader's range.
    mixer->SetFloat("MusicVolume", ToDecibels(0.0f));
    mixer->GetFloat("MusicVolume", db);
    EXPECT_FLOAT_EQ(db, -80.0f);
    mixer->SetFloat("MusicVolume", 60.0f);
    mixer->GetFloat("MusicVolume", db);
    EXPECT_FLOAT_EQ(db, 20.0f);
    // Clearing drops the clamped 20 dB and returns to the 0 dB read before any SetFloat.
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    mixer->GetFloat("MusicVolume", db);
    EXPECT_FLOAT_EQ(db, 0.0f);
}

TEST(AudioMixer, EffectiveGainIsTheVolumeTimesTheGroupChain) {
    TestWorld world;
    auto mixer = AudioMixer::Create("Main");
    auto sound = mixer->AddGroup("Sound", "Master", -6.0f);
    auto clicks = mixer->AddGroup("Clicks", "Sound");
    mixer->ExposeParameter("SfxVolume", "Sound");
    // An unknown parent yields null instead of attaching the group to Master.
    EXPECT_EQ(mixer->AddGroup("Orphan", "Voices"), nullptr);
    // Two of the three groups match: the path takes in Sound and its child Clicks, but not Master.
    EXPECT_EQ(mixer->FindMatchingGroups("Master/Sound").size(), 2u);

    auto* s = world.Add<AudioSource>("Button");
    s->volume = 0.5f;
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0.5f);  // no group: straight out
    s->outputAudioMixerGroup = clicks;
    mixer->master()->SetVolume(-3.0f);
    // Decibels add along the chain: Clicks 0, Sound -6, Master -3 make -9 dB, a factor of about
    // 0.355. With the source's 0.5 the gain is about 0.177.
    const float expected = 0.5f * std::pow(10.0f, -9.0f / 20.0f);
    EXPECT_NEAR(s->effectiveGain(), expected, 1e-6f);

    // The exposed value replaces Sound's -6 dB and does not add to it, so only Master's -3 dB
    // remains beside the 0.25.
    mixer->SetFloat("SfxVolume", ToDecibels(0.25f));
    EXPECT_NEAR(s->effectiveGain(), 0.5f * 0.25f * std::pow(10.0f, -3.0f / 20.0f), 1e-6f);

    // The listener volume is static and scales the source once more, after the group chain.
    AudioListener::volume = 0.5f;
    EXPECT_NEAR(s->effectiveGain(), 0.5f * 0.5f * 0.25f * std::pow(10.0f, -3.0f / 20.0f), 1e-6f);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0.0f);
    (void)sound;
}

TEST(AudioMixer, GroupsOutliveTheirMixerSafely) {
    engine::AudioMixerGroupPtr group;
    {
        auto mixer = AudioMixer::Create("Temp");
        group = mixer->AddGroup("Music", "Master", -20.0f);
        // The group points back at its mixer, yet must not keep it alive; the next brace releases
        // the mixer.
        ASSERT_EQ(group->audioMixer(), mixer);
    }
    EXPECT_EQ(group->audioMixer(), nullptr);
    // -20 dB is a factor of 0.1, and Master, left at 0 dB, multiplies by 1.
    EXPECT_NEAR(group->effectiveGain(), 0.1f, 1e-6f);  // the chain is still there
}

class AudioContentTest : public ::testing::Test {
protected:
    // Clips and mixers left registered would still be found by name in the next test.
    void TearDown() override {
        AudioClip::ClearRegistry_();
        AudioMixer::ClearRegistry_();
    }
};

TEST_F(AudioContentTest, ClipTableRegistersNamedClips) {
    ContentErrors errors;
    // The last argument is the name used in error messages, separate from the path that is opened.
    ASSERT_TRUE(engine::LoadAudioClipTable(kFixtures + "clips.json", errors, "clips.json"))
        << errors.ToString();
    auto shot = AudioClip::Find("FixtureShot");
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->length, 0.6f);
    // A clip may have a length and no sound file.
    EXPECT_TRUE(shot->file.empty());
    auto music = AudioClip::Find("FixtureMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->length, 94.5f);
    EXPECT_EQ(music->file, "audio/music_menu.ogg");
    EXPECT_EQ(AudioClip::Find("Missing"), nullptr);
}

TEST_F(AudioContentTest, ClipTableErrorsNameFileAndPathAndRegisterNothing) {
    ContentErrors errors;
    EXPECT_FALSE(
        engine::LoadAudioClipTable(kFixtures + "clips_broken.json", errors, "clips_broken.json"));
    // Loading is all or nothing: one bad entry keeps the valid ones out of the registry too.
    EXPECT_EQ(AudioClip::Find("FixtureGood"), nullptr);
    const std::string all = errors.ToString();
    const char* expected[] = {
        "clips_broken.json: $.Zero: length must be > 0 seconds",
        "clips_broken.json: $.Text: wrong type: expected a length in seconds",
        "clips_broken.json: $.NoLength.length: missing field",
        "clips_broken.json: $.Escapes.file: path must stay inside the content folder",
        "clips_broken.json: $.BadLength.length: wrong type: expected a number, found string",
    };
    for (const char* e : expected)
        EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    // The exact count catches extra errors that the substring search above would miss.
    EXPECT_EQ(errors.size(), 5u) << all;

    ContentErrors missing;
    EXPECT_FALSE(engine::LoadAudioClipTable(kFixtures + "none.json", missing, "audio/clips.json"));
    ASSERT_EQ(missing.size(), 1u);
    // The error carries the label passed in, not the none.json path that failed to open.
    EXPECT_EQ(missing.all()[0].file, "audio/clips.json");
}

TEST_F(AudioContentTest, MixersFromContent) {
    ContentErrors errors;
    ASSERT_TRUE(engine::LoadAudioMixers(kFixtures + "mixers.json", errors, "mixers.json"))
        << errors.ToString();
    auto mixer = AudioMixer::Find("FixtureMain");
    ASSERT_NE(mixer, nullptr);
    float db = 0.0f;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    // No SetFloat came before this, so the -6 dB comes from the loaded content.
    EXPECT_FLOAT_EQ(db, -6.0f);
    EXPECT_TRUE(mixer->GetFloat("SfxVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    ASSERT_NE(mixer->FindGroup("Clicks"), nullptr);
    EXPECT_EQ(mixer->FindGroup("Clicks")->parent(), mixer->FindGroup("Sound"));

    ContentErrors bad;
    EXPECT_FALSE(
        engine::LoadAudioMixers(kFixtures + "mixers_broken.json", bad, "mixers_broken.json"));
    EXPECT_EQ(AudioMixer::Find("FixtureBroken"), nullptr);
    const std::string all = bad.ToString();
    // All three problems come from one load, so the loader goes on after the first. A fader
    // outside the range is refused here, whereas SetFloat clamps it.
    for (const char* e :
         {"mixers_broken.json: $.mixers[0].groups[0].parent: unknown parent group \"Sound\"",
          "mixers_broken.json: $.mixers[0].groups[1].volume: fader must be in [-80, 20] dB",
          "mixers_broken.json: $.mixers[0].exposed.SfxVolume: unknown group \"Effects\""})
        EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
}

}  // namespace
