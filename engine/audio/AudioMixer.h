#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

// A tree of groups under "Master" with named parameters exposed to code. Each exposed
// parameter is the fader of one group, in decibels, as the game's volume settings expect:
// SetFloat("MusicVolume", 20 × log10(v)) scales everything routed to that group by v.
// Mixers are named assets made by code or content (AudioContent.h).
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    // A mixer with its "Master" group; not registered.
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }
    const AudioMixerGroupPtr& master() const { return groups_.front(); }
    const std::vector<AudioMixerGroupPtr>& groups() const { return groups_; }

    // A new group under `parent` (by name); null with a warning when the parent does not exist
    // or the name is taken.
    AudioMixerGroupPtr AddGroup(std::string groupName, std::string_view parent = "Master",
                                float volumeDb = 0.0f);
    AudioMixerGroupPtr FindGroup(std::string_view groupName) const;
    // Groups whose path ("Master/Music/Stingers") contains subPath, as the engine's search.
    std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view subPath) const;

    // Exposes the fader of a group under a parameter name; false when the group does not exist
    // or the name is taken.
    bool ExposeParameter(std::string parameterName, std::string_view groupName);
    // False for names that are not exposed, which leave everything unchanged.
    bool SetFloat(std::string_view parameterName, float dB);
    bool GetFloat(std::string_view parameterName, float& value) const;
    // Back to the authored value.
    bool ClearFloat(std::string_view parameterName);

    // Named assets, process-wide. Registering a name again replaces it.
    static void Register(std::shared_ptr<AudioMixer> mixer);
    static std::shared_ptr<AudioMixer> Find(std::string_view name);
    static void ClearRegistry_();

private:
    struct Exposed {
        std::string name;
        AudioMixerGroupPtr group;
    };
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    const Exposed* FindExposed(std::string_view parameterName) const;
    std::string PathOf(const AudioMixerGroup& g) const;

    std::string name_;
    std::vector<AudioMixerGroupPtr> groups_;  // master first
    std::vector<Exposed> exposed_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
