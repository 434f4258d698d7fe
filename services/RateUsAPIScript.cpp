/*
 * Runs the store's in-app review: the review is requested at start, launched on RateAndReview, and
 * replaced by the store page when it is not ready, does not start or fails. The SDK's answers go
 * through ThreadDispatcher into the shared Answers object, which the coroutines poll frame by
 * frame. Both the finished review and the store page set the stored rated flag and then start the
 * delayed run of the listeners.
 */
#include "services/RateUsAPIScript.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/Sdks.h"
#include "services/Print.h"
#include "services/ThreadDispatcher.h"

namespace NorvaneMediation::RateUSAPI {

bool RateUsAPIScript::UserRated() {
    return engine::PlayerPrefs::GetInt(kRatedKey, 0) != 0;
}

void RateUsAPIScript::UserRated(bool value) {
    engine::PlayerPrefs::SetInt(kRatedKey, value ? 1 : 0);
}

void RateUsAPIScript::Start() {
    _reviewManager = &sdk::Sdks::review();
    prepareHandle_ = StartCoroutine(PrepareReview());
}

engine::Coroutine RateUsAPIScript::PrepareReview() {
    preparing_ = true;
    std::weak_ptr<Answers> answers = answers_;
    _reviewManager->RequestReviewFlow(
        [answers](std::shared_ptr<sdk::ReviewInfo> info, std::optional<std::string> error) {
            ThreadDispatcher::Enqueue([answers, info = std::move(info), error] {
                auto a = answers.lock();
                if (a == nullptr) return;
                a->prepared = true;
                if (!error) a->info = info;
                Print::Message("RateUs", "review request", error ? *error : std::string("ready"));
            });
        });
    // An error ends this wait too; info then stays null, and LaunchReview takes the store page.
    co_await engine::WaitUntil([this] { return answers_->prepared; });
    _playReviewInfo = answers_->info;
    preparing_ = false;
}

void RateUsAPIScript::RateAndReview() {
    StartCoroutine(LaunchReview());
}

engine::Coroutine RateUsAPIScript::LaunchReview() {
    if (_playReviewInfo == nullptr) {
        // Not ready (a slow network) or refused: the store page does the same job.
        if (preparing_) {
            // Without the stop, a late answer would still fill _playReviewInfo after the store
            // page had been opened.
            StopCoroutine(prepareHandle_);
            preparing_ = false;
        }
        DirectlyOpen();
        co_return;
    }
    // Cleared before the launch because the wait below ends as soon as launchDone is true.
    answers_->launchDone = answers_->launchFailed = false;
    std::weak_ptr<Answers> answers = answers_;
    const bool started = _reviewManager->LaunchReviewFlow(
        _playReviewInfo, [answers](std::optional<std::string> error) {
            ThreadDispatcher::Enqueue([answers, failed = error.has_value()] {
                if (auto a = answers.lock()) {
                    a->launchDone = true;
                    a->launchFailed = failed;
                }
            });
        });
    if (!started) {
        _playReviewInfo = nullptr;
        DirectlyOpen();
        co_return;
    }
    co_await engine::WaitUntil([this] { return answers_->launchDone; });
    _playReviewInfo = nullptr;
    if (answers_->launchFailed) {
        DirectlyOpen();
        co_return;
    }
    UserRated(true);
    InvokeCallBack();
}

// Opening the page counts as rated, whatever the player does there.
void RateUsAPIScript::DirectlyOpen() {
    engine::Platform::ui().OpenURL(StoreAddressPrefix + engine::Application::identifier);
    UserRated(true);
    InvokeCallBack();
}

void RateUsAPIScript::InvokeCallBack() {
    StartCoroutine(PlayCallBack());
}

engine::Coroutine RateUsAPIScript::PlayCallBack() {
    co_await engine::WaitForSeconds(1.0f);
    // Listeners must not add to or remove from OnUserRated, as the loop walks the vector itself.
    for (const auto& listener : OnUserRated)
        if (listener) listener();
}

}  // namespace NorvaneMediation::RateUSAPI
