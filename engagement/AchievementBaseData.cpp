/*
 * Drives one achievement card from its record to the screen. SetupCard binds the card to a manager
 * and a record and builds its reward lines, then RefreshItemProgress pulls fresh progress from the
 * record and passes the resulting state to SetItemValue, which arranges the buttons and labels. A
 * click on a collect button goes out to the manager or its handshake object, and the card does not
 * change its own state there. SetupCard has to come first, because a refresh without a record does
 * nothing.
 */
#include "engagement/AchievementBaseData.h"

#include "common/UiUtil.h"
#include "engagement/AchievementRewardData.h"
#include "engagement/AchievementsManager.h"
#include "engagement/AchievementsScriptable.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UserEngagementContent::AchievementSystem {

// Can be run again on the same card, since the old reward lines are removed before new ones are
// made. The achievement must not be null, while a null manager is tolerated and leaves the card
// without reward lines.
void AchievementBaseData::SetupCard(AchievementsManager* manager,
                                    AchievementsScriptable* achievement) {
    achievementsManager = manager;
    MyAchievementsScriptable = achievement;
    UiUtil::Show(CollectButton, true);
    UiUtil::Show(CollectRewardedButton, achievement->Can2xRewarded);
    for (auto& line : MyRewardDatas)
        if (line) engine::Object::Destroy(line->gameObject());
    // Destroying the objects leaves their entries in the vector, so it is emptied before the new
    // lines are appended.
    MyRewardDatas.clear();
    UserEngagementHandshake_AchievementsManager* bridge =
        manager ? manager->userEngagementHandshake.get() : nullptr;
    // One line per reward, parented to RewardsToGetBase or, without one, to the card itself. With
    // neither a manager nor a prefab to call there is nothing to fill, and the reward is skipped.
    for (const AchievementRewardInfo& reward : achievement->RewardDatas) {
        AchievementRewardData* line =
            manager && manager->AchievementRewardPrefab
                ? manager->AchievementRewardPrefab(RewardsToGetBase ? RewardsToGetBase.get()
                                                                    : transform())
                : nullptr;
        if (line == nullptr) continue;
        // Without a bridge the line falls back to the "coin" sprite and gets no target for its
        // flying icons.
        line->Setup(bridge ? bridge->GetRewardIcon(reward.RewardIs) : std::string("coin"),
                    reward.RewardPoints, reward.BurstIconsValue,
                    bridge ? bridge->GetRewardIconFinalPos(reward.RewardIs) : nullptr);
        MyRewardDatas.emplace_back(line);
    }
    // Passing true draws the texts, filler and state even when SetProgressData returns false, so a
    // newly bound card never keeps its previous contents.
    RefreshItemProgress(true);
}

void AchievementBaseData::RefreshItemProgress(bool IgnoreScritpableCheck) {
    AchievementsScriptable* a = MyAchievementsScriptable;
    if (a == nullptr) return;
    // SetProgressData stands on the left of the && so that it runs on every call, even a forced
    // one; the values read below come from the record after that call. Its false result ends the
    // refresh only when the flag is false as well.
    if (!a->SetProgressData() && !IgnoreScritpableCheck) return;
    for (auto& text : AchievementInfoText)
        UiUtil::SetText(text, a->InfoStringToShow);
    UiUtil::SetFill(ProgressFiller.get(), a->ProgressFill);
    UiUtil::SetText(ProgressText, a->ProgressValue);
    SetItemValue(a->AchievementIs);
}

// Sets every element the given state depends on rather than only the differences, so a card can
// move between states in any order. Used leaves interactable, the animators and the text colours
// as they were, because both buttons are hidden.
void AchievementBaseData::SetItemValue(AchievementState state) {
    AchievementStateIs = state;
    auto animate = [](const engine::Ref<engine::Behaviour>& a, bool on) {
        if (engine::Behaviour* b = a.get()) b->SetEnabled(on);
    };
    // The second button needs the record's Can2xRewarded as well as a fitting state; without a
    // record it stays hidden.
    const bool doubled = MyAchievementsScriptable && MyAchievementsScriptable->Can2xRewarded;
    switch (state) {
        case AchievementState::InProgress:
            UiUtil::Show(CollectButton, true);
            UiUtil::Show(CollectRewardedButton, doubled);
            if (CollectButton) CollectButton->interactable = false;
            if (CollectRewardedButton) CollectRewardedButton->interactable = false;
            animate(CollectButtonAnimator, false);
            animate(CollectRewardedButtonAnimator, false);
            UiUtil::SetColor(CollectBtnText.get(), CollectBtnTextDeactiveColor);
            UiUtil::SetColor(CollectRewardedBtnText.get(), CollectRewardedBtnTextDeactiveColor);
            UiUtil::Show(AchievementAvailableBase, false);
            UiUtil::Show(AchievementUsedBase, false);
            UiUtil::Show(CollectedLabel, false);
            break;
        case AchievementState::Available: {
            UiUtil::Show(CollectButton, true);
            UiUtil::Show(CollectRewardedButton, doubled);
            if (CollectButton) CollectButton->interactable = true;
            if (CollectRewardedButton) CollectRewardedButton->interactable = true;
            animate(CollectButtonAnimator, true);
            animate(CollectRewardedButtonAnimator, true);
            UiUtil::SetColor(CollectBtnText.get(), CollectBtnTextActiveColor);
            UiUtil::SetColor(CollectRewardedBtnText.get(), CollectRewardedBtnTextActiveColor);
            UiUtil::Show(AchievementAvailableBase, true);
            UiUtil::Show(AchievementUsedBase, false);
            UiUtil::Show(CollectedLabel, false);
            // The click handlers hold a Ref and test it before use, so a click does not reach a
            // card that is gone.
            engine::Ref<AchievementBaseData> self = this;
            if (CollectButton) {
                // This state can be set repeatedly by successive refreshes. Without clearing
                // first, each pass would add another handler, and after three refreshes one click
                // would collect three times.
                CollectButton->onClick.RemoveAllListeners();
                CollectButton->onClick.AddListener(this, [self] {
                    if (self) self->OnCollectClicked();
                });
            }
            if (CollectRewardedButton) {
                CollectRewardedButton->onClick.RemoveAllListeners();
                CollectRewardedButton->onClick.AddListener(this, [self] {
                    if (self) self->OnCollectRewardedClicked();
                });
            }
            break;
        }
        case AchievementState::Used:
            UiUtil::Show(CollectButton, false);
            UiUtil::Show(CollectRewardedButton, false);
            UiUtil::Show(AchievementAvailableBase, false);
            UiUtil::Show(AchievementUsedBase, true);
            UiUtil::Show(CollectedLabel, true);
            break;
    }
}

// Relies on the lines built by SetupCard, each of which launches its own icons.
void AchievementBaseData::PlayCollected() {
    if (CollectionSound) CollectionSound->Play();
    for (auto& line : MyRewardDatas)
        if (line) line->StartIconAnimation();
}

void AchievementBaseData::OnCollectClicked() {
    if (AchievementsManager* m = achievementsManager.get()) m->AchievementUsed(this, false);
}

// Goes to the bridge instead of straight to AchievementUsed as the plain button does. Without a
// manager or a bridge the click has no effect.
void AchievementBaseData::OnCollectRewardedClicked() {
    AchievementsManager* m = achievementsManager.get();
    if (m == nullptr) return;
    if (UserEngagementHandshake_AchievementsManager* bridge = m->userEngagementHandshake.get())
        bridge->OnCollectRewardedClicked_ForReward(this);
}

}  // namespace UserEngagementContent::AchievementSystem
