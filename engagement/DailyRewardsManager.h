#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engagement/DailyRewardsScriptable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace UserEngagementContent {
class UserEngagementHandshake_DailyRewardsManager;
}

namespace UserEngagementContent::DailyRewardSystem {

class DailyRewardItemBase;
class DailyRewardPointBase;
class DailyRewardIBtn;

// The daily-reward panel: a free reward and a ladder of video-gated steps per rolling day of
// 24 hours, the reward sets cycling as each ladder is climbed. The last one created is the
// instance.
class DailyRewardsManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<DailyRewardsManager> instance;

    static inline const std::string DataIndexKey = "_#UEs_DailyReward_DataIndex_";
    static inline const std::string RewardIndexKey = "_#UEs_DailyReward_RewardIndex_";
    static inline const std::string FreeRewardKey = "_#UEs_DailyReward_FreeReward_";
    static inline const std::string DateTimeCheckKey = "_#UEs_DailyReward_DateTimeCheck_";
    static inline const std::string DateTimeKey = "_#UEs_DailyReward_DateTime_";

    engine::Ref<UserEngagementHandshake_DailyRewardsManager> userEngagementHandshake;
    engine::Ref<engine::GameObject> DailyRewardsPanalBase;
    std::vector<DailyRewardsScriptable> AllDailyRewardsScriptables;
    engine::Ref<DailyRewardItemBase> FreeItem;
    std::vector<engine::Ref<DailyRewardItemBase>> AllItems;
    bool CanUsePoints = true;
    bool CanShowPoints = true;
    std::vector<engine::Ref<DailyRewardPointBase>> AllPoints;
    bool CanShowFill = true;
    engine::Ref<engine::Image> PointsFiller;
    std::vector<float> PointsFillValues;
    int CurrentDailyRewardsScriptableInUse = -1;  // index into AllDailyRewardsScriptables
    engine::Ref<DailyRewardIBtn> MainMenuDailyRewardBtn;
    int FillerIndex = -1;
    int TotalNumberofItems = -1;  // ladder slots, set at start
    bool AreAllCompleted = false;
    int DataIndex = -1;
    bool FreeRewardUsed = false;
    int RewardIndex = -1;
    std::string DateTimeSaved = "NULL";

    void IniAndCheckAllItemBases();
    // Whether the stored due moment has come (an unreadable one has: a new day).
    bool CheckIfNextDay();
    void DailyRewardUsed(DailyRewardItemBase* slot, bool IsFreeClicked);
    void OnCollectClicked(DailyRewardItemBase* slot);
    void OnCollectRewardedClicked(DailyRewardItemBase* slot);
    void OnCollectRewardedClicked_RewardGiven(DailyRewardItemBase* slot);
    void ShowAchievementPanal(bool Value);
    void SetMainMenuAchievementBtn(DailyRewardIBtn* button);
    void RefreshPointFiller();

    // The stored text of a due moment, and its reading (nullopt: unreadable).
    static std::string FormatDueMoment(int64_t localSeconds);
    static std::optional<int64_t> ParseDueMoment(const std::string& text);

protected:
    void Awake() override;
    void Start() override;

private:
    void StoreNextDueMoment();
    void HideMainMenuButton();
};

}  // namespace UserEngagementContent::DailyRewardSystem
