// What the mix sounds like: the game's own clips rendered through the mixer into a capture, as
// the window's sound device would receive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// Every expected frame count below derives from this rate: one world frame at 60 a second is 48000
// / 60 = 800 captured frames, which is 1600 floats.
constexpr int kRate = 48000;

struct Capture : engine::AudioOutput {
    std::vector<float> samples;  // interleaved stereo
    int sampleRate() const override { return kRate; }
    // count is in frames, each a left and a right sample, so twice as many floats are appended.
    // They are copied, and a test can read the capture long after the call.
    void Write(const float* frames, int count) override {
        samples.insert(samples.end(), frames, frames + 2 * count);
    }
    long long frames() const { return static_cast<long long>(samples.size() / 2); }
    // The loudest sample in [from, to) frames, both channels.
    float Peak(long long from, long long to) const {
        float peak = 0.0f;
        // A window reaching outside the capture is cut to fit, and an empty one gives 0. Frames
        // [1, 3) read samples 2 to 5.
        for (long long i = std::max(0LL, from) * 2; i < std::min(to, frames()) * 2; ++i)
            peak = std::max(peak, std::fabs(samples[static_cast<size_t>(i)]));
        return peak;
    }
};

// A clip that fails to decode fails the test but does not stop it: the ASSERT macros cannot be
// used in a function that returns a value, so the caller gets null.
AudioClipPtr ShippedClip(const char* name) {
    std::string error;
    auto pcm = engine::DecodeOggVorbis(
        std::string(SNIPER_CONTENT_SOURCE) + "/audio/" + name + ".ogg", error);
    EXPECT_TRUE(pcm) << name << ": " << error;
    if (!pcm) return nullptr;
    // The length in seconds has to be worked out before the next line moves the samples into the
    // clip. The cast keeps the division from being done in whole numbers, where a clip of 0.45 s
    // would get a length of 0.
    auto clip = AudioClip::Create(name, static_cast<float>(pcm->frames()) / pcm->sampleRate);
    clip->SetPcm(std::move(pcm));
    return clip;
}

// A second of a mission: its music looping on the music group, the pistol fired half way
// through on the effects group, every frame's sound captured.
struct MissionMix {
    Capture capture;
    TestWorld world;
    engine::AudioMixerPtr mixer = engine::AudioMixer::Create("Main");
    AudioSource* music = nullptr;
    AudioSource* gun = nullptr;
    long long firedAt = -1;  // captured frames when the shot was fired

    // The order matters: a group must exist before a parameter is bound to it or a source looks it
    // up, and the output is set before the music starts so that its first frame is captured.
    // SfxVolume is bound to Sound alone, which leaves the music at its own level.
    explicit MissionMix(float sfxDb = 0.0f) {
        mixer->AddGroup("Music");
        mixer->AddGroup("Sound");
        mixer->ExposeParameter("SfxVolume", "Sound");
        mixer->SetFloat("SfxVolume", sfxDb);
        AudioSystem::SetOutput(&capture);
        music = Source("Music", "Music");
        music->clip = ShippedClip("MusicMission1");
        music->loop = true;
        music->volume = 0.4f;
        gun = Source("Gun", "Sound");
        music->Play();
    }
    // The audio system was given the address of a member, so it is detached here, before any
    // member is destroyed.
    ~MissionMix() { AudioSystem::SetOutput(nullptr); }

    AudioSource* Source(const char* name, const char* group) {
        auto* s = world.Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->outputAudioMixerGroup = mixer->FindGroup(group);
        return s;
    }
    // Sixty frames are stepped with or without the shot, so two runs have the same length and can
    // be subtracted sample by sample.
    void Play(bool fire) {
        world.StepFrames(30);
        if (fire) {
            firedAt = capture.frames();
            gun->PlayOneShot(ShippedClip("PistolShot"));
        }
        world.StepFrames(30);
    }
};

// A second played with the shot and once more without it (one world at a time): the mix with
// the shot, where it was fired, and the shot's own part, the difference of the two.
struct ShotTake {
    std::vector<float> mix;
    std::vector<float> shot;
    long long firedAt = 0;
    long long frames() const { return static_cast<long long>(mix.size() / 2); }
};

// The two runs differ only in the shot, so the subtraction cancels the music. Each world sits in
// its own block because the audio output is shared: the first must have detached itself before the
// second attaches.
ShotTake PlayShot(float sfxDb) {
    ShotTake take;
    std::vector<float> without;
    {
        MissionMix with(sfxDb);
        with.Play(true);
        take.mix = with.capture.samples;
        take.firedAt = with.firedAt;
    }
    {
        MissionMix quiet(sfxDb);
        quiet.Play(false);
        without = quiet.capture.samples;
    }
    EXPECT_EQ(take.mix.size(), without.size());
    // A difference in length has only been recorded as a failure at this point, so the shorter
    // length keeps the loop inside both buffers.
    take.shot.resize(std::min(take.mix.size(), without.size()));
    for (size_t i = 0; i < take.shot.size(); ++i)
        take.shot[i] = take.mix[i] - without[i];
    return take;
}

// Unlike the capture's own Peak, only the end is clamped here; from must not be negative.
float Peak(const std::vector<float>& s, long long from, long long to) {
    float peak = 0.0f;
    for (long long i = from * 2; i < std::min<long long>(to * 2, static_cast<long long>(s.size()));
         ++i)
        peak = std::max(peak, std::fabs(s[static_cast<size_t>(i)]));
    return peak;
}

TEST(AudioMix, TheShotIsHeardFromTheFrameItWasFired) {
    const ShotTake take = PlayShot(0.0f);
    EXPECT_NEAR(static_cast<double>(take.frames()), kRate, kRate / 60.0)
        << "a second of frames is a second of sound";
    EXPECT_GT(Peak(take.mix, 0, take.firedAt), 0.02f) << "the music plays before the shot";
    // Exact zero can be asked for because both runs render the same music up to the shot.
    EXPECT_EQ(Peak(take.shot, 0, take.firedAt), 0.0f) << "nothing of the shot before it was fired";
    EXPECT_GT(Peak(take.shot, take.firedAt, take.firedAt + kRate / 100), 0.3f)
        << "the crack is in the first 10 ms after the frame that fired it";
    // 48000 * 45 / 100 is 21600 frames. Fired near frame 24000, the shot ends near 45600, which
    // leaves about 2400 frames of the second to check.
    EXPECT_LT(Peak(take.shot, take.firedAt + kRate * 45 / 100, take.frames()), 1e-6f)
        << "and over once its 0.45 s have played";
}

TEST(AudioMix, TheEffectsGroupAtMinus80DbSilencesTheShotButNotTheMusic) {
    const ShotTake take = PlayShot(-80.0f);
    // As an amplitude, -80 dB is 10^(-80/20) = 0.0001, so even a full-scale shot stays ten times
    // below this bound.
    EXPECT_LT(Peak(take.shot, 0, take.frames()), 1e-3f);
    EXPECT_GT(Peak(take.mix, take.firedAt, take.frames()), 0.02f);
}

TEST(AudioMix, APausedApplicationOutputsSilenceAndResumesWhereItWas) {
    MissionMix mix;
    mix.world.StepFrames(20);
    const float musicAt = mix.music->time();
    mix.world.SetApplicationPause(true);
    const long long pausedFrom = mix.capture.frames();
    // Fired during the pause, so the silence checked below covers a new sound as well as the
    // music.
    mix.gun->PlayOneShot(ShippedClip("PistolShot"));
    mix.world.StepFrames(30);
    const long long pausedTo = mix.capture.frames();
    mix.world.SetApplicationPause(false);
    mix.world.StepFrames(10);
    EXPECT_GT(pausedTo - pausedFrom, kRate / 3) << "the device keeps being fed while paused";
    // The first frame after the pause was asked for may still carry the sound of its time.
    EXPECT_EQ(mix.capture.Peak(pausedFrom + kRate / 60 + 1, pausedTo), 0.0f);
    EXPECT_GT(mix.capture.Peak(pausedTo, mix.capture.frames()), 0.02f);
    // Had the music run on through the pause, it would be about 40 frames ahead here instead of
    // 10, far outside the two frames allowed.
    EXPECT_NEAR(mix.music->time(), musicAt + 10.0f / 60.0f, 2.0f / 60.0f)
        << "the music went on from where it stopped";
}

TEST(AudioMix, SpatialSoundFallsOffWithDistanceAndComesFromItsSide) {
    Capture capture;
    AudioSystem::SetOutput(&capture);
    {
        TestWorld world;
        world.Create("Ears")->AddComponent<engine::AudioListener>();
        struct Case {
            Vector3 at;
            float left, right;  // peak of each channel
        };
        std::vector<Case> cases = {{Vector3(4, 0, 0), 0, 0}, {Vector3(-40, 0, 0), 0, 0}};
        const AudioClipPtr shot = ShippedClip("EnemyRifleShot");
        // Taken by reference: the peaks are written back into the table, and the checks after the
        // loop compare one case with the other.
        for (Case& c : cases) {
            auto* go = world.Create("Soldier");
            go->transform()->SetPosition(c.at);
            auto* s = go->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->spatialBlend = 1.0f;
            // At 4 m the source is inside this distance and plays at full volume; at 40 m it
            // should be down to 8 / 40 = 0.2.
            s->minDistance = 8.0f;
            const long long from = capture.frames();
            s->PlayOneShot(shot);
            world.StepFrames(30);
            for (long long i = from; i < capture.frames(); ++i) {
                c.left = std::max(c.left, std::fabs(capture.samples[static_cast<size_t>(2 * i)]));
                c.right =
                    std::max(c.right, std::fabs(capture.samples[static_cast<size_t>(2 * i + 1)]));
            }
            // Keeps this soldier out of the next case's measurement, which starts at the current
            // end of the capture.
            go->SetActive(false);
        }
        EXPECT_GT(cases[0].right, 0.3f) << "near, within full-volume distance";
        EXPECT_LT(cases[0].left, 0.05f) << "heard from the right";
        // The ratio of the two peaks removes the clip's own loudness from the check.
        EXPECT_NEAR(cases[1].left / cases[0].right, 8.0f / 40.0f, 0.03f) << "8 m / 40 m";
        EXPECT_LT(cases[1].right, 0.01f);
    }
    // Detached after the world is gone and before the capture goes out of scope.
    AudioSystem::SetOutput(nullptr);
}

}  // namespace
