#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engagement/EngagementEnums.h"

namespace UserEngagementContent::AchievementSystem {

// The texts achievements are described by; the description is also the stem of their stored
// keys, so these strings are part of the save format.
struct AchievementStrings {
    static inline const std::string Plus = "+";
    static inline const std::string Slash = "/";
    static inline const std::string Times = " Times";

    // "Kill Enemies " for KillEnemy; "" for a value outside the table.
    static std::string GetInfoMain(AchievementType type);
    // The enum's own name ("KillEnemy"), as content and reports write it; "" outside the table.
    static std::string_view NameOf(AchievementType type);
    static std::optional<AchievementType> FromName(std::string_view name);
};

}  // namespace UserEngagementContent::AchievementSystem
