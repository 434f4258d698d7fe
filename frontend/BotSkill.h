#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace frontend {

// How well the bot plays: the limits a person's eyes and hands put on what it does. `expert`
// has none of them and plays as the bot always has; the others are drawn from published human
// figures (docs/bot.md gives each one and where it comes from). Every draw comes from the
// skill's own generator, seeded from the run's seed, so a run with a skill is as repeatable as
// one without and the game's own random numbers are not touched.
struct BotSkill {
    std::string name = "expert";
    // Seconds from a target first being seen to the first move towards it: mean and spread.
    double reactionMean = 0, reactionSpread = 0;
    // Fastest turn of the view while aiming, degrees a second; 0: no limit.
    float turnRate = 0;
    // Aim error when the crosshair first comes to rest on a target, degrees (the spread of a
    // normal draw); it shrinks with the time the crosshair rests, halving every `aimHalfLife`
    // seconds, to no less than `aimTremor` (the hand's own shake, degrees).
    float aimErrorStart = 0, aimHalfLife = 0, aimTremor = 0;
    // Seconds after the scope is up before the view has settled and a shot is taken.
    double settleSeconds = 0;
    // Chance that a shot taken within `underFireSeconds` of a hit on the player is jerked off.
    float flinchChance = 0;
    float flinchDegrees = 0;
    double underFireSeconds = 1.0;
    // Seconds spent reading a pop-up before answering it.
    double popupSeconds = 0;

    bool limited() const { return name != "expert"; }

    // "novice", "average" or "expert"; nothing for any other word.
    static std::optional<BotSkill> Named(std::string_view name);
};

}  // namespace frontend
