#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// The ears of the scene. Its statics act on every sound, as the engine's: `volume` scales all
// output and `pause` holds every source that does not ignore it (pause menus use it while the
// time scale is 0, since sounds otherwise run on real time). 3D sounds are heard from the
// listener enabled last.
class AudioListener : public Behaviour {
public:
    static inline float volume = 1.0f;
    static inline bool pause = false;

    static AudioListener* current() { return current_.get(); }

    static void Reset_() {
        volume = 1.0f;
        pause = false;
    }

protected:
    void InternalEnable() override { current_ = this; }
    void InternalDisable() override {
        if (current_.get() == this) current_ = nullptr;
    }

private:
    static inline Ref<AudioListener> current_;
};

}  // namespace engine
