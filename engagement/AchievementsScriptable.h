#pragma once

#include <string>
#include <vector>

#include "engagement/EngagementEnums.h"

namespace UserEngagementContent::AchievementSystem {

struct AchievementRewardInfo {
    AchievementRewardType RewardIs = AchievementRewardType::Gold;
    int RewardPoints = 0;
    int BurstIconsValue = 0;  // flying icons on payout
};

// One achievement: authored values, then what a run computes from the store.
struct AchievementsScriptable {
    AchievementType AchievementTypeIs = AchievementType::KillEnemy;
    int TotalAchievementPoints = 5;  // the target count
    bool Can2xRewarded = true;
    std::vector<AchievementRewardInfo> RewardDatas;

    AchievementState AchievementIs = AchievementState::InProgress;
    int CurrentAchievementPoints = 0;
    float ProgressFill = 0.0f;  // 0 to 1
    std::string ProgressValue = "99/99";
    std::string InfoStringToShow;
    bool NeedToSetProgress = true;

    // Builds the description, loads state and count (creating absent keys with 0).
    void IniAndCheck();
    // Recomputes the progress texts when needed; whether it ran.
    bool SetProgressData();
    void AddCurrentAchievementPoints(int points);
    void SetState(AchievementState state);

    // The keys, built from the description by IniAndCheck: two achievements alike share them.
    const std::string& StateKey() const { return stateKey_; }
    const std::string& PointsKey() const { return pointsKey_; }

private:
    std::string stateKey_, pointsKey_;  // kept: a kill mid-fight builds no text
};

}  // namespace UserEngagementContent::AchievementSystem
