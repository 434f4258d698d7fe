#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationSystem;

// The legacy clip player the menus use: named clips, one playing at a time, advanced by game
// time in the animation stage. A clip that plays once stops (isPlaying false) when its length
// has passed and leaves its last pose; Loop and PingPong run until stopped; ClampForever holds
// the last pose and keeps counting as playing, as in the engine. Clips with keyed transform
// properties pose this object (or the child their path names) as they play.
class Animation : public Behaviour {
public:
    Animation() = default;
    ~Animation() override;

    AnimationClipPtr clip;  // the default clip, played by Play() and on enable
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // for clips whose own mode is Default

    // Adds (or replaces) a state for the clip under newName (default: the clip's name). Pointers
    // from GetState stay valid until that name is removed.
    void AddClip(AnimationClipPtr newClip, std::string_view newName = {});
    // A clip without keys, for timing only.
    void AddClip(std::string clipName, float length, WrapMode mode = WrapMode::Default);
    void RemoveClip(std::string_view clipName);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* GetState(std::string_view stateName);
    const AnimationState* GetState(std::string_view stateName) const;
    AnimationState* operator[](std::string_view stateName) { return GetState(stateName); }

    // Plays the named clip and stops the others; a clip already playing is not rewound, as in
    // the engine. False when there is no such clip (or no default clip).
    bool Play();
    bool Play(std::string_view stateName);
    // No blending is simulated: the clip starts at once.
    void CrossFade(std::string_view stateName, float fadeLength = 0.3f) {
        (void)fadeLength;
        Play(stateName);
    }
    void Stop();
    void Stop(std::string_view stateName);
    void Rewind();
    void Rewind(std::string_view stateName);
    // Applies the keyed properties of the playing clips at their current time.
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(std::string_view stateName) const;

    // Engine use: the animation stage of the frame.
    void Tick_();

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    friend class AnimationSystem;

    WrapMode EffectiveMode(const AnimationState& s) const;
    void Apply(const AnimationState& s, float clipTime);

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationSystem* system_ = nullptr;
    size_t systemIndex_ = SIZE_MAX;
};

}  // namespace engine
