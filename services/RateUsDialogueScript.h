#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace NorvaneMediation::RateUSAPI {

class RateUsAPIScript;

// The rate-us dialog: a row of stars, a thank-you panel for low ratings and the review flow
// for high ones. Whatever the player answers, the question is never asked again.
class RateUsDialogueScript : public engine::MonoBehaviour {
public:
    static inline engine::Ref<RateUsDialogueScript> Instance;

    engine::Ref<RateUsAPIScript> rateUsAPIScript;
    engine::Ref<engine::GameObject> CanvasMain;
    engine::Ref<engine::GameObject> RateUsDialogue;
    engine::Ref<engine::GameObject> ThankYouPanel;
    std::vector<engine::Ref<engine::Image>> StarsFillAmountImage;  // in order
    int StarLimitToLaunch = 3;  // the first star index (from 0) that counts as a high rating

    bool CanActivate();
    void LauchRateUsAPI();
    void StarButton(int index);
    void CloseAfterRating();
    void NoThanksBtn();
    void ExitBack() {}

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Coroutine HideThanksLater();
};

}  // namespace NorvaneMediation::RateUSAPI
