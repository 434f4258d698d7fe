/*
 * Shows one reward slot and passes its claim to the manager. SetupBaseData fills it,
 * RefreshItemProgress picks one of three looks and wires the button, and the manager calls back
 * with the new state and PlayCollected once a claim goes through.
 */
#include "engagement/DailyRewardItemBase.h"

#include "common/UiUtil.h"
#include "engagement/DailyRewardiconAnim.h"
#include "engagement/DailyRewardsManager.h"
#include "engagement/UserEngagementHandshake_DailyRewardsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UserEngagementContent::DailyRewardSystem {

void DailyRewardItemBase::SetupBaseData(const DailyRewardInfo& info, DailyRewardsManager* manager,
                                        DailyRewardItemState state) {
    RewardValue = info.RewardValue;
    RewardIs = info.RewardIs;
    BurstIconsValue = info.BurstIconsValue;
    dailyRewardsManager = manager;
    UserEngagementHandshake_DailyRewardsManager* bridge =
        manager ? manager->userEngagementHandshake.get() : nullptr;
    // Without a bridge the icon falls back to "coin" and has no place to fly to.
    iconSprite_ = bridge ? bridge->GetRewardIcon(RewardIs) : std::string("coin");
    iconTarget_ = bridge ? bridge->GetRewardIconFinalPos(RewardIs) : nullptr;
    // The authored sprite replaces the main picture only; the small images and the flying icons
    // keep the currency's icon.
    UiUtil::SetSprite(RewardIconImage, info.ShowSprite.empty() ? iconSprite_ : info.ShowSprite);
    UiUtil::SetText(RewardValueText,
                    DailyRewardStrings::RewardLabelStart + std::to_string(RewardValue));
    for (auto& image : dailyRewardIconImages)
        UiUtil::SetSprite(image, iconSprite_);
    RefreshItemProgress(state);
}

void DailyRewardItemBase::RefreshItemProgress(DailyRewardItemState state) {
    ItemStateIs = state;
    UiUtil::Show(LockedButton, state == DailyRewardItemState::Locked);
    UiUtil::Show(AvailableButton, state == DailyRewardItemState::Available);
    UiUtil::Show(CollectedButton, state == DailyRewardItemState::Collected);
    if (state != DailyRewardItemState::Available || !AvailableButton) return;
    // A slot can become Available more than once. Without the clearing, each time would add a
    // listener and one click would run them all.
    AvailableButton->onClick.RemoveAllListeners();
    engine::Ref<DailyRewardItemBase> self = this;
    AvailableButton->onClick.AddListener(this, [self] {
        DailyRewardItemBase* slot = self.get();
        DailyRewardsManager* m = slot ? slot->dailyRewardsManager.get() : nullptr;
        // The listener stays attached after a claim, so the state is tested again at the click.
        if (m == nullptr || slot->ItemStateIs != DailyRewardItemState::Available) return;
        // The free slot is paid straight away, while a ladder step goes through the handshake
        // first.
        if (slot->IsFree)
            m->OnCollectClicked(slot);
        else
            m->OnCollectRewardedClicked(slot);
    });
}

void DailyRewardItemBase::PlayCollected() {
    if (CollectionSound) CollectionSound->Play();
    // The icons take the current header's counter: the menu may have been rebuilt since set-up.
    UserEngagementHandshake_DailyRewardsManager* bridge =
        dailyRewardsManager ? dailyRewardsManager->userEngagementHandshake.get() : nullptr;
    engine::Transform* target =
        bridge ? bridge->GetRewardIconFinalPos(RewardIs) : iconTarget_.get();
    // The icons start from the reward picture, or from the slot itself if it has none.
    engine::Transform* origin = RewardIconImage ? RewardIconImage->transform() : transform();
    RewardIconAnimBase::Burst<DailyRewardiconAnim>(origin, iconSprite_, BurstIconsValue, target);
}

}  // namespace UserEngagementContent::DailyRewardSystem
