/*
 * Answers readiness questions from SDKManager and passes show calls on to AdsManager, looking each
 * up anew on every call. If the needed one is absent, readiness is false and no ad is requested.
 * Rewarded and interstitial shows run the memory check first; banners go straight through.
 */
#include "services/NetworkAdProvider.h"

#include "services/AdsManager.h"
#include "services/LowMemoryScript.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

namespace {
void CheckMemory() {
    SDKManager* root = SDKManager::Instance.get();
    if (LowMemoryScript* low = root != nullptr ? root->lowMemoryScript.get() : nullptr)
        low->CheckMemory();
}
}  // namespace

bool NetworkAdProvider::IsRewardedVideoReady() const {
    SDKManager* root = SDKManager::Instance.get();
    return root != nullptr && root->IsVideoLoaded();
}

// Without an AdsManager the reward callback is dropped uncalled.
void NetworkAdProvider::ShowRewardedVideo(const std::string& placement,
                                          std::function<void()> onEarned) {
    CheckMemory();
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->ShowRewardedVideo(placement, std::move(onEarned));
}

bool NetworkAdProvider::IsInterstitialReady() const {
    SDKManager* root = SDKManager::Instance.get();
    return root != nullptr && root->IsInterstitialLoaded();
}

void NetworkAdProvider::ShowInterstitial(const std::string& placement, InterstitialType type,
                                         bool WithTimer, bool ResetTimer) {
    CheckMemory();
    AdsManager* ads = AdsManager::Instance.get();
    if (ads == nullptr) return;
    // Recorded ahead of the timer test, so a call the timer turns away still changes the
    // placement.
    ads->InterstitialPlacement = placement;
    // The pacing timer is checked when the call comes; a show that found nothing still counts.
    if (WithTimer && !ads->CanShowAdNow) return;
    // Mediation and Admob are the two types acted on; any other value shows nothing. ResetTimer
    // then picks between the variants of the chosen network's call.
    if (type == InterstitialType::Mediation) {
        if (ResetTimer)
            ads->ShowIntersitial();
        else
            ads->ShowIntersitialWithoutEffectingTimer();
    } else if (type == InterstitialType::Admob) {
        if (ResetTimer)
            ads->ShowAdmobIntersitial();
        else
            ads->ShowAdmobIntersitialWithoutEffectingTimer();
    }
}

void NetworkAdProvider::ShowBanner(BannerType type, BannerPosition position, bool bannerOnBottom) {
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->ShowBanner(type, position, bannerOnBottom);
}

}  // namespace NorvaneMediation
