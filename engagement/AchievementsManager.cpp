/*
 * Turns game events into achievement progress and progress into payouts. Start loads the stored
 * states and builds the cards, CheckAchievementPoint counts events on them, and AchievementUsed
 * pays an Available card and then retires it. They share AllAchievementInList, whose cards point
 * at the scriptables that hold state and count, so an event reported before Start has filled the
 * list counts for nothing. The badge number goes up when an achievement becomes Available and down
 * when it is paid.
 */
#include "engagement/AchievementsManager.h"

#include <algorithm>
#include <string>

#include "common/UiUtil.h"
#include "engagement/AchievementBaseData.h"
#include "engagement/AchievementBtn.h"
#include "engagement/AchievementStrings.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace UserEngagementContent::AchievementSystem {

void AchievementsManager::Awake() {
    instance = this;
}

void AchievementsManager::Start() {
    AreAllCompleted = false;
    UiUtil::Show(AllCompletedBase, false);
    // The old card objects have to go before the list is cleared, as it holds the references used
    // to reach them.
    for (auto& card : AllAchievementInList)
        if (card) engine::Object::Destroy(card->gameObject());
    AllAchievementInList.clear();
    for (size_t i = 0; i < AllAchievementsScriptables.size(); ++i) {
        const auto& achievement = AllAchievementsScriptables[i];
        // Loads the stored state, which the filter below and the badge count both depend on.
        achievement->IniAndCheck();
        if (achievement->AchievementIs == AchievementState::Used && !CanShowUsedAchievement)
            continue;
        AchievementBaseData* card =
            AchievementBasePrefab ? AchievementBasePrefab(AchievementBaseSpwanArea.get()) : nullptr;
        if (card == nullptr) continue;
        // Named by its place in the authored list: the same path finds it after every sort.
        card->gameObject()->name = "Card" + std::to_string(i);
        // The card gets a raw pointer; ownership stays with the shared_ptr in
        // AllAchievementsScriptables.
        card->SetupCard(this, achievement.get());
        AllAchievementInList.emplace_back(card);
        // The badge number is not stored. Achievements reached in an earlier run but not yet
        // collected are counted again here.
        if (achievement->AchievementIs == AchievementState::Available) AddNewAchievement();
    }
    CheckAllCompleted();
    SortList();
}

// Adds one to every matching card in progress, so achievements of one type advance together: with
// targets 5 and 10, the fifth event makes the first Available and leaves the second at 5 of 10.
void AchievementsManager::CheckAchievementPoint(AchievementType achievementType) {
    // By index, re-reading the list: refreshing the badge runs the button's code. Kills come
    // mid-fight, so nothing here is copied.
    bool reordered = false;
    for (size_t i = 0; i < AllAchievementInList.size(); ++i) {
        AchievementBaseData* card = AllAchievementInList[i].get();
        AchievementsScriptable* a = card ? card->MyAchievementsScriptable : nullptr;
        if (a == nullptr || a->AchievementTypeIs != achievementType ||
            a->AchievementIs != AchievementState::InProgress)
            continue;
        a->AddCurrentAchievementPoints(1);
        if (a->CurrentAchievementPoints >= a->TotalAchievementPoints) {
            a->CurrentAchievementPoints = a->TotalAchievementPoints;
            a->SetState(AchievementState::Available);
            engine::Debug::Log("[Achievements] reached: ", a->InfoStringToShow);
            AddNewAchievement();
            reordered = true;
        }
        // AddCurrentAchievementPoints changes memory only, so the count has to be stored here
        // after each event.
        engine::PlayerPrefs::SetInt(a->PointsKey(), a->CurrentAchievementPoints);
    }
    // Only a change of state moves a card.
    if (reordered) SortList();
}

void AchievementsManager::AchievementUsed(AchievementBaseData* card, bool Is2xRewarded) {
    AchievementsScriptable* a = card ? card->MyAchievementsScriptable : nullptr;
    // Pays once: a second tap or a late video reward finds it collected.
    if (a == nullptr || a->AchievementIs != AchievementState::Available) return;
    // Comes first because the card may be destroyed further down.
    card->PlayCollected();
    if (UserEngagementHandshake_AchievementsManager* bridge = userEngagementHandshake.get())
        for (const AchievementRewardInfo& reward : a->RewardDatas)
            bridge->AchievementRewardToGive(reward, Is2xRewarded);
    engine::Debug::Log("[Achievements] collected", Is2xRewarded ? " doubled" : "", ": ",
                       a->InfoStringToShow);
    a->SetState(AchievementState::Used);
    if (CanShowUsedAchievement) {
        card->RefreshItemProgress(false);
        SortList();
    } else {
        // The entry leaves the list before its object is destroyed, so later loops do not meet it.
        // No sort is needed, as erasing keeps the order of the rest.
        std::erase_if(AllAchievementInList,
                      [card](const engine::Ref<AchievementBaseData>& c) { return c == card; });
        engine::Object::Destroy(card->gameObject());
    }
    // Balances the AddNewAchievement call made when this achievement became Available.
    RemoveNewAchievement();
    CheckAllCompleted();
}

void AchievementsManager::AddNewAchievement() {
    NewAchievementCheck = true;
    ++NewAchievementNumber;
    RefreshMainMenuAchievementBtn();
}

void AchievementsManager::RemoveNewAchievement() {
    // The number never stays below 0: going from 2 to 1 keeps the flag set, from 1 to 0 clears it.
    --NewAchievementNumber;
    if (NewAchievementNumber < 1) {
        NewAchievementNumber = 0;
        NewAchievementCheck = false;
    }
    RefreshMainMenuAchievementBtn();
}

void AchievementsManager::RefreshMainMenuAchievementBtn() {
    if (AchievementBtn* b = MainMenuAchievementBtn.get()) b->RefreshBadge(*this);
}

void AchievementsManager::SetMainMenuAchievementBtn(AchievementBtn* button) {
    MainMenuAchievementBtn = button;
    // The button may register after Start has already counted, so it is brought up to date at
    // once.
    RefreshMainMenuAchievementBtn();
}

void AchievementsManager::CheckAllCompleted() {
    // Complete means that no card is left. While collected cards are kept in the list, this
    // returns early.
    if (!AllAchievementInList.empty()) return;
    AreAllCompleted = true;
    UiUtil::Show(AllCompletedBase, true);
    if (AchievementBtn* b = MainMenuAchievementBtn.get()) b->HideOrDisableButton();
}

void AchievementsManager::SortList() {
    auto rank = [](const AchievementBaseData* c) {
        const AchievementState s = c->MyAchievementsScriptable
                                       ? c->MyAchievementsScriptable->AchievementIs
                                       : AchievementState::Used;
        return s == AchievementState::Available ? 0 : s == AchievementState::InProgress ? 1 : 2;
    };
    // Empty references must go first, because the ranking below dereferences every card.
    std::erase_if(AllAchievementInList,
                  [](const engine::Ref<AchievementBaseData>& c) { return c == nullptr; });
    const bool byValue = CanDoValueWiseSort;
    // Stable, so cards that compare equal keep their earlier order instead of jumping about.
    std::stable_sort(
        AllAchievementInList.begin(), AllAchievementInList.end(),
        [&](const engine::Ref<AchievementBaseData>& x, const engine::Ref<AchievementBaseData>& y) {
            const int rx = rank(x.get()), ry = rank(y.get());
            if (rx != ry) return rx < ry;
            // Rank 1 implies a scriptable, since a card without one ranks 2. Targets 10 and 5 in
            // progress are shown as 5, 10, behind every Available card.
            if (byValue && rx == 1)
                return x->MyAchievementsScriptable->TotalAchievementPoints <
                       y->MyAchievementsScriptable->TotalAchievementPoints;
            return false;
        });
    for (size_t i = 0; i < AllAchievementInList.size(); ++i)
        AllAchievementInList[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void AchievementsManager::ShowAchievementPanal(bool Value) {
    // Counting events does not redraw cards, so they are refreshed just before the panel is shown.
    if (Value)
        for (const auto& card : AllAchievementInList)
            if (card) card->RefreshItemProgress(false);
    UiUtil::Show(AchievementsPanalBase, Value);
}

}  // namespace UserEngagementContent::AchievementSystem
