#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "services/AdTypes.h"

namespace NorvaneMediation {

class AdMobAds;
class MaxAds;

// Load state of one advertisement format on one network.
enum class AdCallBack { None = 0, Loaded = 1, Failed = 2, TimeOut = 3 };
const char* AdCallBackName(AdCallBack state);
enum class AdsType { Admob = 0, Mediation = 1 };
enum class BannerSize { Adaptive = 0, Simple_320x50 = 1 };
// Declared for the diagnostic panel; the loaders go by request names.
enum class AdToRequest {
    AppOpen = 0,
    Banner = 1,
    SqaureBanner = 2,
    AdmobIntersitial = 3,
    MaxIntersitial = 4,
    MaxRewardedVideo = 5,
    AdmobRewardedVideo = 6
};

// The show gate of the advertisements: the interstitial pacing timer, the load states the
// adapters write, the placements reported with revenue, and the one pending reward listener.
class AdsManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<AdsManager> Instance;

    engine::Ref<MaxAds> maxAds;
    engine::Ref<AdMobAds> AdmobManager;

    BannerSize SimpleBannerSize = BannerSize::Adaptive;
    bool UseSimpleBannerFixedPosition = false;
    engine::Vector2 SimpleBannerPosition;
    bool UseSqaureBannerFixPosition = false;
    engine::Vector2 SqaureBannerPosition;

    AdCallBack AppOpenCallBack = AdCallBack::None;
    AdCallBack AdmobBannerCallBack = AdCallBack::None;
    AdCallBack MaxBannerCallBack = AdCallBack::None;
    AdCallBack AdmobSquareBannerCallBack = AdCallBack::None;
    AdCallBack MaxSquareBannerCallBack = AdCallBack::None;
    AdCallBack AdmobIntersitialCallBack = AdCallBack::None;
    AdCallBack MaxIntersitialCallBack = AdCallBack::None;
    AdCallBack AdmobRewardedCallBack = AdCallBack::None;
    AdCallBack MaxRewardedCallBack = AdCallBack::None;
    // The outcome of the request the wait-until loader is waiting for.
    AdCallBack CurrentRequestInProcess = AdCallBack::None;

    std::string InterstitialPlacement;
    std::string RewardedVideoPlacement;
    double AdTimeExtra = 0.0;  // seconds of game time until an interstitial may show again
    bool CanShowAdNow = true;
    // Holds at most the callback of the pending rewarded request.
    std::vector<std::function<void()>> VideoRewardCallBack;

    void ResetAdTimer();
    void ResetTimerOnStartAdTime();
    double AdTimeExtraForDebug() const { return AdTimeExtra; }

    void ShowAppOpen();
    void ShowBanner(BannerType bannerType, BannerPosition adPosition,
                    bool BannerOnBottomAndSqaureBannerOnTop);
    void ShowIntersitial();
    void ShowAdmobIntersitial();
    void ShowIntersitialWithoutEffectingTimer();
    void ShowAdmobIntersitialWithoutEffectingTimer();
    void ShowRewardedVideo(const std::string& Placement, std::function<void()> RewardCallBack);
    void ShowNativeAd(int ID, engine::Transform* parent);
    void HideNativeAd(int ID);

    // The reward delivery both adapters run 0.5 s after their network's reward: the pacing
    // timer restarts, the listeners run once and are dropped. A throwing listener is reported
    // with `errorPrefix` ("GiveReward_Admob : ").
    void GiveReward(const char* errorPrefix);

    // Start calls of the two networks, made by the start-up sequence when the device gates pass.
    void InitializeAdmob();
    void InitializeMaxMediation();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace NorvaneMediation
