#pragma once

#include "engagement/RewardIconAnimBase.h"

namespace UserEngagementContent::DailyRewardSystem {

// A flying icon of a claimed daily reward.
class DailyRewardiconAnim : public RewardIconAnimBase {};

}  // namespace UserEngagementContent::DailyRewardSystem
