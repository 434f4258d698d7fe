#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/coro/Coroutine.h"
#include "sdk/InAppReviewSdk.h"

namespace NorvaneMediation::RateUSAPI {

// The store's review flow and the flag that the player was asked for the last time.
class RateUsAPIScript : public engine::MonoBehaviour {
public:
    static constexpr const char* kRatedKey = "NorvaneMediation.RateUSAPI";

    // Where the store shows this app; the app's identifier is appended.
    std::string StoreAddressPrefix = "https://store.example.com/apps/details?id=";
    std::vector<std::function<void()>> OnUserRated;  // run 1 s after a rating

    static bool UserRated();
    static void UserRated(bool value);

    void RateAndReview();
    void DirectlyOpen();
    void InvokeCallBack();
    bool ReviewPrepared() const { return _playReviewInfo != nullptr; }

protected:
    void Start() override;

private:
    engine::Coroutine PrepareReview();
    engine::Coroutine LaunchReview();
    engine::Coroutine PlayCallBack();

    sdk::InAppReviewSdk* _reviewManager = nullptr;
    std::shared_ptr<sdk::ReviewInfo> _playReviewInfo;
    bool preparing_ = false;
    engine::CoroutineHandle prepareHandle_{};
    // Answers of the SDK, handed over on the main thread; shared so a late answer after this
    // component went writes into nothing that is gone.
    struct Answers {
        bool prepared = false;
        std::shared_ptr<sdk::ReviewInfo> info;
        bool launchDone = false;
        bool launchFailed = false;
    };
    std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
};

}  // namespace NorvaneMediation::RateUSAPI
