/*
 * Drives the rate-us dialog, from the check of the stored rated flag to the player's answer. A
 * star below the limit sets the flag and shows the thank-you panel for two seconds, while a star
 * at or above it hands over to RateUsAPIScript. Closing with the no-thanks button sets the same
 * flag.
 */
#include "services/RateUsDialogueScript.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "services/RateUsAPIScript.h"

namespace NorvaneMediation::RateUSAPI {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void RateUsDialogueScript::Awake() {
    // The first instance stays; a later one neither replaces it nor is kept across scene loads.
    if (Instance) return;
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void RateUsDialogueScript::Start() {
    // A limit no star can reach would send every rating to the thank-you panel, and one below 0
    // every rating to the store: both are authoring faults.
    const int stars = static_cast<int>(StarsFillAmountImage.size());
    // With 5 stars the limit may be 0 to 4, so 5 or -1 becomes 4. With an empty row only a
    // negative limit is corrected, to 0.
    if (StarLimitToLaunch < 0 || (stars > 0 && StarLimitToLaunch >= stars)) {
        engine::Debug::LogError("[RateUs] StarLimitToLaunch ", StarLimitToLaunch,
                                " is outside the row of ", stars, " stars; using ", stars - 1);
        StarLimitToLaunch = stars > 0 ? stars - 1 : 0;
    }
    Show(CanvasMain, false);
    Show(RateUsDialogue, false);
    Show(ThankYouPanel, false);
}

bool RateUsDialogueScript::CanActivate() {
    if (RateUsAPIScript::UserRated()) return false;
    LauchRateUsAPI();
    return true;
}

void RateUsDialogueScript::LauchRateUsAPI() {
    Show(CanvasMain, false);
    Show(RateUsDialogue, false);
    Show(ThankYouPanel, false);
    // Checked again because this can be called without CanActivate; a rated player is left with
    // all panels hidden.
    if (RateUsAPIScript::UserRated()) return;
    Show(CanvasMain, true);
    Show(RateUsDialogue, true);
}

void RateUsDialogueScript::StarButton(int index) {
    for (int i = 0; i <= index && i < static_cast<int>(StarsFillAmountImage.size()); ++i)
        if (engine::Image* star = StarsFillAmountImage[static_cast<size_t>(i)].get())
            star->gameObject()->SetActive(true);
    // With the limit at 3, index 2 (the third star) ends in thanks and index 3 starts the review.
    if (index < StarLimitToLaunch) {
        RateUsAPIScript::UserRated(true);
        CloseAfterRating();
        return;
    }
    if (RateUsAPIScript* api = rateUsAPIScript.get()) api->RateAndReview();
}

void RateUsDialogueScript::CloseAfterRating() {
    Show(RateUsDialogue, false);
    Show(ThankYouPanel, true);
    StartCoroutine(HideThanksLater());
}

engine::Coroutine RateUsDialogueScript::HideThanksLater() {
    co_await engine::WaitForSeconds(2.0f);
    Show(ThankYouPanel, false);
    Show(CanvasMain, false);
}

void RateUsDialogueScript::NoThanksBtn() {
    RateUsAPIScript::UserRated(true);
    Show(RateUsDialogue, false);
    Show(ThankYouPanel, false);
    Show(CanvasMain, false);
}

}  // namespace NorvaneMediation::RateUSAPI
