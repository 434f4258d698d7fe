#pragma once

#include <string_view>

#include "engine/anim/AnimatorHash.h"

namespace engine {

// A snapshot of where a layer's state machine is, as the engine reports it. normalizedTime keeps
// counting past 1: its integer part is the number of completed loops (or, for a clip that does
// not loop, how far past its end the state has been held).
struct AnimatorStateInfo {
    int shortNameHash = 0;  // hash of "Run"
    int fullPathHash = 0;   // hash of "Base Layer.Run"
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds the state takes at its own speed
    float speed = 1.0f;            // the state's authored speed
    float speedMultiplier = 1.0f;  // from the state's speed parameter, 1 without one
    bool loop = false;

    // Accepts the short name or the layer-qualified path, as the engine.
    bool IsName(std::string_view name) const {
        const int h = AnimatorHash(name);
        return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
    }
};

}  // namespace engine
