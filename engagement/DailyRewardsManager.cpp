/*
 * Runs a daily round of one free reward and a ladder of steps claimed in order. Start loads the
 * stored progress, resets it once the due moment has passed and sets up the slots. A free claim
 * comes straight from its slot and a step comes back through the handshake, but both end in
 * DailyRewardUsed. RewardIndex is the shared position on the ladder: slots below it are collected,
 * the one at it is available and those above are locked. Claims are written to PlayerPrefs as they
 * happen, so a restart resumes the same day.
 */
#include "engagement/DailyRewardsManager.h"

#include <algorithm>

#include "common/UiUtil.h"
#include "engagement/DailyRewardIBtn.h"
#include "engagement/DailyRewardItemBase.h"
#include "engagement/DailyRewardPointBase.h"
#include "engagement/UserEngagementHandshake_DailyRewardsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"

namespace UserEngagementContent::DailyRewardSystem {

using engine::PlayerPrefs;

namespace {

// In seconds, the unit in which due moments are calculated and compared.
constexpr int64_t kDay = 24 * 60 * 60;

int ReadOrCreate(const std::string& key, int absent) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, absent);
    return PlayerPrefs::GetInt(key, absent);
}

}  // namespace

std::string DailyRewardsManager::FormatDueMoment(int64_t localSeconds) {
    return engine::DeviceClock::Format(localSeconds);
}

std::optional<int64_t> DailyRewardsManager::ParseDueMoment(const std::string& text) {
    return engine::DeviceClock::Parse(text);
}

void DailyRewardsManager::Awake() {
    instance = this;
}

void DailyRewardsManager::Start() {
    IniAndCheckAllItemBases();
}

void DailyRewardsManager::StoreNextDueMoment() {
    // A day is 24 hours from this moment, not until midnight: stored at 18:00, it is due at 18:00
    // on the next day.
    DateTimeSaved = FormatDueMoment(engine::DeviceClock::Now() + kDay);
    PlayerPrefs::SetString(DateTimeKey, DateTimeSaved);
}

bool DailyRewardsManager::CheckIfNextDay() {
    const std::optional<int64_t> due = ParseDueMoment(DateTimeSaved);
    if (!due) {
        // Losing a day's claims is the lesser harm than never giving a new day again.
        engine::Debug::LogWarning("[DailyRewards] the stored due moment \"", DateTimeSaved,
                                  "\" cannot be read; today counts as a new day");
        return true;
    }
    // The due moment itself already counts as the next day. An absence of several days still gives
    // only one new day, as the next due moment is set from now.
    return engine::DeviceClock::Now() >= *due;
}

void DailyRewardsManager::IniAndCheckAllItemBases() {
    TotalNumberofItems = static_cast<int>(AllItems.size());
    // -1 stands for an absent key, so this runs on the first launch only and gives that day its
    // due moment.
    if (PlayerPrefs::GetInt(DateTimeCheckKey, -1) == -1) {
        PlayerPrefs::SetInt(DateTimeCheckKey, 0);
        StoreNextDueMoment();
    }
    // Read after the first-launch write above, so that CheckIfNextDay has a moment to compare
    // with.
    DateTimeSaved = PlayerPrefs::GetString(DateTimeKey, "NULL");
    DataIndex = ReadOrCreate(DataIndexKey, 0);
    const int sets = static_cast<int>(AllDailyRewardsScriptables.size());
    if (DataIndex < 0 || (sets > 0 && DataIndex >= sets)) {
        // Fewer sets than when it was stored (or damage): start the cycle again.
        engine::Debug::LogWarning("[DailyRewards] stored reward set ", DataIndex, " of ", sets,
                                  " sets; using set 0");
        DataIndex = 0;
        PlayerPrefs::SetInt(DataIndexKey, 0);
    }
    // The reset has to come before the two reads below. It clears the claims but not DataIndex, so
    // a ladder left halfway starts again from its first step with the same set.
    if (CheckIfNextDay()) {
        StoreNextDueMoment();
        PlayerPrefs::SetInt(RewardIndexKey, 0);
        PlayerPrefs::SetInt(FreeRewardKey, 0);
    }
    // A negative stored position counts as 0.
    RewardIndex = std::max(0, ReadOrCreate(RewardIndexKey, 0));
    FreeRewardUsed = ReadOrCreate(FreeRewardKey, 0) == 1;

    // Both parts must be done. The slots are then left as they are and only the button is retired.
    if (RewardIndex >= TotalNumberofItems && FreeRewardUsed) {
        AreAllCompleted = true;
        HideMainMenuButton();
        return;
    }
    AreAllCompleted = false;
    if (sets == 0) return;
    CurrentDailyRewardsScriptableInUse = DataIndex;
    const DailyRewardsScriptable& set = AllDailyRewardsScriptables[static_cast<size_t>(DataIndex)];
    if (DailyRewardItemBase* free = FreeItem.get()) {
        free->IsFree = true;
        free->SetupBaseData(
            set.FreeRewardData, this,
            FreeRewardUsed ? DailyRewardItemState::Collected : DailyRewardItemState::Available);
    }
    for (int i = 0; i < TotalNumberofItems; ++i) {
        DailyRewardItemBase* slot = AllItems[static_cast<size_t>(i)].get();
        if (slot == nullptr) continue;
        slot->IsFree = false;
        // Content checks that a ladder fills the slots; a short one leaves its slots locked.
        const DailyRewardInfo info = static_cast<size_t>(i) < set.RewardDatas.size()
                                         ? set.RewardDatas[static_cast<size_t>(i)]
                                         : DailyRewardInfo{};
        // With RewardIndex 2 and five slots, 0 and 1 are collected, 2 is available, and 3 and 4
        // are locked.
        slot->SetupBaseData(info, this,
                            i < RewardIndex    ? DailyRewardItemState::Collected
                            : i == RewardIndex ? DailyRewardItemState::Available
                                               : DailyRewardItemState::Locked);
    }
    RefreshPointFiller();
}

void DailyRewardsManager::OnCollectClicked(DailyRewardItemBase* slot) {
    DailyRewardUsed(slot, true);
}

// Nothing is paid here. The claim goes through only when OnCollectRewardedClicked_RewardGiven is
// called with the slot.
void DailyRewardsManager::OnCollectRewardedClicked(DailyRewardItemBase* slot) {
    if (UserEngagementHandshake_DailyRewardsManager* bridge = userEngagementHandshake.get())
        bridge->OnCollectRewardedClicked_ForReward(slot);
}

void DailyRewardsManager::OnCollectRewardedClicked_RewardGiven(DailyRewardItemBase* slot) {
    DailyRewardUsed(slot, false);
}

void DailyRewardsManager::DailyRewardUsed(DailyRewardItemBase* slot, bool IsFreeClicked) {
    // A slot pays once: a late video reward for a slot already claimed is ignored.
    if (slot == nullptr || slot->ItemStateIs != DailyRewardItemState::Available) return;
    // Marked before the payout, so a repeated call for this slot stops at the check above, even
    // one made during the payout.
    slot->RefreshItemProgress(DailyRewardItemState::Collected);
    if (UserEngagementHandshake_DailyRewardsManager* bridge = userEngagementHandshake.get())
        bridge->DailyRewardToGive(*slot);
    slot->PlayCollected();
    engine::Debug::Log("[DailyRewards] claimed ", IsFreeClicked ? "the free reward" : "a step",
                       ": ", slot->RewardValue);
    if (IsFreeClicked) {
        FreeRewardUsed = true;
        PlayerPrefs::SetInt(FreeRewardKey, 1);
    } else {
        // Opens the next step. When there is none, the index stays at the slot count, which keeps
        // the ladder finished until the daily reset.
        ++RewardIndex;
        if (RewardIndex < TotalNumberofItems) {
            if (DailyRewardItemBase* next = AllItems[static_cast<size_t>(RewardIndex)].get())
                next->RefreshItemProgress(DailyRewardItemState::Available);
        } else {
            const int sets = static_cast<int>(AllDailyRewardsScriptables.size());
            // A finished ladder selects the following set, wrapping round: with three sets, 0, 1,
            // 2, then 0 again. The slots already on screen are not set up anew.
            DataIndex = sets > 0 ? (DataIndex + 1) % sets : 0;
            PlayerPrefs::SetInt(DataIndexKey, DataIndex);
        }
        RefreshPointFiller();
        PlayerPrefs::SetInt(RewardIndexKey, RewardIndex);
    }
    // Tested after both branches, since either the free reward or the last step can be the final
    // claim.
    if (RewardIndex >= TotalNumberofItems && FreeRewardUsed) {
        AreAllCompleted = true;
        HideMainMenuButton();
    }
}

void DailyRewardsManager::RefreshPointFiller() {
    if (!CanUsePoints) return;
    FillerIndex = RewardIndex;
    // The display in use sets the length: the markers if shown, otherwise the fill values. With
    // neither shown the number has no effect, because fill and mark then do nothing.
    const int n = CanShowPoints ? static_cast<int>(AllPoints.size())
                  : CanShowFill ? static_cast<int>(PointsFillValues.size())
                                : 4;
    auto fill = [&](size_t i) {
        // With more markers than fill values, an index past the end leaves the bar unchanged.
        if (CanShowFill && i < PointsFillValues.size())
            UiUtil::SetFill(PointsFiller.get(), PointsFillValues[i]);
    };
    auto mark = [&](int i, DailyRewardPointState s) {
        if (!CanShowPoints) return;
        if (DailyRewardPointBase* p = AllPoints[static_cast<size_t>(i)].get()) p->SetPointState(s);
    };
    const int points = static_cast<int>(AllPoints.size());
    // Past the last step, the bar takes its last value and every marker is used.
    if (RewardIndex >= n) {
        if (!PointsFillValues.empty()) fill(PointsFillValues.size() - 1);
        for (int i = 0; i < points; ++i)
            mark(i, DailyRewardPointState::Used);
    } else if (RewardIndex < 0) {
        fill(0);
        for (int i = 0; i < points; ++i)
            mark(i, DailyRewardPointState::Next);
    } else {
        fill(static_cast<size_t>(RewardIndex));
        // With RewardIndex 2, markers 0 and 1 are used, 2 is available and the later ones are
        // next.
        for (int i = 0; i < points; ++i)
            mark(i, i < RewardIndex    ? DailyRewardPointState::Used
                    : i == RewardIndex ? DailyRewardPointState::Available
                                       : DailyRewardPointState::Next);
    }
}

void DailyRewardsManager::ShowAchievementPanal(bool Value) {
    UiUtil::Show(DailyRewardsPanalBase, Value);
}

void DailyRewardsManager::SetMainMenuAchievementBtn(DailyRewardIBtn* button) {
    MainMenuDailyRewardBtn = button;
    // Covers a button that registers after everything was found claimed; HideMainMenuButton had no
    // button to act on then.
    if (AreAllCompleted) HideMainMenuButton();
}

void DailyRewardsManager::HideMainMenuButton() {
    // Whether the button disappears or only goes inert is decided by its own HideOrDisable
    // setting.
    if (DailyRewardIBtn* b = MainMenuDailyRewardBtn.get()) b->HideOrDisableButton();
}

}  // namespace UserEngagementContent::DailyRewardSystem
