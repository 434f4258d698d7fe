/*
 * Forwards the clip class's static calls to one process-wide registry of shared clips, looked up
 * by name.
 */
#include "engine/audio/AudioClip.h"

#include <vector>

#include "engine/core/NamedRegistry.h"

namespace engine {

namespace {
NamedRegistry<const AudioClip>& Registry() {
    // Built on the first call, so a clip registered during static initialization still finds it
    // ready.
    static NamedRegistry<const AudioClip> registry;
    return registry;
}
}  // namespace

void AudioClip::Register(AudioClipPtr clip) {
    Registry().Register(std::move(clip));
}

AudioClipPtr AudioClip::Find(std::string_view name) {
    return Registry().Find(name);
}

size_t AudioClip::registeredCount() {
    return Registry().size();
}

std::vector<AudioClipPtr> AudioClip::RegisteredClips() {
    return Registry().items();
}

void AudioClip::ClearRegistry_() {
    Registry().Clear();
}

}  // namespace engine
