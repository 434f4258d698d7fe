#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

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

    // Named assets, process-wide like the engine's. Registering a name again replaces it.
    static void Register(AudioClipPtr clip);
    static AudioClipPtr Find(std::string_view name);
    static size_t registeredCount();
    static void ClearRegistry_();
};

}  // namespace engine
