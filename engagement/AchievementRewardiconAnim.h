#pragma once

#include "engagement/RewardIconAnimBase.h"

namespace UserEngagementContent::AchievementSystem {

// A flying icon of a collected achievement's reward line.
class AchievementRewardiconAnim : public RewardIconAnimBase {};

}  // namespace UserEngagementContent::AchievementSystem
