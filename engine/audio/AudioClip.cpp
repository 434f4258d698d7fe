#include "engine/audio/AudioClip.h"

#include <vector>

namespace engine {

namespace {
std::vector<AudioClipPtr>& Registry() {
    static std::vector<AudioClipPtr> registry;
    return registry;
}
}  // namespace

void AudioClip::Register(AudioClipPtr clip) {
    if (!clip) return;
    for (auto& c : Registry())
        if (c->name == clip->name) {
            c = std::move(clip);
            return;
        }
    Registry().push_back(std::move(clip));
}

AudioClipPtr AudioClip::Find(std::string_view name) {
    for (const auto& c : Registry())
        if (c->name == name) return c;
    return nullptr;
}

size_t AudioClip::registeredCount() {
    return Registry().size();
}

void AudioClip::ClearRegistry_() {
    Registry().clear();
}

}  // namespace engine
