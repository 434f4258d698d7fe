/*
 * Holds the data side of legacy clips: sampling keyed curves, creating clips without keys, and a
 * process-wide registry that finds clips by name.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/NamedRegistry.h"

namespace engine {

namespace {
NamedRegistry<const AnimationClip>& Registry() {
    // Being local to the function, the registry is built on first use, whatever the order of
    // static initialisation.
    static NamedRegistry<const AnimationClip> registry;
    return registry;
}
}  // namespace

Vector3 AnimationCurve3::Evaluate(float time) const {
    if (keys.empty()) return Vector3::zero;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe3& b = keys[i];
        // Stops at the first key not before the time. With keys at 0, 1 and 3, time 2 lies between
        // 1 and 3 and blends by (2 - 1) / 2 = 0.5.
        if (time > b.time) continue;
        const Keyframe3& a = keys[i - 1];
        const float span = b.time - a.time;
        if (span <= 0.0f) return b.value;
        return Vector3::LerpUnclamped(a.value, b.value, (time - a.time) / span);
    }
    return keys.back().value;
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length,
                                                     WrapMode wrapMode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // Zero or negative lengths become 1, which keeps the length above 0 for wrapping.
    clip->length = length > 0.0f ? length : 1.0f;
    clip->wrapMode = wrapMode;
    return clip;
}

void AnimationClip::Register(std::shared_ptr<const AnimationClip> clip) {
    Registry().Register(std::move(clip));
}

std::shared_ptr<const AnimationClip> AnimationClip::Find(std::string_view name) {
    return Registry().Find(name);
}

void AnimationClip::ClearRegistry_() {
    Registry().Clear();
}

}  // namespace engine
