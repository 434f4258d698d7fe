#pragma once

#include <string>
#include <vector>

#include "engagement/DailyRewardsScriptable.h"
#include "engagement/EngagementEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace UserEngagementContent::DailyRewardSystem {

class DailyRewardsManager;

// One slot of the panel: the free reward or a step of the ladder.
class DailyRewardItemBase : public engine::MonoBehaviour {
public:
    bool IsFree = false;
    int RewardValue = 0;
    DailyRewardType RewardIs = DailyRewardType::Gold;
    engine::Ref<engine::Image> RewardIconImage;
    engine::Ref<engine::Text> RewardValueText;
    std::vector<engine::Ref<engine::Image>> dailyRewardIconImages;  // take the currency's icon
    engine::Ref<engine::Button> LockedButton;
    engine::Ref<engine::Button> AvailableButton;
    engine::Ref<engine::Button> CollectedButton;
    engine::Ref<engine::AudioSource> CollectionSound;
    engine::Ref<DailyRewardsManager> dailyRewardsManager;
    DailyRewardItemState ItemStateIs = DailyRewardItemState::Locked;
    int BurstIconsValue = 0;

    void SetupBaseData(const DailyRewardInfo& info, DailyRewardsManager* manager,
                       DailyRewardItemState state);
    void RefreshItemProgress(DailyRewardItemState state);
    // The sound, the flying icons; the payout is the manager's.
    void PlayCollected();

private:
    engine::Ref<engine::Transform> iconTarget_;
    std::string iconSprite_;
};

}  // namespace UserEngagementContent::DailyRewardSystem
