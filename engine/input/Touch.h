#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;     // where the finger came down
    Vector2 deltaPosition;   // since the previous frame
    float deltaTime = 0.0f;  // unscaled seconds since the previous frame
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
