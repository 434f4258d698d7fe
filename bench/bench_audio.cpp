// bench-deps: engine_audio
// The window's mix: 32 sources playing at once (shots, cries and music, some pitched, half of
// them placed in the world) mixed at 48 kHz, a device buffer of 1,024 frames per iteration. The
// goal is at most 1 % of one core, that is at most 10 ms of mixing per second of sound, with no
// allocation while mixing. "core_percent" is that share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 1024;
constexpr int kSources = 32;

// Returns null when the file does not decode and drops the error text, so the caller has to check
// every clip before using it.
engine::AudioClipPtr Clip(const char* name) {
    std::string error;
    auto pcm = engine::DecodeOggVorbis(
        engine::content::ContentPath(std::string("audio/") + name + ".ogg"), error);
    if (!pcm) return nullptr;
    // The cast makes this a fractional length in seconds. It has to be read before the decoded
    // samples are moved into the clip below.
    auto clip =
        engine::AudioClip::Create(name, static_cast<float>(pcm->frames()) / pcm->sampleRate);
    clip->SetPcm(std::move(pcm));
    return clip;
}

void BM_Mix32Sources(benchmark::State& state) {
    engine::World world;
    auto mixer = engine::AudioMixer::Create("Main");
    auto music = mixer->AddGroup("Music", "Master", -3.0f);
    auto sound = mixer->AddGroup("Sound");
    world.Step();
    engine::GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    const char* names[] = {"MusicMission1", "SniperShot",     "PistolShot", "Explosion1",
                           "HurtMale1",     "EnemyRifleShot", "FootStep",   "CoinBurst"};
    std::vector<engine::AudioClipPtr> clips;
    for (const char* n : names)
        clips.push_back(Clip(n));
    for (const auto& c : clips)
        if (!c) {
            state.SkipWithError("shipped clips do not decode");
            return;
        }
    // The clip and the pitch both repeat every 8 sources, so each clip is played by four sources
    // at one fixed pitch: sources 1, 9, 17 and 25 all play SniperShot at 0.85.
    for (int i = 0; i < kSources; ++i) {
        auto* go = engine::GameObject::Create("Source");
        go->transform()->SetPosition(engine::Vector3(static_cast<float>(i % 7) * 6.0f - 18.0f, 0,
                                                     static_cast<float>(i) * 2.0f));
        auto* s = go->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->clip = clips[static_cast<size_t>(i) % clips.size()];
        // Looping keeps short clips from running out, so the load stays at 32 sources however many
        // iterations run.
        s->loop = true;
        s->pitch = 0.8f + 0.05f * static_cast<float>(i % 8);
        s->volume = 0.5f;
        s->spatialBlend = i % 2 == 0 ? 1.0f : 0.0f;
        // Only source 0 goes through the music group; sources 8, 16 and 24 play the same music
        // clip through the sound group.
        s->outputAudioMixerGroup = i == 0 ? music : sound;
        s->Play();
    }
    engine::AudioSystem* system = engine::AudioSystem::Get();
    // Two floats per frame, 2,048 in all.
    std::vector<float> buffer(static_cast<size_t>(kBuffer) * 2);
    long long offset = 0;
    uint64_t allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // Cleared before the clock starts, so core_percent leaves this out, though the benchmark's
        // own time per iteration includes it.
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        const bench_support::AllocationWindow window;
        const auto start = std::chrono::steady_clock::now();
        system->Mix(buffer.data(), kBuffer, kRate, offset);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += window.count();
        // Wraps at 20 seconds, 960,000 frames. That is not a whole number of buffers, so the
        // remainder carries over: after 938 buffers 960,512 becomes 512.
        offset = (offset + kBuffer) % (kRate * 20);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Each iteration stands for 1024 / 48000 s, about 21.3 ms of sound, so 1 % of a core is about
    // 0.213 ms per Mix call.
    const double audioSeconds = static_cast<double>(state.iterations()) * kBuffer / kRate;
    state.counters["core_percent"] = 100.0 * seconds / audioSeconds;
    state.counters["allocs_per_buffer"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Items are frames, so the reported rate is frames mixed per second.
    state.SetItemsProcessed(state.iterations() * kBuffer);
}
BENCHMARK(BM_Mix32Sources);

}  // namespace

BENCHMARK_MAIN();
