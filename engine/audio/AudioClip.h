#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Decoded sound data: 16-bit samples, interleaved when there are two channels.
struct AudioPcm {
    int sampleRate = 0;
    int channels = 0;  // 1 or 2
    std::vector<short> samples;
    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
};
using AudioPcmPtr = std::shared_ptr<const AudioPcm>;

// A sound asset: a name, its length and where its data lives. Clips are shared and immutable;
// the clip table of the content folder registers them by name (AudioContent.h).
class AudioClip {
public:
    AudioClip(std::string name_, float length_, std::string file_ = {})
        : name(std::move(name_)), length(length_ > 0.0f ? length_ : 0.0f), file(std::move(file_)) {}

    const std::string name;
    const float length;      // seconds at pitch 1
    const std::string file;  // sound data, relative to the content folder; may be empty

    static AudioClipPtr Create(std::string name, float length, std::string file = {}) {
        return std::make_shared<const AudioClip>(std::move(name), length, std::move(file));
    }

    // The samples, once someone who wants to hear the clip decoded them; null in simulated
    // play, where only the length matters. Main thread only.
    const AudioPcm* pcm() const { return pcm_.get(); }
    void SetPcm(AudioPcmPtr pcm) const { pcm_ = std::move(pcm); }

    // Named assets, process-wide like the engine's. Registering a name again replaces it.
    static void Register(AudioClipPtr clip);
    static AudioClipPtr Find(std::string_view name);
    static size_t registeredCount();
    static void ClearRegistry_();
    // Every registered clip, in no order.
    static std::vector<AudioClipPtr> RegisteredClips();

private:
    mutable AudioPcmPtr pcm_;
};

}  // namespace engine
