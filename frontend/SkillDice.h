#pragma once

#include <cstdint>

namespace frontend {

// The skill's dice: a small seeded generator of its own (splitmix64).
class SkillDice {
public:
    explicit SkillDice(uint64_t seed = 1) : state_(seed * 0x9E3779B97F4A7C15ull + 0x5851F42Dull) {}
    double Uniform();  // [0, 1)
    double Normal();   // mean 0, spread 1
    // A normal draw around `mean`, never below zero.
    double AtLeastZero(double mean, double spread);

private:
    uint64_t state_;
};

}  // namespace frontend
