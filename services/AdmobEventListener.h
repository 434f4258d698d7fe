#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "sdk/AdNetworkSdk.h"

namespace NorvaneMediation {

class AdMobAds;

// Receives the first network's events. Each SDK callback only posts to ThreadDispatcher; the
// handlers below run on the main thread.
class AdmobEventListener : public engine::MonoBehaviour {
public:
    engine::Ref<AdMobAds> adMob;
    // Load failures per format; never reset, so a session's later failures wait 64 s.
    int appopenRetryAttempt = 0;
    int bannerRetryAttempt = 0;
    int sqaurebannerRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    // 2^min(6, failures) seconds.
    static float RetryDelay(int failures);

    void RequestBanners();
    void RequestSqaureBanners();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void LoadOpenAd();
    void GiveReward();
    void DisableAdsShowingBool();

    // Wires the handlers of a fresh view or advertisement; the handlers hold only this
    // listener's handle, so a late event after the game ended is dropped.
    void AttachBanner(sdk::BannerView& view, bool square);
    void AttachInterstitial(sdk::FullScreenAd& ad);
    void AttachRewarded(sdk::FullScreenAd& ad);
    void AttachAppOpen(sdk::FullScreenAd& ad);

    void OnInterstitialLoaded(std::shared_ptr<sdk::FullScreenAd> ad,
                              std::optional<sdk::AdError> error);
    void OnRewardedLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error);
    void OnAppOpenLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error);
    void OnRewardEarned(const sdk::Reward& reward);

private:
    void ClearAdShowingLater();
    void OnPaid(int format, const sdk::AdValue& value);
};

}  // namespace NorvaneMediation
