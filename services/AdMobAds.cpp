/*
 * Drives one ad network's two banners and its interstitial, rewarded and app-open advertisements.
 * InitializeAdmob has to succeed first, because the request methods do nothing until Started() is
 * true. A request destroys the advertisement it replaces and then starts a load; full-screen
 * results travel from the SDK's callback through ThreadDispatcher to the AdmobEventListener. The
 * show methods check the suppress flag, the device gate and whether there is something to show.
 * Each banner has its own showing flag, which its show, hide and destroy methods keep in step with
 * the view.
 */
#include "services/AdMobAds.h"

#include <cmath>
#include <exception>

#include "engine/core/Time.h"
#include "sdk/Sdks.h"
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

// An app-open advertisement older than this is kept but never shown.
constexpr double kAppOpenLifetimeSeconds = 4.0 * 3600.0;

// Blocks the show methods only; requests still load. Without a facade nothing is suppressed.
bool Suppressed() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    return facade != nullptr && facade->REVIEW_BOOL;
}

// The 1024 MB gate, when a services root exists to ask.
bool DeviceGateFails() {
    SDKManager* root = SDKManager::Instance.get();
    return root != nullptr && !root->IsDeviceValid();
}

// Null when there is no services root or it has no initializer, so callers have to test the
// result.
PluginsInitializerScript* States() {
    SDKManager* root = SDKManager::Instance.get();
    return root != nullptr ? root->pluginsInitializerScript.get() : nullptr;
}

AdsManager* Ads() {
    return AdsManager::Instance.get();
}

}  // namespace

double AdMobAds::UtcNow() {
    // The run's unscaled clock stands in for the device's UTC clock: only differences count.
    return engine::Time::unscaledTimeAsDouble;
}

// The first adapter to wake stays the Instance; a later one does not replace it while it is set.
void AdMobAds::Awake() {
    if (!Instance) Instance = this;
    SimpleBannerIsShowing = false;
    SqaureBannerIsShowing = false;
}

void AdMobAds::OnDestroy() {
    // Nothing the SDK raises later may reach a destroyed adapter.
    DestroyBanner();
    DetroySqaureBanner();
    DestroyIntersitial();
    DestroyRewardedAd();
    DestroyAppOpenAd();
}

// A missing initializer counts as not started, as do the in-progress and failed states.
bool AdMobAds::Started() const {
    PluginsInitializerScript* states = States();
    return states != nullptr && states->AdmobIsInitialized == InitializationProcess::Successfull;
}

// Outside testing mode the ids already set on the adapter stay as they are. In testing mode both
// banners share one id.
void AdMobAds::SetAdIDs() {
    SDKManager* root = SDKManager::Instance.get();
    if (root == nullptr || !root->InTestingMode) return;
    AdmobAppOpenId = "network-test/app-open";
    AdmobBannerId = "network-test/banner";
    AdmobSquareBannerId = AdmobBannerId;
    AdmobInterstitialId = "network-test/interstitial";
    AdmobRewardedId = "network-test/rewarded";
}

void AdMobAds::InitializeAdmob() {
    // The state goes to InProgress before the SDK is called, so a quick answer cannot be
    // overwritten by it afterwards.
    PluginsInitializerScript* states = States();
    if (states != nullptr) states->AdmobIsInitialized = InitializationProcess::InProgress;
    // The ids have to be settled before the first load, which the initialization callback below
    // sets off.
    SetAdIDs();
    try {
        sdk::AdNetworkSdk& network = sdk::Sdks::adNetwork();
        network.SetRaiseAdEventsOnMainThread(true);
        // A Ref instead of a bare this: the answer may come after the adapter is gone, and get()
        // is tested for null before use.
        engine::Ref<AdMobAds> self = this;
        network.Initialize([self] {
            // The SDK may answer on its own thread, so the state change and the delayed load are
            // handed to the dispatcher.
            ThreadDispatcher::Enqueue([self] {
                AdMobAds* a = self.get();
                if (a == nullptr) return;
                if (PluginsInitializerScript* s = States())
                    s->AdmobIsInitialized = InitializationProcess::Successfull;
                Print::Message(Print::SDKTag, "Admob", "Initialized");
                // The first app-open load follows half a second after initialization. The other
                // formats are not requested here.
                a->Invoke("LoadOpenAd", 0.5f, [a] { a->LoadOpenAd(); });
            });
        });
    } catch (const std::exception& e) {
        // Reached only by what the calls above throw directly; work handed to the dispatcher runs
        // later, outside this try block.
        if (states != nullptr) states->AdmobIsInitialized = InitializationProcess::Failed;
        AnalyticsManager::SendErrorsEvent(std::string("Error On MobileAds.Initialize: ") +
                                          e.what());
    }
}

// ---------------------------------------------------------------- banners

void AdMobAds::RequestBanners() {
    if (!Started()) return;
    // The old view goes first, which also clears the showing flag, so the new view starts out as
    // hidden.
    DestroyBanner();
    AdsManager* ads = Ads();
    // The fixed 320x50 size needs an AdsManager that asks for it; without a manager the adaptive
    // size is used.
    const sdk::AdSize size = ads != nullptr && ads->SimpleBannerSize == BannerSize::Simple_320x50
                                 ? sdk::AdSize::Banner320x50
                                 : sdk::AdSize::AnchoredAdaptive;
    bannerView =
        sdk::Sdks::adNetwork().CreateBannerView(AdmobBannerId, size, sdk::AdPosition::Bottom);
    if (bannerView == nullptr) return;
    // Attached before LoadAd, so that no load event can come before the listener is there.
    if (AdmobEventListener* l = admobEventListener.get()) l->AttachBanner(*bannerView, false);
    ++request_Banner;
    bannerView->LoadAd();
    // The banner loads out of sight, and ShowBanner reveals it later.
    bannerView->Hide();
}

// The same sequence as RequestBanners for the medium rectangle, with its own view, flag and
// request counter. It starts at the top edge, the other banner at the bottom.
void AdMobAds::RequestSqaureBanners() {
    if (!Started()) return;
    DetroySqaureBanner();
    sqaurebannerView = sdk::Sdks::adNetwork().CreateBannerView(
        AdmobSquareBannerId, sdk::AdSize::MediumRectangle, sdk::AdPosition::Top);
    if (sqaurebannerView == nullptr) return;
    if (AdmobEventListener* l = admobEventListener.get()) l->AttachBanner(*sqaurebannerView, true);
    ++request_Banner2;
    sqaurebannerView->LoadAd();
    sqaurebannerView->Hide();
}

void AdMobAds::ShowBanner(sdk::AdPosition anchor) {
    if (Suppressed() || DeviceGateFails() || bannerView == nullptr) return;
    // A banner already showing is left where it is, even if the anchor differs. To move it, call
    // HideBanner first and then show it at the new anchor.
    if (SimpleBannerIsShowing) {
        Print::Message(Print::ADCallTag, "Admob Banner is not ready");
        return;
    }
    try {
        simplebanneradposition = anchor;
        SimpleBannerIsShowing = true;
        AdsManager* ads = Ads();
        // A fixed position takes precedence over the anchor, though the anchor is still the one
        // recorded and logged. Coordinates lose their fraction: 12.9 becomes 12.
        if (ads != nullptr && ads->UseSimpleBannerFixedPosition)
            bannerView->SetPosition(static_cast<int>(ads->SimpleBannerPosition.x),
                                    static_cast<int>(ads->SimpleBannerPosition.y));
        else
            bannerView->SetPosition(anchor);
        bannerView->Show();
        Print::Message(Print::ADCallTag, "Admob Banner",
                       AdCallBackName(ads != nullptr ? ads->AdmobBannerCallBack : AdCallBack::None),
                       "Position", sdk::AdPositionName(anchor));
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On ShowBanner: ") + e.what());
    }
}

// Does nothing unless ShowBanner has set the flag, so repeated calls reach the SDK once.
void AdMobAds::HideBanner() {
    if (bannerView == nullptr || !SimpleBannerIsShowing) return;
    try {
        SimpleBannerIsShowing = false;
        bannerView->Hide();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On HideBanner: ") + e.what());
    }
}

// Unlike HideBanner, this ignores the showing flag and hides the view even when the flag is
// already false.
void AdMobAds::HideBannerOnLoadedCallback() {
    if (bannerView == nullptr) return;
    try {
        SimpleBannerIsShowing = false;
        bannerView->Hide();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On HideBanner: ") + e.what());
    }
}

// The flag is cleared even without a view. Once the pointer is reset, ShowBanner and HideBanner
// return early until RequestBanners makes a new view.
void AdMobAds::DestroyBanner() {
    SimpleBannerIsShowing = false;
    if (bannerView == nullptr) return;
    bannerView->Destroy();
    bannerView.reset();
}

// Follows ShowBanner step by step with the square banner's own flag, view and fixed-position
// setting, so both banners can be showing at once.
void AdMobAds::ShowSquareBanner(sdk::AdPosition anchor) {
    if (Suppressed() || DeviceGateFails() || sqaurebannerView == nullptr) return;
    if (SqaureBannerIsShowing) {
        Print::Message(Print::ADCallTag, "Admob SqaureBanner is not ready");
        return;
    }
    try {
        sqaurebanneradposition = anchor;
        SqaureBannerIsShowing = true;
        AdsManager* ads = Ads();
        if (ads != nullptr && ads->UseSqaureBannerFixPosition)
            sqaurebannerView->SetPosition(static_cast<int>(ads->SqaureBannerPosition.x),
                                          static_cast<int>(ads->SqaureBannerPosition.y));
        else
            sqaurebannerView->SetPosition(anchor);
        sqaurebannerView->Show();
        Print::Message(
            Print::ADCallTag, "Admob SqaureBanner",
            AdCallBackName(ads != nullptr ? ads->AdmobSquareBannerCallBack : AdCallBack::None),
            "Position", sdk::AdPositionName(anchor));
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On ShowSquareBanner: ") + e.what());
    }
}

// Returns early when the square banner is not marked as showing; HideSqaureBannerOnLoadedCallBack
// is the variant without that test.
void AdMobAds::HideSquareBanner() {
    if (sqaurebannerView == nullptr || !SqaureBannerIsShowing) return;
    try {
        SqaureBannerIsShowing = false;
        sqaurebannerView->Hide();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On HideSquareBanner: ") + e.what());
    }
}

// Hides the view whatever the flag says, and leaves the flag false so that ShowSquareBanner can
// show it again.
void AdMobAds::HideSqaureBannerOnLoadedCallBack() {
    if (sqaurebannerView == nullptr) return;
    try {
        SqaureBannerIsShowing = false;
        sqaurebannerView->Hide();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On HideSquareBanner: ") + e.what());
    }
}

// Safe to call repeatedly: after the first call the view is null and only the flag is written.
void AdMobAds::DetroySqaureBanner() {
    SqaureBannerIsShowing = false;
    if (sqaurebannerView == nullptr) return;
    sqaurebannerView->Destroy();
    sqaurebannerView.reset();
}

// ---------------------------------------------------------------- interstitial

void AdMobAds::RequestInterstitial() {
    if (!Started()) return;
    // The old advertisement is dropped before the new load begins, so IsInterstitialLoaded() is
    // false from here until a new one has been stored.
    DestroyIntersitial();
    ++request_Inter;
    // The callback holds the listener and not this adapter. If the listener is gone when the
    // dispatcher runs, the result is dropped.
    engine::Ref<AdmobEventListener> listener = admobEventListener;
    sdk::Sdks::adNetwork().Load(
        sdk::FullScreenFormat::Interstitial, AdmobInterstitialId,
        [listener](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
            // Capturing ad by value shares its ownership, which keeps it alive until the
            // dispatcher has run.
            ThreadDispatcher::Enqueue([listener, ad, error] {
                if (AdmobEventListener* l = listener.get()) l->OnInterstitialLoaded(ad, error);
            });
        });
}

// Having an object is not enough; the SDK must also say that it can still be shown.
bool AdMobAds::IsInterstitialLoaded() const {
    return interstitial != nullptr && interstitial->CanShowAd();
}

void AdMobAds::ShowInterstitial() {
    // These three cases return silently, whereas an advertisement that exists but cannot be shown
    // is logged below.
    if (Suppressed() || DeviceGateFails() || interstitial == nullptr) return;
    if (!interstitial->CanShowAd()) {
        Print::Message(Print::ADCallTag, "Admob Intersitial is not ready");
        return;
    }
    // Called after the last check, so a refused show does not count as started, and before Show(),
    // so it comes ahead of events the show raises.
    SDKManager::AdShowStarts();
    Print::Message(Print::ADCallTag, "Admob Intersitial", "True");
    interstitial->Show();
}

void AdMobAds::DestroyIntersitial() {
    if (interstitial == nullptr) return;
    interstitial->Destroy();
    interstitial.reset();
}

// ---------------------------------------------------------------- rewarded

void AdMobAds::RequestRewardBasedVideo() {
    if (!Started()) return;
    // As with the interstitial, the previous advertisement is destroyed first, and the result
    // reaches the listener through the dispatcher.
    DestroyRewardedAd();
    engine::Ref<AdmobEventListener> listener = admobEventListener;
    sdk::Sdks::adNetwork().Load(
        sdk::FullScreenFormat::Rewarded, AdmobRewardedId,
        [listener](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
            ThreadDispatcher::Enqueue([listener, ad, error] {
                if (AdmobEventListener* l = listener.get()) l->OnRewardedLoaded(ad, error);
            });
        });
}

bool AdMobAds::IsVideoLoaded() const {
    return rewardBasedVideo != nullptr && rewardBasedVideo->CanShowAd();
}

// Same checks and order as ShowInterstitial, but Show() also takes a callback for the earned
// reward.
void AdMobAds::ShowRewardBasedVideo() {
    if (Suppressed() || DeviceGateFails() || rewardBasedVideo == nullptr) return;
    if (!rewardBasedVideo->CanShowAd()) {
        Print::Message(Print::ADCallTag, "Admob Rewarded Video is not ready");
        return;
    }
    SDKManager::AdShowStarts();
    Print::Message(Print::ADCallTag, "Admob Rewarded Video", "True");
    engine::Ref<AdmobEventListener> listener = admobEventListener;
    rewardBasedVideo->Show([listener](const sdk::Reward& reward) {
        // The reward is copied into the queued job, because the reference may not outlive the
        // SDK's callback.
        ThreadDispatcher::Enqueue([listener, reward] {
            if (AdmobEventListener* l = listener.get()) l->OnRewardEarned(reward);
        });
    });
}

// Does nothing when no advertisement is held, so requests and OnDestroy can call it without a
// test.
void AdMobAds::DestroyRewardedAd() {
    if (rewardBasedVideo == nullptr) return;
    rewardBasedVideo->Destroy();
    rewardBasedVideo.reset();
}

// ---------------------------------------------------------------- app-open

void AdMobAds::LoadOpenAd() {
    if (!Started()) return;
    // The old advertisement is released even if the new load fails, so a failed load leaves none
    // to show.
    DestroyAppOpenAd();
    Print::Message(Print::ADCallBackTag, "Admob AppOpen Starting loading appopen ad");
    engine::Ref<AdmobEventListener> listener = admobEventListener;
    sdk::Sdks::adNetwork().Load(
        sdk::FullScreenFormat::AppOpen, AdmobAppOpenId,
        [listener](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
            ThreadDispatcher::Enqueue([listener, ad, error] {
                if (AdmobEventListener* l = listener.get()) l->OnAppOpenLoaded(ad, error);
            });
        });
}

bool AdMobAds::IsAdAvailable() const {
    // The limit is 14400 seconds and is itself excluded: with loadTime at 100, the advertisement
    // is available at 14499 and no longer at 14500.
    return request_appOpenAd != nullptr && UtcNow() - loadTime < kAppOpenLifetimeSeconds;
}

void AdMobAds::ShowOpenAd() {
    if (Suppressed() || DeviceGateFails()) return;
    // Availability is judged by presence and age, without asking CanShowAd(). The isShowingAd flag
    // stops a second show on top of the first.
    if (!IsAdAvailable() || isShowingAd) {
        Print::Message(Print::ADCallBackTag, "Admob AppOpen not available", "IsAdAvailable",
                       IsAdAvailable(), "isShowingAd", isShowingAd);
        return;
    }
    try {
        Print::Message(Print::ADCallBackTag, "Admob AppOpen shown");
        request_appOpenAd->Show();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On ShowOpenAd: ") + e.what());
    }
}

void AdMobAds::DestroyAppOpenAd() {
    if (request_appOpenAd == nullptr) return;
    request_appOpenAd->Destroy();
    request_appOpenAd.reset();
}

// Acts only on resuming, when paused is false. ShowOpenAd makes its own checks, so a resume
// without a fresh advertisement ends in a log line.
void AdMobAds::OnApplicationPause(bool paused) {
    // Coming back from a full-screen advertisement is not a return to the app.
    if (!paused && !SDKManager::IsAdShowing) ShowOpenAd();
}

}  // namespace NorvaneMediation
