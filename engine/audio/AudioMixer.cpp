/*
 * Holds a mixer's groups in a flat list while their parent pointers form the tree. A group is only
 * added under an existing one and its parent never changes afterwards, so every walk upwards ends
 * at Master. Exposed parameters are names bound to a group's fader: setting one moves the current
 * value, clearing one restores the authored value, and gain is worked out from the current faders
 * on demand.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/NamedRegistry.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
NamedRegistry<AudioMixer>& Registry() {
    static NamedRegistry<AudioMixer> registry;
    return registry;
}
}  // namespace

// NaN, which log10 gives for a negative setting, is tested apart because it compares false with
// both limits.
void AudioMixerGroup::SetVolume(float dB) {
    // log10(0) of a silenced setting is -inf; the fader bottoms out instead.
    volumeDb_ = std::isnan(dB) ? AudioMixer::kMinDb
                               : Mathf::Clamp(dB, AudioMixer::kMinDb, AudioMixer::kMaxDb);
}

// Gains multiply where decibels add: a group at -6 under Master at -20 gives about 0.5 × 0.1 =
// 0.05. A fader at -80 still contributes 0.0001, not zero.
float AudioMixerGroup::effectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_.get())
        gain *= std::pow(10.0f, g->volumeDb_ / 20.0f);
    return gain;
}

// Master is added here and not in the constructor because it needs a weak pointer to the mixer,
// which exists only once a shared pointer owns it.
AudioMixerPtr AudioMixer::Create(std::string name) {
    AudioMixerPtr m(new AudioMixer(std::move(name)));
    m->groups_.push_back(AudioMixerGroupPtr(new AudioMixerGroup("Master", m, nullptr, 0.0f)));
    return m;
}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string groupName, std::string_view parent,
                                        float volumeDb) {
    AudioMixerGroupPtr p = FindGroup(parent);
    if (!p) {
        Debug::LogWarning("[Audio] mixer ", name_, ": no parent group '", std::string(parent),
                          "' for '", groupName, "'");
        return nullptr;
    }
    if (FindGroup(groupName)) {
        Debug::LogWarning("[Audio] mixer ", name_, ": group '", groupName, "' exists already");
        return nullptr;
    }
    AudioMixerGroupPtr g(
        new AudioMixerGroup(std::move(groupName), weak_from_this(), std::move(p), 0.0f));
    // The authored value is copied after clamping, so a group added at 30 dB starts at 20 and
    // ClearFloat returns it to 20.
    g->SetVolume(volumeDb);
    g->authoredDb_ = g->volumeDb_;
    groups_.push_back(g);
    return g;
}

// Matches the bare name, not a path, so names are unique across the whole mixer and not just among
// siblings.
AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& g : groups_)
        if (g->name() == groupName) return g;
    return nullptr;
}

std::string AudioMixer::PathOf(const AudioMixerGroup& g) const {
    std::string path = g.name();
    for (const AudioMixerGroup* p = g.parent().get(); p != nullptr; p = p->parent().get())
        path = p->name() + "/" + path;
    return path;
}

// A plain substring test: "Music" also finds "Master/Music/Stingers", and "Master" finds every
// group.
std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroupPtr> out;
    for (const auto& g : groups_)
        if (PathOf(*g).find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

// Several parameters may share one group; they then move the same fader and the last set wins.
bool AudioMixer::ExposeParameter(std::string parameterName, std::string_view groupName) {
    AudioMixerGroupPtr g = FindGroup(groupName);
    if (!g || FindExposed(parameterName) != nullptr) return false;
    exposed_.push_back(Exposed{std::move(parameterName), std::move(g)});
    return true;
}

// The pointer leads into exposed_, so it must not be kept across an ExposeParameter call, which
// can reallocate the vector.
const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameterName) const {
    for (const auto& e : exposed_)
        if (e.name == parameterName) return &e;
    return nullptr;
}

// True means the name was found, not that the value was kept as given: after setting 30, GetFloat
// reads 20.
bool AudioMixer::SetFloat(std::string_view parameterName, float dB) {
    const Exposed* e = FindExposed(parameterName);
    if (e == nullptr) return false;
    e->group->SetVolume(dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& value) const {
    const Exposed* e = FindExposed(parameterName);
    if (e == nullptr) return false;
    value = e->group->volume();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameterName) {
    const Exposed* e = FindExposed(parameterName);
    if (e == nullptr) return false;
    e->group->volumeDb_ = e->group->authoredDb_;
    return true;
}

void AudioMixer::Register(AudioMixerPtr mixer) {
    Registry().Register(std::move(mixer));
}

AudioMixerPtr AudioMixer::Find(std::string_view name) {
    return Registry().Find(name);
}

void AudioMixer::ClearRegistry_() {
    Registry().Clear();
}

}  // namespace engine
