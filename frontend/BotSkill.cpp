#include "frontend/BotSkill.h"

#include <algorithm>
#include <cmath>

namespace frontend {

std::optional<BotSkill> BotSkill::Named(std::string_view name) {
    BotSkill s;
    if (name == "expert") return s;
    if (name == "average") {
        s.name = "average";
        s.reactionMean = 0.45;
        s.reactionSpread = 0.10;
        s.turnRate = 200.0f;
        s.aimErrorStart = 0.9f;
        s.aimHalfLife = 0.35f;
        s.aimTremor = 0.08f;
        s.settleSeconds = 0.45;
        s.flinchChance = 0.25f;
        s.flinchDegrees = 2.0f;
        s.popupSeconds = 1.5;
        return s;
    }
    if (name == "novice") {
        s.name = "novice";
        s.reactionMean = 0.70;
        s.reactionSpread = 0.18;
        s.turnRate = 120.0f;
        s.aimErrorStart = 1.6f;
        s.aimHalfLife = 0.5f;
        s.aimTremor = 0.15f;
        s.settleSeconds = 0.8;
        s.flinchChance = 0.5f;
        s.flinchDegrees = 3.0f;
        s.popupSeconds = 3.0;
        return s;
    }
    return std::nullopt;
}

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
