#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The world's seeded generator (xoshiro128**). Whole-number ranges exclude the upper bound,
// fractional ranges include it, as the engine's do; several game waits rely on that.
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static uint32_t NextUInt();

private:
    static inline uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};
};

}  // namespace engine
