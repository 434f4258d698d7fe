/*
 * Runs the mediation network's four ad formats, from SDK start-up to revenue reports. SDK events
 * are queued onto the thread dispatcher, and their handlers record each format's load state in
 * AdsManager, retry failed full-screen loads and schedule the reward. A show passes the
 * suppression and device gates, then uses this network's ad if it is ready and otherwise asks the
 * first network. Nearly everything depends on the start-up state kept in PluginsInitializerScript:
 * until it reads Successfull, loads are recorded as failed and shows fall back. Initialisation
 * must therefore come before any load or banner creation.
 */
#include "services/MaxAds.h"

#include <exception>

#include "engine/platform/Platform.h"
#include "sdk/Sdks.h"
#include "services/AdMobAds.h"
#include "services/AdmobEventListener.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/SDKManager.h"
#include "services/ThreadDispatcher.h"

namespace NorvaneMediation {

namespace {

// Shows test this before looking for a fallback, so REVIEW_BOOL silences both networks. With no
// facade present, nothing is suppressed.
bool Suppressed() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    return facade != nullptr && facade->REVIEW_BOOL;
}

// The 1024 MB gate, only when the root has it switched on.
bool DeviceGateFails() {
    // A missing root or a switched-off DeviceCheck lets the show go ahead; only an enabled check
    // that finds the device invalid stops it.
    SDKManager* root = SDKManager::Instance.get();
    return root != nullptr && root->DeviceCheck && !root->IsDeviceValid();
}

// Null when there is no root or the root has no initializer, so callers must test the result
// before reading or writing a state.
PluginsInitializerScript* States() {
    SDKManager* root = SDKManager::Instance.get();
    return root != nullptr ? root->pluginsInitializerScript.get() : nullptr;
}

AdsManager* Ads() {
    return AdsManager::Instance.get();
}

// While an ads manager exists, its own AdmobManager is the answer even if that is null; the static
// instance is consulted only when there is no manager.
AdMobAds* FirstNetwork() {
    AdsManager* ads = Ads();
    return ads != nullptr ? ads->AdmobManager.get() : AdMobAds::Instance.get();
}

// Queues work for the dispatcher instead of running it inside the SDK's callback. The component is
// looked up again when the work runs, and the work is dropped if it is gone. Callers must capture
// event arguments by value, because the SDK's references need not outlive the callback.
template <class F>
void Post(engine::Ref<MaxAds> self, F f) {
    ThreadDispatcher::Enqueue([self, f = std::move(f)]() mutable {
        if (MaxAds* max = self.get()) f(*max);
    });
}

}  // namespace

void MaxAds::Awake() {
    // The first component to awake keeps Instance. The showing flags are static and outlive a
    // component, so they are reset here; a stale true would make the next ShowBanner return
    // without showing anything.
    if (!Instance) Instance = this;
    SimpleBannerIsShowing = false;
    SqaureBannerIsShowing = false;
}

// True only for Successfull, so a start-up that is still running, has failed or has no state
// holder all count as not started.
bool MaxAds::Started() const {
    PluginsInitializerScript* states = States();
    return states != nullptr &&
           states->MaxMediationIsInitialized == InitializationProcess::Successfull;
}

// Moves the state to InProgress, installs the completion handler and then starts the SDK. The
// state reaches Successfull only when the queued completion handler runs, so Started() is still
// false when this method returns.
void MaxAds::InitializeMaxMediation() {
    PluginsInitializerScript* states = States();
    if (states != nullptr) states->MaxMediationIsInitialized = InitializationProcess::InProgress;
    sdk::MediationAdsSdk& max = sdk::Sdks::mediationAds();
    engine::Ref<MaxAds> self = this;
    // Installed before InitializeSdk so that a quick completion cannot be missed.
    max.Events().OnSdkInitialized = [self] {
        Post(self, [](MaxAds& m) {
            // The state is set before the format handlers are hooked up, and neither Initialize
            // call below requests an ad; the first load has to be asked for separately.
            if (PluginsInitializerScript* s = States())
                s->MaxMediationIsInitialized = InitializationProcess::Successfull;
            Print::Message(Print::SDKTag, "MaxMediation", "Initialized");
            m.InitializeInterstitialAds();
            m.InitializeRewardedAds();
        });
    };
    max.SetSdkKey(MaxSdkKey);
    try {
        // The advertiser id lookup sits inside the try block, so an exception from it is treated
        // like a failed SDK start.
        SDKManager* root = SDKManager::Instance.get();
        const std::string id = root != nullptr ? root->GetAndroidAdvertiserId() : std::string();
        Print::Message(Print::AnalyticsCall, "gadId", id);
        // Registers this device as a test device, only in testing mode and only when an id was
        // obtained. It comes before InitializeSdk so the setting is in place when the SDK starts.
        if (root != nullptr && root->InTestingMode && !id.empty())
            max.SetTestDeviceAdvertisingIdentifiers({id});
        max.InitializeSdk();
    } catch (const std::exception& e) {
        // Failed counts as ended for HasEnded, so code waiting for start-up to end is not held up
        // by this service.
        if (states != nullptr) states->MaxMediationIsInitialized = InitializationProcess::Failed;
        AnalyticsManager::SendErrorsEvent(std::string("Error On MaxSdk.InitializeSdk: ") +
                                          e.what());
    }
}

// Only subscribes; it loads nothing. Each handler posts to the matching member function, and the
// error or ad info is copied into the queued work.
void MaxAds::InitializeInterstitialAds() {
    sdk::MediationFormatEvents& e = sdk::Sdks::mediationAds().Events().Interstitial;
    engine::Ref<MaxAds> self = this;
    e.OnAdLoaded = [self](const std::string&, const sdk::MediationAdInfo&) {
        Post(self, [](MaxAds& m) { m.OnInterstitialLoaded(); });
    };
    e.OnAdLoadFailed = [self](const std::string&, const sdk::MediationErrorInfo& error) {
        Post(self, [error](MaxAds& m) { m.OnInterstitialLoadFailed(error); });
    };
    e.OnAdDisplayFailed = [self](const std::string&, const sdk::MediationErrorInfo& error,
                                 const sdk::MediationAdInfo&) {
        Post(self, [error](MaxAds& m) { m.OnInterstitialDisplayFailed(error); });
    };
    e.OnAdHidden = [self](const std::string&, const sdk::MediationAdInfo&) {
        Post(self, [](MaxAds& m) { m.OnInterstitialHidden(); });
    };
    e.OnAdRevenuePaid = [self](const std::string&, const sdk::MediationAdInfo& info) {
        Post(self, [info](MaxAds& m) {
            m.OnRevenuePaid(static_cast<int>(AdFormat::Interstitial), info);
        });
    };
}

void MaxAds::InitializeRewardedAds() {
    sdk::MediationFormatEvents& e = sdk::Sdks::mediationAds().Events().Rewarded;
    engine::Ref<MaxAds> self = this;
    e.OnAdLoaded = [self](const std::string&, const sdk::MediationAdInfo&) {
        Post(self, [](MaxAds& m) { m.OnRewardedLoaded(); });
    };
    e.OnAdLoadFailed = [self](const std::string&, const sdk::MediationErrorInfo& error) {
        Post(self, [error](MaxAds& m) { m.OnRewardedLoadFailed(error); });
    };
    e.OnAdDisplayFailed = [self](const std::string&, const sdk::MediationErrorInfo& error,
                                 const sdk::MediationAdInfo&) {
        Post(self, [error](MaxAds& m) { m.OnRewardedDisplayFailed(error); });
    };
    e.OnAdHidden = [self](const std::string&, const sdk::MediationAdInfo&) {
        Post(self, [](MaxAds& m) { m.OnRewardedHidden(); });
    };
    // The reward arrives as an event separate from the ad being hidden, so closing a video does
    // not by itself grant anything. The SDK's reward details are ignored.
    e.OnAdReceivedReward = [self](const std::string&, const sdk::MediationReward&,
                                  const sdk::MediationAdInfo&) {
        Post(self, [](MaxAds& m) { m.OnRewardReceived(); });
    };
    e.OnAdRevenuePaid = [self](const std::string&, const sdk::MediationAdInfo& info) {
        Post(self,
             [info](MaxAds& m) { m.OnRevenuePaid(static_cast<int>(AdFormat::Rewarded), info); });
    };
}

// ---------------------------------------------------------------- interstitial

void MaxAds::LoadInterstitial() {
    // Before start-up has succeeded no request is made and no retry is scheduled; the format is
    // simply marked Failed for whoever reads the load state.
    if (Started()) {
        sdk::Sdks::mediationAds().LoadInterstitial(InterstitialAdUnitId);
    } else if (AdsManager* ads = Ads()) {
        ads->MaxIntersitialCallBack = AdCallBack::Failed;
    }
}

// Asks the SDK directly instead of trusting MaxIntersitialCallBack, and tests Started() first so
// the SDK is not queried before it is initialised.
bool MaxAds::IsInterstitialLoaded() const {
    return Started() && sdk::Sdks::mediationAds().IsInterstitialReady(InterstitialAdUnitId);
}

void MaxAds::ShowInterstitial() {
    if (Suppressed() || DeviceGateFails()) return;
    if (IsInterstitialLoaded()) {
        Print::Message(Print::ADCallTag, "Max Intersitial", "True");
        // Announced before the SDK is told to show. The hidden and display-failed handlers later
        // schedule the clearing of IsAdShowing.
        SDKManager::AdShowStarts();
        sdk::Sdks::mediationAds().ShowInterstitial(InterstitialAdUnitId);
    } else if (AdMobAds* admob = FirstNetwork()) {
        admob->ShowInterstitial();
    }
}

// ---------------------------------------------------------------- rewarded

void MaxAds::LoadRewardedAd() {
    if (Started()) {
        sdk::Sdks::mediationAds().LoadRewardedAd(RewardedAdUnitId);
    } else if (AdsManager* ads = Ads()) {
        ads->MaxRewardedCallBack = AdCallBack::Failed;
    }
}

bool MaxAds::IsVideoLoaded() const {
    return Started() && sdk::Sdks::mediationAds().IsRewardedAdReady(RewardedAdUnitId);
}

// Follows the same path as ShowInterstitial. The reward is not granted here but through
// OnRewardReceived, or by the first network if the show falls back to it.
void MaxAds::ShowRewardedAd() {
    if (Suppressed() || DeviceGateFails()) return;
    if (IsVideoLoaded()) {
        Print::Message(Print::ADCallTag, "MAX Rewarded Video is", "True");
        SDKManager::AdShowStarts();
        sdk::Sdks::mediationAds().ShowRewardedAd(RewardedAdUnitId);
    } else if (AdMobAds* admob = FirstNetwork()) {
        admob->ShowRewardBasedVideo();
    }
}

// Reached through the delayed call in OnRewardReceived. The text passed on marks the reward as
// coming from this network; without an ads manager nothing happens.
void MaxAds::GiveReward() {
    if (AdsManager* ads = Ads()) ads->GiveReward("GiveReward_Max : ");
}

void MaxAds::DisableAdsShowingBool() {
    SDKManager::IsAdShowing = false;
}

// Leaves IsAdShowing as it is for one more second after an ad ends, so code reading it just after
// the close does not yet see it cleared.
void MaxAds::ClearAdShowingLater() {
    Invoke("DisableAdsShowingBool", 1.0f, [this] { DisableAdsShowingBool(); });
}

// ---------------------------------------------------------------- banners

void MaxAds::SubscribeBanner(sdk::MediationFormatEvents& e, bool square) {
    engine::Ref<MaxAds> self = this;
    e.OnAdLoaded = [self, square](const std::string&, const sdk::MediationAdInfo&) {
        Post(self, [square](MaxAds& m) { square ? m.OnMRecLoaded() : m.OnBannerLoaded(); });
    };
    e.OnAdLoadFailed = [self, square](const std::string&, const sdk::MediationErrorInfo& error) {
        Post(self, [square, error](MaxAds& m) {
            square ? m.OnMRecLoadFailed(error) : m.OnBannerLoadFailed(error);
        });
    };
    e.OnAdRevenuePaid = [self, square](const std::string&, const sdk::MediationAdInfo& info) {
        Post(self, [square, info](MaxAds& m) {
            m.OnRevenuePaid(static_cast<int>(square ? AdFormat::SqaureBanner : AdFormat::Banner),
                            info);
        });
    };
}

void MaxAds::InitializeBannerAds() {
    sdk::MediationAdsSdk& max = sdk::Sdks::mediationAds();
    // Subscribed before the banner is created, since the load result that ShowBanner depends on
    // arrives only through these events.
    SubscribeBanner(max.Events().Banner, false);
    if (Started()) {
        max.CreateBanner(BannerAdUnitId, sdk::MediationBannerPosition::TopCenter);
        AdsManager* ads = Ads();
        if (ads == nullptr || ads->SimpleBannerSize == BannerSize::Adaptive)
            max.SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "false");
        else
            max.SetBannerWidth(BannerAdUnitId, 320.0f);
    } else if (AdsManager* ads = Ads()) {
        // Marking the format Failed keeps ShowBanner on its fallback path, as it requires Loaded.
        ads->MaxBannerCallBack = AdCallBack::Failed;
    }
    HideBanner();
}

// Touches only this network's banner and leaves its load state alone, so a loaded banner can be
// shown again later without a new request.
void MaxAds::HideBanner() {
    if (!SimpleBannerIsShowing) return;
    SimpleBannerIsShowing = false;
    sdk::Sdks::mediationAds().HideBanner(BannerAdUnitId);
}

void MaxAds::ShowBanner(sdk::MediationBannerPosition position, BannerPosition adPosition) {
    if (Suppressed() || DeviceGateFails()) return;
    AdsManager* ads = Ads();
    // Unlike the full-screen formats, readiness comes from the state recorded by the banner
    // events. Without an ads manager it is false, which leads to the fallback.
    const bool loaded = ads != nullptr && ads->MaxBannerCallBack == AdCallBack::Loaded;
    if (Started() && loaded) {
        // A banner already on screen is not moved: a call with a new position has no effect until
        // HideBanner has cleared the flag.
        if (SimpleBannerIsShowing) return;
        SimpleBannerIsShowing = true;
        sdk::MediationAdsSdk& max = sdk::Sdks::mediationAds();
        max.ShowBanner(BannerAdUnitId);
        // A fixed position configured in the ads manager overrides the position argument.
        if (ads->UseSimpleBannerFixedPosition)
            max.UpdateBannerPosition(BannerAdUnitId, ads->SimpleBannerPosition.x,
                                     ads->SimpleBannerPosition.y);
        else
            max.UpdateBannerPosition(BannerAdUnitId, position);
        Print::Message(Print::ADCallTag, "MAX Banner", AdCallBackName(ads->MaxBannerCallBack),
                       "Position", sdk::MediationBannerPositionName(position));
        return;
    }
    // Only the fallback uses adPosition. BottomCenter maps to the bottom, and every other value
    // maps to the top.
    if (AdMobAds* admob = FirstNetwork())
        admob->ShowBanner(adPosition == BannerPosition::BottomCenter ? sdk::AdPosition::Bottom
                                                                     : sdk::AdPosition::Top);
}

void MaxAds::InitializeMRecAds() {
    sdk::MediationAdsSdk& max = sdk::Sdks::mediationAds();
    SubscribeBanner(max.Events().MRec, true);
    if (Started())
        max.CreateMRec(MRecAdUnitId, sdk::MediationBannerPosition::BottomCenter);
    else if (AdsManager* ads = Ads())
        ads->MaxSquareBannerCallBack = AdCallBack::Failed;
    HideSquareBanner();
}

void MaxAds::HideSquareBanner() {
    if (!SqaureBannerIsShowing) return;
    SqaureBannerIsShowing = false;
    sdk::Sdks::mediationAds().HideMRec(MRecAdUnitId);
}

// Mirrors ShowBanner with its own flag, load state and fixed position, so the plain and square
// banners can be on screen at the same time.
void MaxAds::ShowSquareBanner(sdk::MediationBannerPosition position, BannerPosition adPosition) {
    if (Suppressed() || DeviceGateFails()) return;
    AdsManager* ads = Ads();
    const bool loaded = ads != nullptr && ads->MaxSquareBannerCallBack == AdCallBack::Loaded;
    if (Started() && loaded) {
        if (SqaureBannerIsShowing) return;
        SqaureBannerIsShowing = true;
        sdk::MediationAdsSdk& max = sdk::Sdks::mediationAds();
        max.ShowMRec(MRecAdUnitId);
        if (ads->UseSqaureBannerFixPosition)
            max.UpdateMRecPosition(MRecAdUnitId, ads->SqaureBannerPosition.x,
                                   ads->SqaureBannerPosition.y);
        else
            max.UpdateMRecPosition(MRecAdUnitId, position);
        Print::Message(Print::ADCallTag, "MAX SqaureBanner",
                       AdCallBackName(ads->MaxSquareBannerCallBack), "Position",
                       sdk::MediationBannerPositionName(position));
        return;
    }
    if (AdMobAds* admob = FirstNetwork())
        admob->ShowSquareBanner(adPosition == BannerPosition::BottomCenter ? sdk::AdPosition::Bottom
                                                                           : sdk::AdPosition::Top);
}

// ---------------------------------------------------------------- event handlers

void MaxAds::OnInterstitialLoaded() {
    if (AdsManager* ads = Ads()) ads->MaxIntersitialCallBack = AdCallBack::Loaded;
    Print::Message(Print::ADCallBackTag, "MAX Interstitial loaded");
    interstitialRetryAttempt = 0;
}

// Counts the failure before asking for the delay, so RetryDelay receives 1 after the first failure
// and 3 after the third in a row. A successful load resets the count, and the next failure passes
// 1 again.
void MaxAds::OnInterstitialLoadFailed(const sdk::MediationErrorInfo& error) {
    if (AdsManager* ads = Ads()) ads->MaxIntersitialCallBack = AdCallBack::Failed;
    ++interstitialRetryAttempt;
    Print::Message(Print::ADCallBackTag, "MAX Interstitial failed to load with error code",
                   error.CodeName);
    Invoke("LoadInterstitial", AdmobEventListener::RetryDelay(interstitialRetryAttempt),
           [this] { LoadInterstitial(); });
}

void MaxAds::OnInterstitialDisplayFailed(const sdk::MediationErrorInfo& error) {
    Print::Message(Print::ADCallBackTag,
                   "MAX Interstitial failed to display with error code: ", error.CodeName);
    ClearAdShowingLater();
}

void MaxAds::OnInterstitialHidden() {
    Print::Message(Print::ADCallBackTag, "MAX Interstitial dismissed");
    // Reset before the reload, because LoadInterstitial may itself write Failed and a later reset
    // would erase that.
    if (AdsManager* ads = Ads()) ads->MaxIntersitialCallBack = AdCallBack::None;
    LoadInterstitial();
    ClearAdShowingLater();
}

void MaxAds::OnRewardedLoaded() {
    if (AdsManager* ads = Ads()) ads->MaxRewardedCallBack = AdCallBack::Loaded;
    Print::Message(Print::ADCallBackTag, "MAX Rewarded Video loaded");
    rewardedRetryAttempt = 0;
}

void MaxAds::OnRewardedLoadFailed(const sdk::MediationErrorInfo& error) {
    if (AdsManager* ads = Ads()) ads->MaxRewardedCallBack = AdCallBack::Failed;
    ++rewardedRetryAttempt;
    Print::Message(Print::ADCallBackTag, "MAX Rewarded Video failed to load with error code",
                   error.CodeName);
    Invoke("LoadRewardedAd", AdmobEventListener::RetryDelay(rewardedRetryAttempt),
           [this] { LoadRewardedAd(); });
}

void MaxAds::OnRewardedDisplayFailed(const sdk::MediationErrorInfo& error) {
    Print::Message(Print::ADCallBackTag, "MAX Rewarded Video failed to display with error code",
                   error.CodeName);
    ClearAdShowingLater();
}

void MaxAds::OnRewardedHidden() {
    Print::Message(Print::ADCallBackTag, "MAX Rewarded Video dismissed");
    // The shown video is used up, so the state is cleared first and then the next one is
    // requested.
    if (AdsManager* ads = Ads()) ads->MaxRewardedCallBack = AdCallBack::None;
    LoadRewardedAd();
    ClearAdShowingLater();
}

// Grants the reward after half a second, while this handler's clearing of IsAdShowing follows at
// one second. The reward callback therefore runs before that clearing.
void MaxAds::OnRewardReceived() {
    Print::Message(Print::ADCallBackTag, "MAX Rewarded Video received reward");
    ClearAdShowingLater();
    Invoke("GiveReward", 0.5f, [this] { GiveReward(); });
}

void MaxAds::OnBannerLoaded() {
    Print::Message(Print::ADCallBackTag, "MAX Banner ad loaded");
    if (AdsManager* ads = Ads()) ads->MaxBannerCallBack = AdCallBack::Loaded;
}

// Records the failure only; no retry is scheduled here, unlike for interstitials and rewarded
// videos.
void MaxAds::OnBannerLoadFailed(const sdk::MediationErrorInfo& error) {
    Print::Message(Print::ADCallBackTag,
                   "MAX Banner failed to load with error code: ", error.CodeName);
    if (AdsManager* ads = Ads()) ads->MaxBannerCallBack = AdCallBack::Failed;
}

void MaxAds::OnMRecLoaded() {
    Print::Message(Print::ADCallBackTag, "MAX SqaureBanner ad loaded");
    if (AdsManager* ads = Ads()) ads->MaxSquareBannerCallBack = AdCallBack::Loaded;
}

void MaxAds::OnMRecLoadFailed(const sdk::MediationErrorInfo& error) {
    Print::Message(Print::ADCallBackTag, "MAX SqaureBanner ad failed to load with error code",
                   error.CodeName);
    if (AdsManager* ads = Ads()) ads->MaxSquareBannerCallBack = AdCallBack::Failed;
}

// Reports one paid impression to several analytics services: first an event common to all formats,
// then the format-specific reports. Any value other than Interstitial, Rewarded or Banner is
// handled as the square banner.
void MaxAds::OnRevenuePaid(int formatValue, const sdk::MediationAdInfo& info) {
    const AdFormat format = static_cast<AdFormat>(formatValue);
    switch (format) {
        case AdFormat::Interstitial:
            Print::Message(Print::ADCallBackTag, "MAX Interstitial revenue paid");
            break;
        case AdFormat::Rewarded:
            Print::Message(Print::ADCallBackTag, "MAX Rewarded Video revenue paid");
            break;
        case AdFormat::Banner:
            Print::Message(Print::ADCallBackTag, "MAX Banner revenue paid");
            break;
        default:
            Print::Message(Print::ADCallBackTag, "MAX SqaureBanner ad revenue paid");
            break;
    }
    // Sent even when there is no AnalyticsManager. The ad_format field carries the network's own
    // description, not the enum passed in.
    sdk::Sdks::remoteConfig().Analytics().LogEvent("ad_impression",
                                                   {{"ad_platform", "AppLovin"},
                                                    {"ad_source", info.NetworkName},
                                                    {"ad_unit_name", info.AdUnitIdentifier},
                                                    {"ad_format", info.AdFormat},
                                                    {"value", info.Revenue},
                                                    {"currency", "USD"}});
    // Repacks the SDK's info into this namespace's type of the same name, which the reporting
    // calls below take.
    const MediationAdInfo record{info.Revenue, info.NetworkName, info.AdUnitIdentifier};
    AnalyticsManager* analytics = AnalyticsManager::Instance.get();
    if (analytics != nullptr) analytics->AdjustPaidEventMediation(record, format);
    AdsManager* ads = Ads();
    // Passed as the placement for both banner formats, and for full-screen ads when there is no
    // ads manager.
    const std::string none;
    using Revenue = AppmetricaAnalytics::AdFormat;
    switch (format) {
        case AdFormat::Interstitial:
            AppmetricaAnalytics::ReportRevenue_Applovin(
                record, Revenue::Interstitial, ads != nullptr ? ads->InterstitialPlacement : none);
            if (analytics != nullptr) analytics->GAInterstitialEvent(AdsType::Mediation);
            break;
        case AdFormat::Rewarded: {
            // Read when the queued event is handled, so it is the placement held by the ads
            // manager at that moment. Both reports below share the one copy.
            const std::string placement = ads != nullptr ? ads->RewardedVideoPlacement : none;
            AppmetricaAnalytics::ReportRevenue_Applovin(record, Revenue::Rewarded, placement);
            if (analytics != nullptr) analytics->GARewardedVideoEvent("max", placement);
            break;
        }
        case AdFormat::Banner:
            AppmetricaAnalytics::ReportRevenue_Applovin(record, Revenue::Banner, none);
            break;
        default:
            AppmetricaAnalytics::ReportRevenue_Applovin(record, Revenue::MREC, none);
            break;
    }
}

}  // namespace NorvaneMediation
