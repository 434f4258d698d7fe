#pragma once

#include "engine/math/Rect.h"

namespace engine {

// The display the game draws to, in pixels. The platform layer or the window front end sets it;
// cameras take their aspect from it and layouts their scale and safe area.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 160.0f;
    // Area not covered by notches or rounded corners, in pixels from the bottom left.
    static inline Rect safeArea{0, 0, 1280, 720};

    static void SetResolution(int w, int h) {
        width = w;
        height = h;
        safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace engine
