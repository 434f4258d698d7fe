#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "sdk/MediationAdsSdk.h"
#include "services/AdTypes.h"

namespace NorvaneMediation {

// Drives the mediation network: banner, square banner, interstitial and rewarded video.
// Whenever its own advertisement is not ready, a show falls back to the first network.
class MaxAds : public engine::MonoBehaviour {
public:
    static inline engine::Ref<MaxAds> Instance;

    // Account settings.
    std::string MaxSdkKey =
        "norvaneSniperMediationKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVW_-";
    std::string InterstitialAdUnitId = "norvane-max/interstitial";
    std::string RewardedAdUnitId = "norvane-max/rewarded";
    std::string BannerAdUnitId = "norvane-max/banner";
    std::string MRecAdUnitId = "norvane-max/mrec";

    int interstitialRetryAttempt = 0;  // failures since the last successful load
    int rewardedRetryAttempt = 0;
    static inline bool SimpleBannerIsShowing = false;
    static inline bool SqaureBannerIsShowing = false;

    void InitializeMaxMediation();
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void ShowInterstitial();
    bool IsInterstitialLoaded() const;
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void ShowRewardedAd();
    bool IsVideoLoaded() const;
    void GiveReward();
    void InitializeBannerAds();
    void ShowBanner(sdk::MediationBannerPosition position, BannerPosition adPosition);
    void HideBanner();
    void InitializeMRecAds();
    void ShowSquareBanner(sdk::MediationBannerPosition position, BannerPosition adPosition);
    void HideSquareBanner();
    void DisableAdsShowingBool();
    void ShowInter() {}
    void ShowVideo() {}

    bool Started() const;

    // Main-thread handlers of the SDK's events.
    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed(const sdk::MediationErrorInfo& error);
    void OnInterstitialDisplayFailed(const sdk::MediationErrorInfo& error);
    void OnInterstitialHidden();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(const sdk::MediationErrorInfo& error);
    void OnRewardedDisplayFailed(const sdk::MediationErrorInfo& error);
    void OnRewardedHidden();
    void OnRewardReceived();
    void OnBannerLoaded();
    void OnBannerLoadFailed(const sdk::MediationErrorInfo& error);
    void OnMRecLoaded();
    void OnMRecLoadFailed(const sdk::MediationErrorInfo& error);
    // `format` is the ad gate's AdFormat value.
    void OnRevenuePaid(int format, const sdk::MediationAdInfo& info);

protected:
    void Awake() override;

private:
    void SubscribeBanner(sdk::MediationFormatEvents& events, bool square);
    void ClearAdShowingLater();
};

}  // namespace NorvaneMediation
