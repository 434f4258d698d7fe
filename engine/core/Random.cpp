/*
 * Draws numbers, points and rotations from one shared four-word state. The helpers all end in
 * NextUInt, so a draw made by one caller moves the sequence on for the others, and repeating a run
 * needs the same seed and the same order of draws.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint32_t SplitMix(uint32_t& state) {
    uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint32_t st = seed;
    for (uint32_t& s : s_)
        s = SplitMix(st);
    // An all-zero state would yield zeros for good, since the step only shifts, rotates and xors.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum and uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because a span such as INT_MIN to INT_MAX does not fit an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw uniform enough for game use without a rejection loop.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    // For Range(0, 6), a draw of 0x80000000 gives r = 3; r stays below span, which keeps the
    // maximum out.
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can be drawn.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 6.2831853f;
    // Area grows with the square of the radius, so the root keeps points from crowding the centre.
    float r = std::sqrt(value());
    return Vector2(r * std::cos(angle), r * std::sin(angle));
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = value() * 6.2831853f;
    // Rounding could push the difference just below zero, where the root would be NaN.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

Vector3 Random::insideUnitSphere() {
    return onUnitSphere() * std::cbrt(value());
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
