#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioMixer;

// One bus of a mixer. Its fader is in decibels (0 = unchanged); a sound routed here is scaled by
// the faders of this group and of every group above it.
class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    // Null once the mixer has gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    float volume() const { return volumeDb_; }  // dB
    // Clamped to the engine's fader range, -80 to +20 dB.
    void SetVolume(float dB);
    // 10^(dB / 20) of this fader and every fader above it.
    float effectiveGain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer,
                    std::shared_ptr<AudioMixerGroup> parent, float volumeDb)
        : name_(std::move(name)),
          mixer_(std::move(mixer)),
          parent_(std::move(parent)),
          volumeDb_(volumeDb),
          authoredDb_(volumeDb) {}

    std::string name_;
    std::weak_ptr<AudioMixer> mixer_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
    float authoredDb_ = 0.0f;  // what ClearFloat goes back to
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

}  // namespace engine
