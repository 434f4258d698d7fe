#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"

namespace frontend {

// The sound device of the window: the game's mix, queued each frame on the main thread, played by
// SDL's own audio thread. None of our code runs on that thread, so nothing there can allocate or
// wait on the game. The queue is kept short: a frame that comes late leaves a gap of silence
// rather than sound that lags behind the picture.
class SdlAudioOutput : public engine::AudioOutput {
public:
    static constexpr int kSampleRate = 48000;

    // Null with SDL's reason when no device opens (no sound card, no driver).
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;

    int sampleRate() const override { return rate_; }
    void Write(const float* frames, int count) override;

    // Frames waiting in SDL's queue.
    int queuedFrames() const;

private:
    SdlAudioOutput() = default;
    uint32_t device_ = 0;
    int rate_ = kSampleRate;
    int maxQueued_ = 0;  // frames; writes beyond this are dropped
};

}  // namespace frontend
