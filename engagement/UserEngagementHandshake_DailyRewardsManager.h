#pragma once

#include <functional>
#include <string>

#include "engagement/EngagementEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace UserEngagementContent {

namespace DailyRewardSystem {
class DailyRewardsManager;
class DailyRewardItemBase;
}  // namespace DailyRewardSystem

// Pays the daily rewards into the game's currencies and runs the videos of the ladder's
// steps. The last bridge created is the instance, and it outlives scene loads.
class UserEngagementHandshake_DailyRewardsManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<UserEngagementHandshake_DailyRewardsManager> instance;

    engine::Ref<DailyRewardSystem::DailyRewardsManager> dailyRewardsManager;
    std::string Currency1Icon = "coin";  // sprite-table names
    engine::Ref<engine::Transform> Currency1IconFinalPos;
    std::string Currency2Icon = "coin_pro";
    engine::Ref<engine::Transform> Currency2IconFinalPos;
    std::string MedKitIcon = "icon_med";
    engine::Ref<engine::Transform> MedKitIconFinalPos;
    engine::Ref<DailyRewardSystem::DailyRewardItemBase> DailyRewardItemBaseForRewarded;

    // The header belongs to a higher layer; the scene that has one refreshes its counter.
    std::function<void(DailyRewardSystem::DailyRewardType)> RefreshHeaderCounter;

    void DailyRewardToGive(const DailyRewardSystem::DailyRewardItemBase& slot);
    void AddGold(int Value);
    void AddGold_Pro(int Value);
    void AddMed(int Value);
    std::string GetRewardIcon(DailyRewardSystem::DailyRewardType RewardIs) const;
    engine::Transform* GetRewardIconFinalPos(DailyRewardSystem::DailyRewardType RewardIs) const;

    void OnCollectRewardedClicked_ForReward(DailyRewardSystem::DailyRewardItemBase* slot);
    void OnCollectRewardedClicked_RewardGiven();

protected:
    void Awake() override;
};

}  // namespace UserEngagementContent
