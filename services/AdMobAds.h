#pragma once

#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "sdk/AdNetworkSdk.h"

namespace NorvaneMediation {

class AdmobEventListener;

// Drives the first ad network: app-open, banner, square banner, interstitial and rewarded
// video. Its listener takes every SDK event to the main thread and writes the load states.
class AdMobAds : public engine::MonoBehaviour {
public:
    static inline engine::Ref<AdMobAds> Instance;

    engine::Ref<AdmobEventListener> admobEventListener;

    // Account settings; test mode swaps in the network's published test units.
    std::string AdmobAppId = "norvane-sniper-app";
    std::string AdmobAppOpenId = "norvane-sniper/appopen";
    std::string AdmobBannerId = "norvane-sniper/banner";
    std::string AdmobSquareBannerId = "norvane-sniper/mrec";
    std::string AdmobInterstitialId = "norvane-sniper/interstitial";
    std::string AdmobRewardedId = "norvane-sniper/rewarded";
    std::string AdmobNativeAdsId = "norvane-sniper/native";

    std::unique_ptr<sdk::BannerView> bannerView;
    std::unique_ptr<sdk::BannerView> sqaurebannerView;
    std::shared_ptr<sdk::FullScreenAd> interstitial;
    std::shared_ptr<sdk::FullScreenAd> rewardBasedVideo;
    std::shared_ptr<sdk::FullScreenAd> request_appOpenAd;
    int request_Banner = 0;  // how many loads of each were asked for
    int request_Banner2 = 0;
    int request_Inter = 0;

    sdk::AdPosition simplebanneradposition = sdk::AdPosition::Bottom;
    sdk::AdPosition sqaurebanneradposition = sdk::AdPosition::Top;
    bool isShowingAd = false;  // an app-open advertisement is on screen
    double loadTime = 0.0;     // UtcNow() when the held app-open advertisement loaded
    static inline bool SimpleBannerIsShowing = false;
    static inline bool SqaureBannerIsShowing = false;

    // Seconds on the device's UTC clock; the app-open expiry is measured on it.
    static double UtcNow();

    void InitializeAdmob();
    void SetAdIDs();
    void RequestBanners();
    void ShowBanner(sdk::AdPosition anchor);
    void HideBanner();
    void HideBannerOnLoadedCallback();
    void DestroyBanner();
    bool IsBannerLoaded() const { return bannerView != nullptr; }
    void RequestSqaureBanners();
    void ShowSquareBanner(sdk::AdPosition anchor);
    void HideSquareBanner();
    void HideSqaureBannerOnLoadedCallBack();
    void DetroySqaureBanner();
    bool IsSqaureBannerLoaded() const { return sqaurebannerView != nullptr; }
    void RequestInterstitial();
    void ShowInterstitial();
    bool IsInterstitialLoaded() const;
    void DestroyIntersitial();
    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo();
    bool IsVideoLoaded() const;
    void DestroyRewardedAd();
    void LoadOpenAd();
    void ShowOpenAd();
    bool IsAdAvailable() const;
    void DestroyAppOpenAd();

    bool Started() const;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};

}  // namespace NorvaneMediation
