/*
 * Connects a button to the achievement panel and keeps its badge current. Start hides the button
 * when no active manager exists, retires it when everything is completed, and otherwise attaches
 * the click handler and fills the badge. The manager is looked up through ActiveManager both at
 * start and at each click, so a feature switched off in between makes the click do nothing.
 */
#include "engagement/AchievementBtn.h"

#include <string>

#include "common/UiUtil.h"
#include "engagement/AchievementsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UserEngagementContent::AchievementSystem {

AchievementsManager* AchievementBtn::ActiveManager() {
    AchievementsManager* m = AchievementsManager::instance.get();
    // A switched-off feature keeps its objects inactive: as good as absent.
    return m != nullptr && m->gameObject()->activeInHierarchy() ? m : nullptr;
}

void AchievementBtn::Start() {
    AchievementsManager* m = ActiveManager();
    if (m == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // Returns before a listener is added, so a button that stays visible but inert has no handler
    // from here either.
    if (m->AreAllCompleted) {
        HideOrDisableButton();
        return;
    }
    if (engine::Button* b = myButton.get()) {
        // Copied into the handler, so changing DoShowPanal after Start does not alter what the
        // click does.
        const bool show = DoShowPanal;
        b->onClick.AddListener(this, [show] {
            if (AchievementsManager* manager = AchievementBtn::ActiveManager())
                manager->ShowAchievementPanal(show);
        });
    }
    RefreshBadge(*m);
    // Only a button with a badge icon registers itself with the manager.
    if (NewAchievementIcon) m->SetMainMenuAchievementBtn(this);
}

void AchievementBtn::RefreshBadge(const AchievementsManager& manager) {
    UiUtil::Show(NewAchievementIcon, manager.GetNewAchievementCheck());
    UiUtil::SetText(NewAchievementText, std::to_string(manager.GetNewAchievementNumber()));
}

void AchievementBtn::HideOrDisableButton() {
    if (HideOrDisable) {
        gameObject()->SetActive(false);
        return;
    }
    if (myButton) myButton->interactable = false;
    UiUtil::Show(NewAchievementIcon, false);
}

}  // namespace UserEngagementContent::AchievementSystem
