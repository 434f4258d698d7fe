/*
 * Ties a button to the daily-reward panel and takes it out of use when the feature is off or
 * everything is claimed. Start checks for both cases before it wires the click, and the main
 * menu's button also registers with the manager.
 */
#include "engagement/DailyRewardIBtn.h"

#include "common/UiUtil.h"
#include "engagement/DailyRewardsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace UserEngagementContent::DailyRewardSystem {

DailyRewardsManager* DailyRewardIBtn::ActiveManager() {
    DailyRewardsManager* m = DailyRewardsManager::instance.get();
    // A switched-off feature keeps its objects inactive: as good as absent.
    return m != nullptr && m->gameObject()->activeInHierarchy() ? m : nullptr;
}

void DailyRewardIBtn::Start() {
    DailyRewardsManager* m = ActiveManager();
    if (m == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (m->AreAllCompleted) {
        HideOrDisableButton();
        return;
    }
    UiUtil::Show(DailyRewardsAvaible, true);
    if (engine::Button* b = myButton.get()) {
        const bool show = DoShowPanal;
        // The manager is looked up again at each click, so one that was switched off after Start
        // is not called.
        b->onClick.AddListener(this, [show] {
            if (DailyRewardsManager* manager = DailyRewardIBtn::ActiveManager())
                manager->ShowAchievementPanal(show);
        });
    }
    // Through this the manager can retire the button later, when the last reward is claimed.
    if (IsMainMenuBtn) m->SetMainMenuAchievementBtn(this);
}

void DailyRewardIBtn::HideOrDisableButton() {
    if (HideOrDisable) {
        gameObject()->SetActive(false);
        return;
    }
    if (myButton) myButton->interactable = false;
    UiUtil::Show(DailyRewardsAvaible, false);
}

}  // namespace UserEngagementContent::DailyRewardSystem
