/*
 * Works through the daily rewards and achievements panels in small steps, with at most one tap per
 * call of Act. A true result means it tapped something or is still waiting, so the caller should
 * come back; false means neither panel has anything to do now. Daily rewards go first, and
 * achievements get a turn only when that step returns false. Both share the settling time and the
 * pending video wait, and NewVisit must reset them for each new visit to the menu.
 */
#include "frontend/EngagementChores.h"

#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace frontend {

namespace {

constexpr const char* kDailyButton =
    "MainMenuCanvas/MainMenu/MissionScreen/EngagementButtons/BtnDailyRewards";
constexpr const char* kDailyPanel = "DailyRewardsCanvas/DailyRewards/DailyRewardsPanal";
constexpr const char* kAchievementsButton =
    "MainMenuCanvas/MainMenu/MissionScreen/EngagementButtons/BtnAchievements";
constexpr const char* kBadge =
    "MainMenuCanvas/MainMenu/MissionScreen/EngagementButtons/BtnAchievements/Badge";
constexpr const char* kAchievementsPanel = "AchievementsCanvas/Achievements/AchievementsPanal";
// A video runs a few seconds and pays half a second after it closes.
constexpr double kVideoWait = 8.0;

engine::UiAutomation* Ui() {
    return engine::UiAutomation::Get();
}

// A missing widget counts as not shown. Ui() is used unchecked here, so Act tests it for null
// first.
bool Shown(const std::string& path) {
    engine::GameObject* go = Ui()->FindWidget(path);
    return go != nullptr && go->activeInHierarchy();
}

bool CanTap(const std::string& path) {
    return Shown(path) && Ui()->CanClick(path).ok;
}

double Now() {
    return engine::Time::unscaledTimeAsDouble;
}

}  // namespace

// The first call starts the clock and a negative value means not started: asked first at 10.0, it
// stays true until 10.5. Both menu buttons share this one window per visit.
bool EngagementChores::Settling() {
    // A menu just built wires its buttons on its first frame; a person's eye takes that long.
    if (settleUntil_ < 0) settleUntil_ = Now() + 0.5;
    return Now() < settleUntil_;
}

void EngagementChores::NewVisit() {
    settleUntil_ = -1;
    dailyDone_ = achievementsDone_ = ladderGivenUp_ = false;
    waitingFor_.clear();
    waitUntil_ = -1;
    triedDoubled_.clear();
}

bool EngagementChores::Act(const Reporter& report) {
    if (Ui() == nullptr) return false;
    return ActOnDaily(report) || ActOnAchievements(report);
}

bool EngagementChores::ActOnDaily(const Reporter& report) {
    const std::string panel = kDailyPanel;
    if (!Shown(panel)) {
        if (dailyDone_) return false;
        // A button that is visible but not yet tappable gets more time. Without this the visit
        // would be marked done before the button was wired.
        if (Shown(kDailyButton) && !CanTap(kDailyButton) && Settling()) return true;
        dailyDone_ = true;  // one look per visit
        if (!CanTap(kDailyButton)) return false;
        Ui()->Click(kDailyButton);
        report("menu: daily rewards");
        return true;
    }
    // While a video is pending nothing else in the panel is tapped. Here the awaited path is the
    // step's collected button, whose appearance means the reward was paid.
    if (!waitingFor_.empty()) {
        if (Shown(waitingFor_)) {
            waitingFor_.clear();
        } else if (Now() >= waitUntil_) {
            report("daily: no video paid; the ladder waits for the next visit");
            waitingFor_.clear();
            ladderGivenUp_ = true;
        }
        // Also true on the call that ends the wait, so the next tap comes one call later.
        return true;
    }
    if (CanTap(panel + "/FreeItem/AvailableButton")) {
        Ui()->Click(panel + "/FreeItem/AvailableButton");
        report("daily: free reward");
        return true;
    }
    // Steps are numbered without gaps, so the first missing item ends the ladder. Item0 is
    // reported as step 1.
    for (int i = 0; !ladderGivenUp_; ++i) {
        const std::string slot = panel + "/Ladder/Item" + std::to_string(i);
        if (Ui()->FindWidget(slot) == nullptr) break;
        if (!CanTap(slot + "/AvailableButton")) continue;
        Ui()->Click(slot + "/AvailableButton");
        waitingFor_ = slot + "/CollectedButton";
        waitUntil_ = Now() + kVideoWait;
        report("daily: video for step " + std::to_string(i + 1));
        return true;
    }
    if (CanTap(panel + "/BtnClose")) {
        Ui()->Click(panel + "/BtnClose");
        return true;
    }
    return false;
}

bool EngagementChores::ActOnAchievements(const Reporter& report) {
    const std::string panel = kAchievementsPanel;
    if (!Shown(panel)) {
        if (achievementsDone_) return false;
        if (Shown(kAchievementsButton) && !CanTap(kAchievementsButton) && Settling()) return true;
        achievementsDone_ = true;
        // Without a visible badge the panel is not opened, and the flag set above keeps it from
        // being looked at again this visit.
        if (!Shown(kBadge) || !CanTap(kAchievementsButton)) return false;
        Ui()->Click(kAchievementsButton);
        report("menu: achievements");
        return true;
    }
    if (!waitingFor_.empty()) {
        // The doubled collection paid when the card went; else it is collected plainly.
        if (!CanTap(waitingFor_ + "/BtnCollect")) {
            waitingFor_.clear();
        } else if (Now() >= waitUntil_) {
            Ui()->Click(waitingFor_ + "/BtnCollect");
            report("achievements: no video paid; collected plainly");
            waitingFor_.clear();
        }
        return true;
    }
    // A missing list skips the loop and goes on to the close button.
    engine::GameObject* list = Ui()->FindWidget(panel + "/List/Viewport/Content");
    engine::Transform* cards = list ? list->transform() : nullptr;
    for (int i = 0; cards != nullptr && i < cards->childCount(); ++i) {
        engine::GameObject* card = cards->GetChild(i)->gameObject();
        if (!card->activeInHierarchy()) continue;
        const std::string path = engine::UiAutomation::PathOf(card);
        if (!CanTap(path + "/BtnCollect")) continue;
        // Each card gets one try at the doubled reward per visit. It is remembered by path before
        // the tap, so a card still there after a failed video is collected plainly.
        if (!triedDoubled_.count(path) && CanTap(path + "/BtnCollect2x")) {
            triedDoubled_.insert(path);
            Ui()->Click(path + "/BtnCollect2x");
            // The card's path is kept, not a button's, because the wait above checks the plain
            // collect button under it. A tap at 20.0 gives up at 28.0.
            waitingFor_ = path;
            waitUntil_ = Now() + kVideoWait;
            report("achievements: collect doubled");
        } else {
            Ui()->Click(path + "/BtnCollect");
            report("achievements: collect");
        }
        return true;
    }
    if (CanTap(panel + "/BtnClose")) {
        Ui()->Click(panel + "/BtnClose");
        return true;
    }
    return false;
}

}  // namespace frontend
