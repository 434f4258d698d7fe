#pragma once

#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "sdk/AttributionSdk.h"
#include "services/AdTypes.h"
#include "services/AdsOrderScriptable.h"

namespace NorvaneMediation {

class AdsManager;
class AnalyticsManager;
class FirebaseManager;
class GDPRConsentHandler;
class InternetConnectivity;
class LowMemoryScript;
class MemoryAdvisor;
class PluginsInitializerScript;

// The attribution service's settings as the services root carries them.
struct AdjustConfiguration {
    std::string appToken = "norvane-sniper";
    sdk::AttributionEnvironment environment = sdk::AttributionEnvironment::Production;
    sdk::AttributionLogLevel logLevel = sdk::AttributionLogLevel::Suppress;
};

// The root of the services layer: starts the outside services one per second and, once all are
// started and consent has ended, does the post-start work the game waits for.
class SDKManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<SDKManager> Instance;
    static inline bool IsAdShowing = false;
    // A full-screen advertisement starts: IsAdShowing holds until this one's close clears it, so
    // the delayed clear of the advertisement before must not fire under it.
    static void AdShowStarts();
    static inline bool AppOpenShownOnMainMenu = false;

    engine::Ref<PluginsInitializerScript> pluginsInitializerScript;
    engine::Ref<AdsManager> adsManager;
    engine::Ref<GDPRConsentHandler> gDPRConsentHandler;
    engine::Ref<FirebaseManager> firebaseManager;
    engine::Ref<AnalyticsManager> analyticsManager;
    engine::Ref<MemoryAdvisor> memoryAdvisor;
    engine::Ref<LowMemoryScript> lowMemoryScript;
    AdsOrderScriptable adsOrderScriptable;
    AdjustConfiguration adjust;

    bool StartCheckingInternetConnection = false;
    int AdRequestTimeOutValue = 10;  // seconds
    bool DeviceCheck = true;
    bool DeviceAbove2GB = true;
    bool InternetDialogue = true;
    bool InTestingMode = false;

    void StartMediationPlugin();
    bool IsDeviceValid() const;
    bool IsDeviceAbove2GB() const;
    void StartRequestTimeOut(const std::string& timerName, int seconds,
                             std::function<void()> onFinished);
    void SetVerbose(bool value);
    void AppOpenForMainMenu(bool condition);
    void PrintGAConfigValues();

    // Ad loading: picks a strategy once both networks' starts have ended.
    engine::Coroutine StartLoadingAds();
    engine::Coroutine LoadAds();
    engine::Coroutine StartRequestingAds();
    engine::Coroutine RequestAdWrapper(std::string request);

    // Routing of the show gate's calls to the two adapters.
    void ShowAppOpen();
    void ShowBanner(BannerType type, BannerPosition position,
                    bool BannerOnBottomAndSqaureBannerOnTop);
    void SetBannerStatus(bool status, BannerPosition position);
    void SetSquareBannerStatus(bool status, BannerPosition position);
    void ShowBannerr(BannerPosition position);
    void ShowSquareBanner(BannerPosition position);
    // The mediation SDK's position value, or the first network's, for `position`.
    static int ConvertBannerPosition(BannerPosition position, bool IsSqaureBanner,
                                     bool IsMediationBanners);
    void ShowInterstitial();
    void ShowMediationAd();
    void ShowAdmobInterstital();
    bool IsInterstitialLoaded() const;
    void ShowRewardedVideo();
    bool IsVideoLoaded() const;
    void ShowNativeAds(int ID, engine::Transform* parent);
    void HideNativeAd(int ID);

    // Device services: the blocking no-internet dialog, the Wi-Fi settings, a toast, a ping.
    void ShowDialog(std::function<void()> onOkClicked);
    void OpenInternetSettings();
    static void ShowToast(const std::string& message);
    void CheckInternetPing(const std::string& name, std::function<void(bool, int64_t)> callback);
    std::string GetAndroidAdvertiserId();

protected:
    void Awake() override;

private:
    engine::Coroutine StartInitializingPlugins();
    engine::Coroutine CheckSDKStatusToProceed();
    engine::Coroutine MarkAppOpenStepOver();
    void InitializeGDPR();
    void InitialzeFirebase();
    void InitialzeAdmob();
    void InitialzeGameAnalytics();
    void InitialzeMaxMediation();
    void InitialzeAdjust();
    static int64_t SystemMemoryMB();
};

}  // namespace NorvaneMediation
