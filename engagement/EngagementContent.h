#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engagement/AchievementsScriptable.h"
#include "engagement/DailyRewardsScriptable.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"

namespace UserEngagementContent {

// The authored reward sets and achievements (content/engagement/), validated when read: a bad
// amount, an empty ladder, a target of 0 or an unknown kind is an error naming file, JSON path
// and reason.
struct EngagementContent {
    static inline const char* kDailyRewardsFile = "engagement/daily_rewards.json";
    static inline const char* kAchievementsFile = "engagement/achievements.json";

    std::vector<DailyRewardSystem::DailyRewardsScriptable> rewardSets;
    std::vector<float> fillValues;  // the ladder's bar, one value per step
    std::vector<AchievementSystem::AchievementsScriptable> achievements;
    bool showCollected = false;  // CanShowUsedAchievement
    bool sortByTarget = true;    // CanDoValueWiseSort

    bool Load(engine::content::ContentErrors& errors);
    // Reads already-parsed documents (tests use these with their own fixtures).
    void ReadDailyRewards(const engine::content::JsonReader& root);
    void ReadAchievements(const engine::content::JsonReader& root);
};

}  // namespace UserEngagementContent
