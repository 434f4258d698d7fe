/*
 * Declares the card that shows one achievement with its progress, reward lines and collect
 * buttons. The interface references are tested or passed to null-tolerant setters, so a card may
 * lack some of them. SetupCard supplies the manager and the record, and the refresh and state
 * methods then work from those two. The record is held by raw pointer, so it must outlive the
 * card's use of it.
 */
#pragma once

#include <vector>

#include "engagement/EngagementEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class AudioSource;
class Behaviour;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace UserEngagementContent::AchievementSystem {

class AchievementsManager;
class AchievementRewardData;
struct AchievementsScriptable;

// One card of the achievement list.
class AchievementBaseData : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Text>> AchievementInfoText;
    engine::Ref<engine::GameObject> AchievementAvailableBase;
    engine::Ref<engine::GameObject> AchievementUsedBase;
    engine::Ref<engine::Button> CollectButton;
    // Enabled only while the reward can be collected, and switched off again in progress.
    engine::Ref<engine::Behaviour> CollectButtonAnimator;
    engine::Ref<engine::Text> CollectBtnText;
    engine::Color CollectBtnTextActiveColor = engine::Color(1, 1, 1, 1);
    engine::Color CollectBtnTextDeactiveColor = engine::Color(0.6f, 0.6f, 0.6f, 1);
    engine::Ref<engine::Button> CollectRewardedButton;
    engine::Ref<engine::Behaviour> CollectRewardedButtonAnimator;
    engine::Ref<engine::Text> CollectRewardedBtnText;
    engine::Color CollectRewardedBtnTextActiveColor = engine::Color(1, 1, 1, 1);
    engine::Color CollectRewardedBtnTextDeactiveColor = engine::Color(0.6f, 0.6f, 0.6f, 1);
    engine::Ref<engine::GameObject> CollectedLabel;
    engine::Ref<engine::Image> ProgressFiller;
    engine::Ref<engine::Text> ProgressText;
    // Parent of the reward lines; when null they go under the card's own transform.
    engine::Ref<engine::Transform> RewardsToGetBase;
    engine::Ref<engine::AudioSource> CollectionSound;
    engine::Ref<AchievementsManager> achievementsManager;
    AchievementsScriptable* MyAchievementsScriptable = nullptr;  // owned by the manager's list
    // Rebuilt by each SetupCard, and may hold fewer entries than the record has rewards when a
    // line could not be made.
    std::vector<engine::Ref<AchievementRewardData>> MyRewardDatas;
    // Last state given to SetItemValue; assigning it directly would not update the buttons.
    AchievementState AchievementStateIs = AchievementState::InProgress;

    void SetupCard(AchievementsManager* manager, AchievementsScriptable* achievement);
    // True redraws regardless of what the record's progress update returns.
    void RefreshItemProgress(bool IgnoreScritpableCheck);
    void SetItemValue(AchievementState state);
    void PlayCollected();
    void OnCollectClicked();
    void OnCollectRewardedClicked();
};

}  // namespace UserEngagementContent::AchievementSystem
