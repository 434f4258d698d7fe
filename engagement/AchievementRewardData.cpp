/*
 * Fills one reward line and later launches its flying icons. Setup both updates the visible icon
 * and text and stores the sprite, icon count and target that StartIconAnimation reads, so it has
 * to run before the animation.
 */
#include "engagement/AchievementRewardData.h"

#include "common/UiUtil.h"
#include "engagement/AchievementRewardiconAnim.h"
#include "engagement/AchievementStrings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UserEngagementContent::AchievementSystem {

void AchievementRewardData::Setup(const std::string& sprite, int amount, int burstIcons,
                                  engine::Transform* target) {
    IconSprite = sprite;
    BurstIconsValue = burstIcons;
    IconFinalPos = target;
    UiUtil::SetSprite(RewardsIconToShow, sprite);
    for (auto& image : achievementRewardIconImages)
        UiUtil::SetSprite(image, sprite);
    // The amount affects only this text; the number of flying icons comes separately from
    // burstIcons.
    UiUtil::SetText(RewardsTextToShow, AchievementStrings::Plus + std::to_string(amount));
}

void AchievementRewardData::StartIconAnimation() {
    // The icons start at the line's picture, or at the line itself when it has none.
    engine::Transform* origin = RewardsIconToShow ? RewardsIconToShow->transform() : transform();
    RewardIconAnimBase::Burst<AchievementRewardiconAnim>(origin, IconSprite, BurstIconsValue,
                                                         IconFinalPos.get());
}

}  // namespace UserEngagementContent::AchievementSystem
