/*
 * Holds the authored settings, the live cards and the badge count of the achievement list in one
 * component. Start builds the cards that the public methods then count on, pay and sort.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engagement/AchievementsScriptable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace UserEngagementContent {
class UserEngagementHandshake_AchievementsManager;
}

namespace UserEngagementContent::AchievementSystem {

class AchievementBaseData;
class AchievementRewardData;
class AchievementBtn;

// The achievement list: counts the game's events per achievement, makes them collectable at
// their targets and pays them once. The last one created is the instance.
class AchievementsManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<AchievementsManager> instance;

    // Templates: each makes one card or reward line under the given parent.
    using CardFactory = std::function<AchievementBaseData*(engine::Transform* parent)>;
    using RewardLineFactory = std::function<AchievementRewardData*(engine::Transform* parent)>;

    engine::Ref<UserEngagementHandshake_AchievementsManager> userEngagementHandshake;
    engine::Ref<engine::GameObject> AchievementsPanalBase;
    engine::Ref<engine::GameObject> AllCompletedBase;
    engine::Ref<engine::Transform> AchievementBaseSpwanArea;
    // Affects only cards in progress, smaller target first; Available ones lead either way.
    bool CanDoValueWiseSort = true;
    // Decides what a payout does to the card: true keeps it, sorted last; false removes and
    // destroys it.
    bool CanShowUsedAchievement = false;
    // Owns the achievements. Cards are handed raw pointers to them, so an entry must outlive its
    // card.
    std::vector<std::shared_ptr<AchievementsScriptable>> AllAchievementsScriptables;
    CardFactory AchievementBasePrefab;
    RewardLineFactory AchievementRewardPrefab;
    // In display order, not authored order; SortList moves entries, so an index must not be kept.
    std::vector<engine::Ref<AchievementBaseData>> AllAchievementInList;
    engine::Ref<AchievementBtn> MainMenuAchievementBtn;
    // True while NewAchievementNumber is above 0; the two change together.
    bool NewAchievementCheck = false;
    // Reached but not yet collected.
    int NewAchievementNumber = 0;
    bool AreAllCompleted = false;

    void CheckAchievementPoint(AchievementType achievementType);
    // Does nothing for a null card or one whose achievement is not Available. Is2xRewarded goes to
    // the handshake with each reward.
    void AchievementUsed(AchievementBaseData* card, bool Is2xRewarded);
    void ShowAchievementPanal(bool Value);
    void SetMainMenuAchievementBtn(AchievementBtn* button);
    void AddNewAchievement();
    void RemoveNewAchievement();
    int GetNewAchievementNumber() const { return NewAchievementNumber; }
    bool GetNewAchievementCheck() const { return NewAchievementCheck; }
    void RefreshMainMenuAchievementBtn();
    void SortList();

protected:
    void Awake() override;
    void Start() override;

private:
    void CheckAllCompleted();
};

}  // namespace UserEngagementContent::AchievementSystem
