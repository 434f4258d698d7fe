#pragma once

#include <string>
#include <vector>

#include "engagement/EngagementEnums.h"

namespace UserEngagementContent::DailyRewardSystem {

struct DailyRewardInfo {
    DailyRewardType RewardIs = DailyRewardType::Gold;
    std::string ShowSprite;  // sprite-table name of the slot's picture
    int RewardValue = 0;
    int BurstIconsValue = 0;  // flying icons when claimed
};

// One reward set: today's free reward and the ladder, one entry per step.
struct DailyRewardsScriptable {
    DailyRewardInfo FreeRewardData;
    std::vector<DailyRewardInfo> RewardDatas;
};

struct DailyRewardStrings {
    static inline const std::string RewardLabelStart = "x ";
};

}  // namespace UserEngagementContent::DailyRewardSystem
