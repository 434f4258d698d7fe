// The window's sound device, through SDL's disk driver: it plays what the queue holds into a
// file, in real time, as a sound card would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "frontend/window/SdlAudioOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using frontend::SdlAudioOutput;
using testing_support::TestWorld;

namespace {

std::vector<float> ReadFloats(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(out.size() * sizeof(float)),
              reinterpret_cast<char*>(out.data()));
    return out;
}

// Plays the pistol once on the effects group at `sfxDb` for about a second of real time and
// returns the loudest sample the device wrote.
float PlayedPeak(float sfxDb, const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    std::unique_ptr<SdlAudioOutput> device = SdlAudioOutput::Open(error);
    EXPECT_TRUE(device) << error;
    if (!device) return -1.0f;
    EXPECT_EQ(device->sampleRate(), SdlAudioOutput::kSampleRate);
    {
        TestWorld world;
        auto mixer = engine::AudioMixer::Create("Main");
        mixer->AddGroup("Sound");
        mixer->ExposeParameter("SfxVolume", "Sound");
        mixer->SetFloat("SfxVolume", sfxDb);
        std::string decodeError;
        auto pcm = engine::DecodeOggVorbis(
            std::string(SNIPER_CONTENT_SOURCE) + "/audio/PistolShot.ogg", decodeError);
        EXPECT_TRUE(pcm) << decodeError;
        auto clip = engine::AudioClip::Create("PistolShot", 0.45f);
        clip->SetPcm(pcm);
        auto* gun = world.Create("Gun")->AddComponent<engine::AudioSource>();
        gun->playOnAwake = false;
        gun->outputAudioMixerGroup = mixer->FindGroup("Sound");
        engine::AudioSystem::SetOutput(device.get());
        for (int frame = 0; frame < 60; ++frame) {
            if (frame == 10) gun->PlayOneShot(clip);
            world.Step();
            // The device takes sound at the pace of a clock on the wall, so frames do too.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        engine::AudioSystem::SetOutput(nullptr);
    }
    device.reset();
    const std::vector<float> written = ReadFloats(file);
    EXPECT_GT(written.size(), 2u * SdlAudioOutput::kSampleRate / 2) << "half a second or more";
    float peak = 0.0f;
    for (float s : written)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(SoundDevice, PlaysTheShotAndTheEffectsFaderSilencesIt) {
    testing_support::TempFolder folder("sniper-sound");
    EXPECT_GT(PlayedPeak(0.0f, (folder / "loud.raw").string()), 0.3f);
    EXPECT_LT(PlayedPeak(-80.0f, (folder / "silent.raw").string()), 1e-3f);
}

TEST(SoundDevice, NoDeviceIsAReasonNotACrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(SdlAudioOutput::Open(error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
