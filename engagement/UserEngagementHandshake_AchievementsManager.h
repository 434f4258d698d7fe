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

namespace AchievementSystem {
class AchievementsManager;
class AchievementBaseData;
struct AchievementRewardInfo;
}  // namespace AchievementSystem

// Where the game meets the achievements: game events go in, rewards come out into the
// currencies. The last bridge created is the instance, and it outlives scene loads.
class UserEngagementHandshake_AchievementsManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<UserEngagementHandshake_AchievementsManager> instance;

    engine::Ref<AchievementSystem::AchievementsManager> achievementsManager;
    std::string Currency1Icon = "coin";  // sprite-table names
    engine::Ref<engine::Transform> Currency1IconFinalPos;
    std::string Currency2Icon = "coin_pro";
    engine::Ref<engine::Transform> Currency2IconFinalPos;
    std::string MedKitIcon = "icon_med";
    engine::Ref<engine::Transform> MedKitIconFinalPos;
    engine::Ref<AchievementSystem::AchievementBaseData> AchievementBaseForRewarded;

    // The header belongs to a higher layer; the scene that has one refreshes its counter.
    std::function<void(AchievementSystem::AchievementRewardType)> RefreshHeaderCounter;

    void CheckAchievementPoint(AchievementType achievementType);
    void AchievementRewardToGive(const AchievementSystem::AchievementRewardInfo& RewardData,
                                 bool Is2xRewarded);
    void AddGold(int Value);
    void AddGold_Pro(int Value);
    void AddMed(int Value);
    std::string GetRewardIcon(AchievementSystem::AchievementRewardType RewardIs) const;
    engine::Transform* GetRewardIconFinalPos(
        AchievementSystem::AchievementRewardType RewardIs) const;

    void OnCollectRewardedClicked_ForReward(AchievementSystem::AchievementBaseData* card);
    void OnCollectRewardedClicked_RewardGiven();

    // Reports one event if a bridge exists; callers need no check of their own.
    static void Report(AchievementType achievementType);

protected:
    void Awake() override;
};

}  // namespace UserEngagementContent
