#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

// Playback of one clip inside a legacy Animation. `time` is in seconds and keeps running past
// the length on looping clips; the component wraps it when it samples.
struct AnimationState {
    std::string name;
    AnimationClipPtr clip;
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 1.0f;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return clip ? time / clip->length : 0.0f; }
    void SetNormalizedTime(float t) {
        if (clip) time = t * clip->length;
    }
};

}  // namespace engine
