/*
 * Turns a skill name into a set of limits by starting from the struct's defaults and overriding
 * them.
 */
#include "frontend/BotSkill.h"

namespace frontend {

std::optional<BotSkill> BotSkill::Named(std::string_view name) {
    BotSkill s;
    // The defaults are the expert values, so a field not set below, such as underFireSeconds,
    // stays the same for every skill.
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
    // Matching is exact, so "Expert" ends here too.
    return std::nullopt;
}

}  // namespace frontend
