#pragma once

namespace engine {

// Game time, updated by the world at the start of every frame. Readers use the fields; game
// code writes only `timeScale` (and `fixedDeltaTime`, rarely).
struct Time {
    static inline float deltaTime = 0.0f;          // seconds of game time this frame (scaled)
    static inline float unscaledDeltaTime = 0.0f;  // seconds of real frame time
    static inline float time = 0.0f;               // game time since start
    static inline double timeAsDouble = 0.0;
    static inline float unscaledTime = 0.0f;
    static inline double unscaledTimeAsDouble = 0.0;
    static inline float realtimeSinceStartup = 0.0f;  // wall clock in real runs, sim clock headless
    static inline float fixedTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps fixed steps after a long frame
    static inline float timeScale = 1.0f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset_() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
        timeAsDouble = unscaledTimeAsDouble = 0;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        timeScale = 1.0f;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
