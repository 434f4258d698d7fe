/*
 * Pays a daily-reward slot into the stored currencies and runs the video that unlocks a ladder
 * step's reward. The requested slot is held until the video's callback, which passes it to
 * DailyRewardsManager::DailyRewardUsed. Payment is a separate entry, DailyRewardToGive, which
 * reads kind and amount from the slot, updates the store and then notifies the header.
 */
#include "engagement/UserEngagementHandshake_DailyRewardsManager.h"

#include "common/GameDataHandler.h"
#include "engagement/DailyRewardItemBase.h"
#include "engagement/DailyRewardsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "services/CustomAdsScript.h"

namespace UserEngagementContent {

using DailyRewardSystem::DailyRewardType;

void UserEngagementHandshake_DailyRewardsManager::Awake() {
    instance = this;
    // The bridge outlives the scene, but the panel and header objects it refers to may not, so
    // those Refs can turn null.
    engine::Object::DontDestroyOnLoad(gameObject());
}

void UserEngagementHandshake_DailyRewardsManager::DailyRewardToGive(
    const DailyRewardSystem::DailyRewardItemBase& slot) {
    // The slot's amount is paid as it stands, with no doubling: a Gold_Pro slot of 25 adds 25.
    switch (slot.RewardIs) {
        case DailyRewardType::Gold:
            AddGold(slot.RewardValue);
            break;
        case DailyRewardType::Gold_Pro:
            AddGold_Pro(slot.RewardValue);
            break;
        case DailyRewardType::Med:
            AddMed(slot.RewardValue);
            break;
    }
}

void UserEngagementHandshake_DailyRewardsManager::AddGold(int Value) {
    // Store first, header second, so a counter reading the store shows the new total. With no
    // store the hook still runs.
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddGoldValue(Value);
    if (RefreshHeaderCounter) RefreshHeaderCounter(DailyRewardType::Gold);
}

void UserEngagementHandshake_DailyRewardsManager::AddGold_Pro(int Value) {
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddGoldProValue(Value);
    if (RefreshHeaderCounter) RefreshHeaderCounter(DailyRewardType::Gold_Pro);
}

void UserEngagementHandshake_DailyRewardsManager::AddMed(int Value) {
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddHealthKitValue(Value);
    if (RefreshHeaderCounter) RefreshHeaderCounter(DailyRewardType::Med);
}

std::string UserEngagementHandshake_DailyRewardsManager::GetRewardIcon(
    DailyRewardType RewardIs) const {
    switch (RewardIs) {
        case DailyRewardType::Gold_Pro:
            return Currency2Icon;
        case DailyRewardType::Med:
            return MedKitIcon;
        default:
            // Gold and any value outside the enum end up here.
            return Currency1Icon;
    }
}

engine::Transform* UserEngagementHandshake_DailyRewardsManager::GetRewardIconFinalPos(
    DailyRewardType RewardIs) const {
    switch (RewardIs) {
        case DailyRewardType::Gold:
            return Currency1IconFinalPos.get();
        case DailyRewardType::Gold_Pro:
            return Currency2IconFinalPos.get();
        case DailyRewardType::Med:
            return MedKitIconFinalPos.get();
    }
    // Reached only by a value outside the enum; a destroyed header transform also gives null, from
    // the cases above.
    return nullptr;
}

void UserEngagementHandshake_DailyRewardsManager::OnCollectRewardedClicked_ForReward(
    DailyRewardSystem::DailyRewardItemBase* slot) {
    // One waiting slot: a later request takes the reward over.
    DailyRewardItemBaseForRewarded = slot;
    if (NorvaneMediation::CustomAdsScript* facade =
            NorvaneMediation::CustomAdsScript::Instance.get()) {
        // Held as a Ref because the video can end after this bridge is gone.
        engine::Ref<UserEngagementHandshake_DailyRewardsManager> self = this;
        facade->ShowRewardedVideo("User Engagement DailyRewards", [self] {
            if (self) self->OnCollectRewardedClicked_RewardGiven();
        });
    }
}

void UserEngagementHandshake_DailyRewardsManager::OnCollectRewardedClicked_RewardGiven() {
    DailyRewardSystem::DailyRewardItemBase* slot = DailyRewardItemBaseForRewarded.get();
    // Emptied before the claim, so a second callback for the same video finds no slot and claims
    // nothing.
    DailyRewardItemBaseForRewarded = nullptr;
    if (slot == nullptr) return;
    // The false marks this as a ladder claim, not the day's free reward.
    if (DailyRewardSystem::DailyRewardsManager* m = dailyRewardsManager.get())
        m->DailyRewardUsed(slot, false);
}

}  // namespace UserEngagementContent
