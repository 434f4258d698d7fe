#pragma once

#include "engine/coro/Coroutine.h"

// The shared waits every timed routine reuses instead of making its own. Game-time waits stretch
// with the time scale; the real-time one does not.
class YieldWaitSecondsScript {
public:
    static inline const engine::WaitForSeconds waitForSeconds0{0.0f};  // resumes on the next frame
    static inline const engine::WaitForSeconds waitForSeconds1{1.0f};
    static inline const engine::WaitForSeconds waitForSeconds2{2.0f};
    static inline const engine::WaitForSeconds waitForSeconds3{3.0f};
    static inline const engine::WaitForSeconds waitForSeconds4{4.0f};
    static inline const engine::WaitForSeconds waitForSeconds5{5.0f};
    static inline const engine::WaitForSeconds waitForSeconds6{6.0f};
    static inline const engine::WaitForSeconds waitForSeconds0_01{0.01f};
    static inline const engine::WaitForSeconds waitForSeconds0_05{0.05f};
    static inline const engine::WaitForSeconds waitForSeconds0_1{0.1f};
    static inline const engine::WaitForSeconds waitForSeconds0_2{0.2f};
    static inline const engine::WaitForSeconds waitForSeconds0_25{0.25f};
    static inline const engine::WaitForSeconds waitForSeconds0_3{0.3f};
    static inline const engine::WaitForSeconds waitForSeconds0_5{0.5f};
    static inline const engine::WaitForSeconds waitForSeconds0_7{0.7f};
    static inline const engine::WaitForSeconds waitForSeconds0_9{0.9f};
    static inline const engine::WaitForSeconds waitForSeconds1_2{1.2f};
    static inline const engine::WaitForSeconds waitForSeconds1_5{1.5f};
    static inline const engine::WaitForSeconds waitForSeconds1_7{1.7f};
    static inline const engine::WaitForSeconds waitForSeconds2_2{2.2f};
    static inline const engine::WaitForSeconds waitForSeconds2_5{2.5f};
    static inline const engine::WaitForSeconds waitForSeconds2_7{2.7f};
    static inline const engine::WaitForSecondsRealtime waitForSecondsRealtime3{3.0f};

    // A whole number of seconds drawn from [MinValue, MaxValue); draws above 5 give the 6 s wait.
    static const engine::WaitForSeconds& GetRandomWaitForSeconds(int MinValue, int MaxValue);
    // A duration drawn from [MinValue, MaxValue], rounded down to the cached wait below its
    // bracket.
    static const engine::WaitForSeconds& GetRandomWaitForSeconds(float MinValue, float MaxValue);
    // The bracket table on its own, for a value already drawn.
    static const engine::WaitForSeconds& WaitForBracket(float v);
};
