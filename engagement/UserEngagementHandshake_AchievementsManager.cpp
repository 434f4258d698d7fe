/*
 * Passes game events to the achievements manager and pays achievement rewards into the stored
 * currencies. For a video reward, the card is remembered, the video is requested, and its callback
 * hands the card to the manager. Payment comes back through AchievementRewardToGive, which picks
 * the currency, updates the store and then notifies the header.
 */
#include "engagement/UserEngagementHandshake_AchievementsManager.h"

#include "common/GameDataHandler.h"
#include "engagement/AchievementBaseData.h"
#include "engagement/AchievementStrings.h"
#include "engagement/AchievementsManager.h"
#include "engagement/AchievementsScriptable.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "services/CustomAdsScript.h"

namespace UserEngagementContent {

using AchievementSystem::AchievementRewardType;

void UserEngagementHandshake_AchievementsManager::Awake() {
    instance = this;
    // This object survives scene changes but the header transforms it refers to may not, so their
    // Refs can become null between scenes.
    engine::Object::DontDestroyOnLoad(gameObject());
}

void UserEngagementHandshake_AchievementsManager::Report(AchievementType achievementType) {
    if (UserEngagementHandshake_AchievementsManager* bridge = instance.get())
        bridge->CheckAchievementPoint(achievementType);
}

void UserEngagementHandshake_AchievementsManager::CheckAchievementPoint(
    AchievementType achievementType) {
    // Logged before the manager is looked up, so dropped events show in the log as well.
    engine::Debug::LogVerbose("[Achievements] event ",
                              AchievementSystem::AchievementStrings::NameOf(achievementType));
    // A switched-off feature keeps its manager inactive: its events are dropped, as with none.
    if (AchievementSystem::AchievementsManager* m = achievementsManager.get())
        if (m->gameObject()->activeInHierarchy()) m->CheckAchievementPoint(achievementType);
}

void UserEngagementHandshake_AchievementsManager::AchievementRewardToGive(
    const AchievementSystem::AchievementRewardInfo& RewardData, bool Is2xRewarded) {
    // Doubling happens here, before the currency is chosen, so it applies to all three kinds
    // alike: 50 becomes 100.
    const int amount = Is2xRewarded ? RewardData.RewardPoints * 2 : RewardData.RewardPoints;
    switch (RewardData.RewardIs) {
        case AchievementRewardType::Gold:
            AddGold(amount);
            break;
        case AchievementRewardType::Gold_Pro:
            AddGold_Pro(amount);
            break;
        case AchievementRewardType::Med:
            AddMed(amount);
            break;
    }
}

void UserEngagementHandshake_AchievementsManager::AddGold(int Value) {
    // The store is updated before the header hook runs, so a counter that reads the store sees the
    // new total. The hook is tested because calling an empty std::function throws.
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddGoldValue(Value);
    if (RefreshHeaderCounter) RefreshHeaderCounter(AchievementRewardType::Gold);
}

void UserEngagementHandshake_AchievementsManager::AddGold_Pro(int Value) {
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddGoldProValue(Value);
    if (RefreshHeaderCounter) RefreshHeaderCounter(AchievementRewardType::Gold_Pro);
}

void UserEngagementHandshake_AchievementsManager::AddMed(int Value) {
    // Med rewards are counted as health kits in the store.
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddHealthKitValue(Value);
    if (RefreshHeaderCounter) RefreshHeaderCounter(AchievementRewardType::Med);
}

std::string UserEngagementHandshake_AchievementsManager::GetRewardIcon(
    AchievementRewardType RewardIs) const {
    switch (RewardIs) {
        case AchievementRewardType::Gold_Pro:
            return Currency2Icon;
        case AchievementRewardType::Med:
            return MedKitIcon;
        default:
            // Gold shares this branch with any value outside the enum, so a picture name is
            // returned in every case.
            return Currency1Icon;
    }
}

engine::Transform* UserEngagementHandshake_AchievementsManager::GetRewardIconFinalPos(
    AchievementRewardType RewardIs) const {
    switch (RewardIs) {
        case AchievementRewardType::Gold:
            // Null when the header transform is unset or destroyed; RewardIconAnimBase::Burst then
            // launches no icons.
            return Currency1IconFinalPos.get();
        case AchievementRewardType::Gold_Pro:
            return Currency2IconFinalPos.get();
        case AchievementRewardType::Med:
            return MedKitIconFinalPos.get();
    }
    return nullptr;
}

void UserEngagementHandshake_AchievementsManager::OnCollectRewardedClicked_ForReward(
    AchievementSystem::AchievementBaseData* card) {
    // One waiting card: a later request takes the reward over.
    AchievementBaseForRewarded = card;
    // Without an ads facade no video starts, and the card is not paid.
    if (NorvaneMediation::CustomAdsScript* facade =
            NorvaneMediation::CustomAdsScript::Instance.get()) {
        // The video may finish after this bridge is destroyed, so the callback holds a Ref and
        // checks it.
        engine::Ref<UserEngagementHandshake_AchievementsManager> self = this;
        facade->ShowRewardedVideo("User Engagement Achievements", [self] {
            if (self) self->OnCollectRewardedClicked_RewardGiven();
        });
    }
}

void UserEngagementHandshake_AchievementsManager::OnCollectRewardedClicked_RewardGiven() {
    AchievementSystem::AchievementBaseData* card = AchievementBaseForRewarded.get();
    // Cleared before the reward is handed on, so a repeated callback finds no card and cannot pay
    // twice for one request.
    AchievementBaseForRewarded = nullptr;
    // The card may have been destroyed while the video ran; then there is nothing to claim.
    if (card == nullptr) return;
    if (AchievementSystem::AchievementsManager* m = achievementsManager.get())
        m->AchievementUsed(card, true);
}

}  // namespace UserEngagementContent
