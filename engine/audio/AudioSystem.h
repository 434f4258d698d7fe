#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;

// Where mixed sound goes when the run is heard: a sound device, or a test's capture. Frames are
// interleaved stereo floats, nominally within [-1, 1].
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int sampleRate() const = 0;
    virtual void Write(const float* frames, int count) = 0;
};

// One recorded start of a sound.
struct AudioPlayRecord {
    AudioClipPtr clip;
    int frame = 0;              // Time::frameCount when it started
    double unscaledTime = 0.0;  // seconds of real time since the run began
    bool oneShot = false;
    float gain = 0.0f;  // the source's effective gain at that moment, × a one-shot's scale
    int sourceId = 0;   // instance id of the source
};

// Advances every enabled AudioSource by the real time of each frame, at the start of the frame
// (so a sound started during a frame counts from that frame's end), and keeps the record of what
// played: the last kPlayLogCapacity starts and a count per clip.
class AudioSystem : public WorldSystem {
public:
    static constexpr size_t kPlayLogCapacity = 256;

    AudioSystem();
    ~AudioSystem() override;

    // The current world's system, added on first use; null without a world.
    static AudioSystem* Get();
    static AudioSystem* Find();

    void OnFrameStart() override;

    // Process-wide, not owned; null (the default) keeps play simulated and decodes nothing.
    // While set, every frame first mixes the sound of its real time into the output, sample
    // for sample as the simulation plays it, then advances the sources.
    static void SetOutput(AudioOutput* output);
    static AudioOutput* output() { return output_; }

    // Mixes `count` frames of what is playing now, starting `offset` frames ahead, into `out`
    // (added to it) at `sampleRate`, without advancing anything. Allocates nothing.
    void Mix(float* out, int count, int sampleRate, long long offset = 0) const;

    const std::vector<AudioSource*>& sources() const { return sources_; }

    // Starts of this clip name since the system began (or since ResetPlayLog).
    int PlayCount(std::string_view clipName) const;
    int totalPlays() const { return totalPlays_; }
    // The recorded starts, oldest first; at most kPlayLogCapacity.
    size_t playLogSize() const { return logSize_; }
    const AudioPlayRecord& playLogEntry(size_t index) const;
    void ResetPlayLog();

    void Add_(AudioSource* s);
    void Remove_(AudioSource* s);
    void RecordPlay_(const AudioSource& source, const AudioClipPtr& clip, bool oneShot, float gain);

private:
    void MixSource(const AudioSource& s, float* out, int count, int sampleRate,
                   long long offset) const;

    static inline AudioOutput* output_ = nullptr;
    std::vector<float> mixBuffer_;
    long long framesMixed_ = 0;     // frames written to the output since it was set
    double outputStartClock_ = -1;  // real time at which the output's timeline began

    std::vector<AudioSource*> sources_;
    bool iterating_ = false;
    bool dirty_ = false;
    double lastClock_ = 0.0;

    std::vector<AudioPlayRecord> log_;  // ring of kPlayLogCapacity
    size_t logStart_ = 0;
    size_t logSize_ = 0;
    // Plays per clip, in order of first play: a game has a few dozen clips, and a first play
    // in the middle of a fight must not allocate.
    std::vector<std::pair<AudioClipPtr, int>> counts_;
    int totalPlays_ = 0;
};

}  // namespace engine
