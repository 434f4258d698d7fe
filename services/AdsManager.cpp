/*
 * Passes ad requests on to SDKManager unless the facade's REVIEW_BOOL holds them back. Beside the
 * requests runs a countdown: Update drains AdTimeExtra and publishes the result as CanShowAdNow,
 * while interstitial calls and reward delivery refill it. The show calls do not test CanShowAdNow
 * themselves, so pacing is up to the caller. ShowRewardedVideo parks the caller's callback and
 * GiveReward later pays it out.
 */
#include "services/AdsManager.h"

#include <exception>

#include "engine/core/Time.h"
#include "services/AdMobAds.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/MaxAds.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

namespace {
// With no facade the answer is false, so requests go ahead.
bool Suppressed() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    return facade != nullptr && facade->REVIEW_BOOL;
}
}  // namespace

const char* AdCallBackName(AdCallBack state) {
    switch (state) {
        case AdCallBack::None:
            return "None";
        case AdCallBack::Loaded:
            return "Loaded";
        case AdCallBack::Failed:
            return "Failed";
        case AdCallBack::TimeOut:
            return "TimeOut";
    }
    return "None";
}

void AdsManager::Awake() {
    if (!Instance) Instance = this;
}

void AdsManager::Update() {
    AdTimeExtra -= engine::Time::deltaTime;
    // The countdown is not clamped and keeps falling below zero: 0.5 s left and a 0.6 s frame give
    // -0.1, which opens the gate.
    CanShowAdNow = AdTimeExtra <= 0.0;
}

// CanShowAdNow keeps its old value until the next Update.
void AdsManager::ResetAdTimer() {
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get()) AdTimeExtra = facade->AD_TIME;
}

void AdsManager::ResetTimerOnStartAdTime() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    // START_AD_TIME counts only when positive and only in session 1. With START_AD_TIME 60 and
    // AD_TIME 30, session 1 waits 60 s and session 2 waits 30 s.
    AdTimeExtra = facade->START_AD_TIME > 0 && facade->SeassionNumber() == 1 ? facade->START_AD_TIME
                                                                             : facade->AD_TIME;
    CanShowAdNow = AdTimeExtra <= 0.0;
}

void AdsManager::ShowAppOpen() {
    if (Suppressed()) return;
    if (SDKManager* root = SDKManager::Instance.get()) root->ShowAppOpen();
}

void AdsManager::ShowBanner(BannerType bannerType, BannerPosition adPosition,
                            bool BannerOnBottomAndSqaureBannerOnTop) {
    // Suppression does not return here; the root still gets the call, with NONE as the type.
    if (Suppressed()) bannerType = BannerType::NONE;
    if (SDKManager* root = SDKManager::Instance.get())
        root->ShowBanner(bannerType, adPosition, BannerOnBottomAndSqaureBannerOnTop);
}

void AdsManager::ShowIntersitial() {
    ShowIntersitialWithoutEffectingTimer();
    // The wait restarts once the request is handed on, whatever came of it.
    if (!Suppressed() && SDKManager::Instance) ResetAdTimer();
}

void AdsManager::ShowAdmobIntersitial() {
    ShowAdmobIntersitialWithoutEffectingTimer();
    if (!Suppressed() && SDKManager::Instance) ResetAdTimer();
}

void AdsManager::ShowIntersitialWithoutEffectingTimer() {
    if (Suppressed()) return;
    if (SDKManager* root = SDKManager::Instance.get()) root->ShowInterstitial();
}

void AdsManager::ShowAdmobIntersitialWithoutEffectingTimer() {
    if (Suppressed()) return;
    if (SDKManager* root = SDKManager::Instance.get()) root->ShowAdmobInterstital();
}

void AdsManager::ShowRewardedVideo(const std::string& Placement,
                                   std::function<void()> RewardCallBack) {
    if (Suppressed()) return;
    SDKManager* root = SDKManager::Instance.get();
    if (root == nullptr) return;
    // Only the newest request may be paid.
    VideoRewardCallBack.clear();
    // An empty function is not stored, so a video can run with no listener.
    if (RewardCallBack) VideoRewardCallBack.push_back(std::move(RewardCallBack));
    RewardedVideoPlacement = Placement;
    Print::Message(Print::ADCallTag, "Video Placement", Placement);
    root->ShowRewardedVideo();
}

void AdsManager::ShowNativeAd(int, engine::Transform*) {
    if (Suppressed()) return;
    Print::Message(Print::ErrorTag, "Native_AddOn does not exist in this project");
}

void AdsManager::HideNativeAd(int) {
    Print::Message(Print::ErrorTag, "Native_AddOn does not exist in this project");
}

void AdsManager::GiveReward(const char* errorPrefix) {
    // Restarted before the listeners run, so a throwing one cannot skip it.
    ResetAdTimer();
    // Taken out first: a listener may ask for the next video, which fills the list again.
    std::vector<std::function<void()>> listeners = std::move(VideoRewardCallBack);
    // A moved-from vector has unspecified contents; clearing makes it surely empty.
    VideoRewardCallBack.clear();
    try {
        for (auto& listener : listeners)
            if (listener) listener();
    } catch (const std::exception& e) {
        // A throw ends the loop, so later listeners are skipped, and a callback queued by an
        // earlier one is dropped too.
        VideoRewardCallBack.clear();
        AnalyticsManager::SendErrorsEvent(std::string(errorPrefix) + e.what());
    } catch (...) {
        VideoRewardCallBack.clear();
        AnalyticsManager::SendErrorsEvent(std::string(errorPrefix) + "unknown exception");
    }
}

void AdsManager::InitializeAdmob() {
    if (AdMobAds* admob = AdmobManager.get()) admob->InitializeAdmob();
}

void AdsManager::InitializeMaxMediation() {
    if (MaxAds* max = maxAds.get()) max->InitializeMaxMediation();
}

}  // namespace NorvaneMediation
