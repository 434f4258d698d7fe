/*
 * Turns a random draw into one of the shared wait objects, so timed routines create none of their
 * own. The whole-number form picks by exact value, while the float form goes through
 * WaitForBracket.
 */
#include "common/YieldWaitSecondsScript.h"

#include "engine/core/Random.h"

const engine::WaitForSeconds& YieldWaitSecondsScript::GetRandomWaitForSeconds(int MinValue,
                                                                              int MaxValue) {
    switch (engine::Random::Range(MinValue, MaxValue)) {
        case 0:
            return waitForSeconds0;
        case 1:
            return waitForSeconds1;
        case 2:
            return waitForSeconds2;
        case 3:
            return waitForSeconds3;
        case 4:
            return waitForSeconds4;
        case 5:
            return waitForSeconds5;
        default:
            // Negative draws land here too, not just those above 5.
            return waitForSeconds6;
    }
}

const engine::WaitForSeconds& YieldWaitSecondsScript::WaitForBracket(float v) {
    // The first bound that holds wins, so order matters. A value of 0.6 fails 0.5, passes 0.7 and
    // gets the 0.5 s wait; exactly 1.0 gets 0.7 s. Values below 0.1 still wait 0.1 s, and anything
    // above 3 waits 3 s.
    if (v <= 0.2f) return waitForSeconds0_1;
    if (v <= 0.5f) return waitForSeconds0_2;
    if (v <= 0.7f) return waitForSeconds0_5;
    if (v <= 1.0f) return waitForSeconds0_7;
    if (v <= 1.2f) return waitForSeconds1;
    if (v <= 1.5f) return waitForSeconds1_2;
    if (v <= 1.7f) return waitForSeconds1_5;
    if (v <= 2.0f) return waitForSeconds1_7;
    if (v <= 2.2f) return waitForSeconds2;
    if (v <= 2.5f) return waitForSeconds2_2;
    if (v <= 2.7f) return waitForSeconds2_5;
    if (v <= 3.0f) return waitForSeconds2_7;
    return waitForSeconds3;
}

const engine::WaitForSeconds& YieldWaitSecondsScript::GetRandomWaitForSeconds(float MinValue,
                                                                              float MaxValue) {
    return WaitForBracket(engine::Random::Range(MinValue, MaxValue));
}
