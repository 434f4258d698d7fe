#pragma once

#include <string>

#include "engine/core/Event.h"

namespace engine {

// Application-level state and events. Pause and quit are raised by the front end (window focus,
// a signal, the platform layer) through the world, which also tells every behaviour.
struct Application {
    static inline int targetFrameRate = -1;  // frames per second the front end paces to; -1: free
    static inline bool isPlaying = false;
    static inline bool isPaused = false;
    static inline std::string version = "1.0.0";
    static inline std::string identifier = "com.studio.sniper";

    // Asks the run to end after the current frame.
    static void Quit(int exitCode = 0);
    static bool quitRequested() { return quitRequested_; }
    static int exitCode() { return exitCode_; }

    static inline Event<bool> pauseChanged;  // true when paused
    static inline Event<> quitting;
    static inline Event<> lowMemory;

    static void Reset_();

private:
    static inline bool quitRequested_ = false;
    static inline int exitCode_ = 0;
};

}  // namespace engine
