/*
 * Fills the win screen's reward box a step further and offers the reward once it is full. Start
 * repairs the stored fill and index, picks the current reward and launches FillProcess, which
 * animates the bar and saves the result. A full box leads to ShowUnlockButtons, where the reward
 * is taken through SelectedRewardsGiveCall, directly or after a rewarded video, or declined; a
 * part-filled box closes by itself. Closing goes through OnBtnOkClicked, which lets the win screen
 * show.
 */
#include "game/core/WinScreenRewardsScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/GameDataHandler.h"
#include "common/UiUtil.h"
#include "common/YieldWaitSecondsScript.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "services/CustomAdsScript.h"

using engine::PlayerPrefs;
using NorvaneMediation::CustomAdsScript;

namespace {
// The names must equal nameOfItem in the shop data, or IsGivable refuses every reward of that
// type. They are also the category names passed to the store when a reward is granted.
const char* CategoryName(ShopItemTypes type) {
    switch (type) {
        case ShopItemTypes::Character:
            return "Characters";
        case ShopItemTypes::Pistol:
            return "Pistols";
        case ShopItemTypes::Sniper:
            break;
    }
    return "Snipers";
}
}  // namespace

void WinScreenRewardsScript::Awake() {
    if (instance == nullptr) instance = this;
}

bool WinScreenRewardsScript::IsGivable(const WinScreenRewardsItemsData& reward) const {
    // Ids count from 0, so a category with 5 colours accepts 0 to 4. A category missing from the
    // shop data accepts none, and without a store only negative ids can be ruled out.
    if (reward.RewardsId < 0) return false;
    if (GameDataHandler* store = GameDataHandler::instance.get()) {
        for (const ShopItemsData& category : store->ShopDatas.shopItemsData)
            if (category.nameOfItem == CategoryName(reward.RewardTypeIs))
                return reward.RewardsId < category.numberOfItemColors;
        return false;
    }
    return true;
}

void WinScreenRewardsScript::Start() {
    // The -1 defaults stand for a value that was never stored, so a first run writes 0 for both.
    if (PlayerPrefs::GetFloat(kFillUpValueKey, -1.0f) <= -1.0f)
        PlayerPrefs::SetFloat(kFillUpValueKey, 0.0f);
    if (PlayerPrefs::GetInt(kRewardsListValueKey, -1) < 0)
        PlayerPrefs::SetInt(kRewardsListValueKey, 0);
    FillAmountValue = PlayerPrefs::GetFloat(kFillUpValueKey, 0.0f);
    // Written as a negated range because NaN fails every comparison and would slip past a test for
    // below 0 or above 1. NaN then becomes 0, as does -3, while 7.5 becomes 1.
    if (!(FillAmountValue >= 0.0f && FillAmountValue <= 1.0f)) {
        // A damaged fill: NaN would never reach full, and a value so large that a step no
        // longer changes it would fill forever. Keep what it says (empty or full) within the box.
        const float kept = FillAmountValue > 1.0f ? 1.0f : 0.0f;
        engine::Debug::LogWarning("[WinScreenRewards] stored fill ", FillAmountValue,
                                  " is not between 0 and 1; using ", kept);
        FillAmountValue = kept;
        PlayerPrefs::SetFloat(kFillUpValueKey, kept);
    }
    CurrentRewardIndex = PlayerPrefs::GetInt(kRewardsListValueKey, 0);

    // A broken entry is passed over, keeping the fill already earned for the next one.
    const int count = static_cast<int>(AllRewardsList.size());
    if (count == 0) engine::Debug::LogError("[WinScreenRewards] the reward box has no rewards");
    while (CurrentRewardIndex < count &&
           !IsGivable(AllRewardsList[static_cast<size_t>(CurrentRewardIndex)])) {
        engine::Debug::LogError("[WinScreenRewards] reward ", CurrentRewardIndex, " (\"",
                                AllRewardsList[static_cast<size_t>(CurrentRewardIndex)].RewardName,
                                "\") names no item of its shop category; skipped");
        ++CurrentRewardIndex;
        // Saved at once, so the next win screen starts behind the broken entry.
        PlayerPrefs::SetInt(kRewardsListValueKey, CurrentRewardIndex);
    }
    // Also taken when the list is empty. Returning here leaves the buttons unwired and starts no
    // fill.
    if (CurrentRewardIndex >= count) {
        // Every reward was handed out.
        OnBtnOkClicked();
        return;
    }

    // A copy of the entry, which the later grant reads; it does not depend on the stored index,
    // which moves on as soon as the box is full.
    CurrentReward = AllRewardsList[static_cast<size_t>(CurrentRewardIndex)];
    FillAmountValueIncPerWin = CurrentReward.FillAmountValueIncPerWin;
    UiUtil::SetSprite(BoxFillerBase, CurrentReward.RewardImage);
    if (BoxFillerBase) BoxFillerBase->SetNativeSize();
    UiUtil::SetSprite(BoxFiller, CurrentReward.RewardImage);
    ShowFill(FillAmountValue);
    UiUtil::Show(BtnUnlockFree, false);
    UiUtil::Show(BtnUnlock, false);
    UiUtil::Show(BtnNoThanksUnlock, false);
    if (BtnUnlock) BtnUnlock->onClick.AddListener(this, [this] { OnBtnUnlock(); });
    if (BtnNoThanksUnlock)
        BtnNoThanksUnlock->onClick.AddListener(this, [this] { OnBtnOkClicked(); });
    if (BtnUnlockFree)
        BtnUnlockFree->onClick.AddListener(this, [this] { SelectedRewardsGiveCall(); });
    StartCoroutine(FillProcess());
}

void WinScreenRewardsScript::ShowFill(float fill) {
    UiUtil::SetFill(BoxFiller.get(), fill);
    // Rounded to the nearest whole percent: 0.456 shows as 46%.
    UiUtil::SetText(BoxPercentageText,
                    std::to_string(static_cast<long>(std::lround(fill * 100.0f))) + "%");
}

engine::Coroutine WinScreenRewardsScript::FillProcess() {
    co_await YieldWaitSecondsScript::waitForSeconds0_5;
    // May exceed 1, as with 0.8 plus 0.3. The surplus is dropped, since a full box restarts from
    // 0.
    FillAmountValueNew = FillAmountValue + FillAmountValueIncPerWin;
    // The sound's length paces the steps; with no source or clip the wait is zero.
    const float tick =
        FillingSoundObject && FillingSoundObject->clip ? FillingSoundObject->clip->length : 0.0f;
    // A step of nothing would never reach the target.
    const float inc = FillAmountInc > 0.0f ? FillAmountInc : 0.01f;
    // Shows the old fill first and runs at least once. From 0.2 with a gain of 0.25 and steps of
    // 0.1 it shows 20, 30 and 40%, then leaves the loop at 0.5.
    do {
        ShowFill(FillAmountValue);
        FillAmountValue += inc;
        if (FillingSoundObject) FillingSoundObject->Play();
        co_await engine::WaitForSeconds(tick * FillSoundLengthMulti);
    } while (FillAmountValue < FillAmountValueNew);
    // Replaces the overshoot of the last step with the exact target, 0.45 in that example.
    FillAmountValue = std::min(FillAmountValueNew, 1.0f);
    ShowFill(FillAmountValue);
    PlayerPrefs::SetFloat(kFillUpValueKey, FillAmountValue);

    if (FillAmountValue >= 1.0f) {
        // The next reward starts filling even if this one is declined.
        PlayerPrefs::SetFloat(kFillUpValueKey, 0.0f);
        // Only the stored index advances. CurrentRewardIndex keeps naming the reward on offer,
        // which ShowUnlockButtons needs for its test against 0.
        PlayerPrefs::SetInt(kRewardsListValueKey, CurrentRewardIndex + 1);
        StartCoroutine(ShowUnlockButtons());
    } else {
        // The name must match the one OnBtnOkClicked cancels.
        Invoke("OnBtnOkClicked", 0.45f, &WinScreenRewardsScript::OnBtnOkClicked);
    }
}

engine::Coroutine WinScreenRewardsScript::ShowUnlockButtons() {
    co_await engine::nextFrame;
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    // Only the first reward in the list can be free, and only with the switch on. The free button
    // and the video and decline pair never show together.
    const bool freeFirst = facade && facade->FILLER_FREE_FIRST && CurrentRewardIndex == 0;
    UiUtil::Show(BtnUnlockFree, freeFirst);
    UiUtil::Show(BtnUnlock, !freeFirst);
    UiUtil::Show(BtnNoThanksUnlock, !freeFirst);
}

void WinScreenRewardsScript::OnBtnUnlock() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    // The video may end after this screen is gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<WinScreenRewardsScript> self = this;
    facade->ShowRewardedVideo("OnFillPanal_Reward", [self] {
        if (self) self->SelectedRewardsGiveCall();
    });
}

void WinScreenRewardsScript::SelectedRewardsGiveCall() {
    // One grant per screen, however often a button or the video callback arrives here.
    if (granted_) return;
    granted_ = true;
    if (GameDataHandler* store = GameDataHandler::instance.get()) {
        const char* category = CategoryName(CurrentReward.RewardTypeIs);
        // The item is unlocked first and then made the selected one of its category.
        store->SetUnlockItemDataOf(category, CurrentReward.RewardsId);
        store->SetSelectItemDataOf(category, CurrentReward.RewardsId);
    }
    engine::Debug::Log("[WinScreenRewards] granted \"", CurrentReward.RewardName, "\"");
    // Pistols and snipers both report as a weapon. The report goes out even when there is no store
    // to record the unlock.
    UserEngagementContent::UserEngagementHandshake_AchievementsManager::Report(
        CurrentReward.RewardTypeIs == ShopItemTypes::Character
            ? UserEngagementContent::AchievementType::UnlockCharacter
            : UserEngagementContent::AchievementType::UnlockWeapon);
    OnBtnOkClicked();
}

void WinScreenRewardsScript::OnBtnOkClicked() {
    // Drops a timed close that is still pending, so it cannot run a second time.
    CancelInvoke("OnBtnOkClicked");
    GameManager::ShowWinScreenNow = true;
    gameObject()->SetActive(false);
}
