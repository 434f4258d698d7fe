/*
 * Feeds interleaved stereo floats to SDL's device queue and bounds how much can wait there. Open
 * derives both the silent head start and the ceiling from the rate the device reports. Write
 * measures the free room on each call and drops the frames that do not fit, so delay cannot build
 * up.
 */
#include "frontend/window/SdlAudioOutput.h"

#include <SDL.h>

#include <vector>

namespace frontend {

namespace {
// What the device is primed with and the most the queue may hold: enough to ride over a slow
// frame, short enough that a shot is heard with its muzzle flash.
constexpr double kPrimeSeconds = 0.05;
constexpr double kMaxQueuedSeconds = 0.15;
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // The final 0 allows no change of format, so SDL converts for the hardware and a frame stays
    // two floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        // No object exists yet whose destructor would balance the init.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    out->device_ = device;
    out->rate_ = have.freq;
    out->maxQueued_ = static_cast<int>(kMaxQueuedSeconds * have.freq);
    // At 48000 Hz this is 2400 frames, or 4800 zero floats, against a ceiling of 7200 frames.
    const std::vector<float> prime(static_cast<size_t>(kPrimeSeconds * have.freq) * 2, 0.0f);
    SDL_QueueAudio(device, prime.data(), static_cast<Uint32>(prime.size() * sizeof(float)));
    // SDL opens devices paused. Starting after the priming means playback does not begin on an
    // empty queue.
    SDL_PauseAudioDevice(device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::queuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
}

void SdlAudioOutput::Write(const float* frames, int count) {
    if (count <= 0) return;
    const int room = maxQueued_ - queuedFrames();
    if (room <= 0) return;
    // With 7200 frames allowed and 7000 waiting, a write of 800 queues its first 200.
    const int n = count < room ? count : room;
    SDL_QueueAudio(device_, frames, static_cast<Uint32>(n) * 2 * sizeof(float));
}

}  // namespace frontend
