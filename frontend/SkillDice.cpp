#include "frontend/SkillDice.h"

#include <algorithm>
#include <cmath>

namespace frontend {

double SkillDice::Uniform() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

double SkillDice::Normal() {
    // Box-Muller; the second value is dropped so each draw costs the same two uniforms.
    const double u = std::max(Uniform(), 1e-12);
    const double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

double SkillDice::AtLeastZero(double mean, double spread) {
    return std::max(0.0, mean + spread * Normal());
}

}  // namespace frontend
