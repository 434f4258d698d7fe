#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// The ears of the scene. Its statics act on every sound, as the engine's: `volume` scales all
// output and `pause` holds every source that does not ignore it (pause menus use it while the
// time scale is 0, since sounds otherwise run on real time).
class AudioListener : public Behaviour {
public:
    static inline float volume = 1.0f;
    static inline bool pause = false;

    static void Reset_() {
        volume = 1.0f;
        pause = false;
    }
};

}  // namespace engine
