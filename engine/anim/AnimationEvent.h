#pragma once

#include <string>

namespace engine {

// A named call placed at a point of a state's clip, as authored with the clip. The parameters
// are optional; a handler reads the one its function expects.
struct AnimationEvent {
    std::string functionName;
    int functionHash = 0;  // AnimatorHash(functionName), so dispatch compares integers
    float time = 0.0f;     // normalised: 0 the clip's start, 1 its end
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

}  // namespace engine
