/*
 * Turns the ad SDK's events into load states, held advertisements, rewards and revenue reports.
 * Each handler captures a Ref to the listener and goes through Post, so its work runs from the
 * dispatcher queue and is dropped if the listener is gone. A loaded full-screen advertisement is
 * stored in AdMobAds and given its handlers; once it closes or fails to show, the next one is
 * requested at once. A failed load is retried after a delay that grows with that format's failure
 * count. Payments from all formats meet in OnPaid.
 */
#include "services/AdmobEventListener.h"

#include <algorithm>

#include "services/AdMobAds.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppmetricaAnalytics.h"
#include "services/Print.h"
#include "services/SDKManager.h"
#include "services/ThreadDispatcher.h"

namespace NorvaneMediation {

namespace {

// SDK callbacks come on the SDK's threads: hand them over and resolve the listener there.
template <class F>
void Post(engine::Ref<AdmobEventListener> self, F f) {
    // The handler is moved into the task, and mutable allows it to be called there even if its
    // call operator is not const.
    ThreadDispatcher::Enqueue([self, f = std::move(f)]() mutable {
        if (AdmobEventListener* listener = self.get()) f(*listener);
    });
}

AdsManager* Ads() {
    return AdsManager::Instance.get();
}

std::string Code(int code) {
    return std::to_string(code);
}

}  // namespace

// Doubles the wait with each failure up to a ceiling: 1 gives 2 seconds, 3 gives 8, and 6 or more
// gives 64. The clamp also keeps the shift in range, and a negative count gives 1 second. Callers
// increment first, so a first failure waits 2 seconds.
float AdmobEventListener::RetryDelay(int failures) {
    return static_cast<float>(1 << std::min(6, std::max(0, failures)));
}

// This and the next four methods are the targets of the retry timers. Each looks adMob up when it
// runs and does nothing if it is gone.
void AdmobEventListener::RequestBanners() {
    if (AdMobAds* a = adMob.get()) a->RequestBanners();
}
void AdmobEventListener::RequestSqaureBanners() {
    if (AdMobAds* a = adMob.get()) a->RequestSqaureBanners();
}
void AdmobEventListener::RequestInterstitial() {
    if (AdMobAds* a = adMob.get()) a->RequestInterstitial();
}
void AdmobEventListener::RequestRewardBasedVideo() {
    if (AdMobAds* a = adMob.get()) a->RequestRewardBasedVideo();
}
void AdmobEventListener::LoadOpenAd() {
    if (AdMobAds* a = adMob.get()) a->LoadOpenAd();
}

// Runs half a second after OnRewardEarned. Without a manager no reward is passed on.
void AdmobEventListener::GiveReward() {
    if (AdsManager* ads = Ads()) ads->GiveReward("GiveReward_Admob : ");
}

void AdmobEventListener::DisableAdsShowingBool() {
    SDKManager::IsAdShowing = false;
}

// The flag stays up for one more second so that the resume event following a closed advertisement
// still finds it set, and AdMobAds does not answer with an app-open one.
void AdmobEventListener::ClearAdShowingLater() {
    Invoke("DisableAdsShowingBool", 1.0f, [this] { DisableAdsShowingBool(); });
}

// Has to be called before the view's LoadAd. The square argument selects which status, retry
// counter and request the handlers use.
void AdmobEventListener::AttachBanner(sdk::BannerView& view, bool square) {
    engine::Ref<AdmobEventListener> self = this;
    if (!square) {
        view.OnBannerAdLoaded = [self] {
            Post(self, [](AdmobEventListener& l) {
                Print::Message(Print::ADCallBackTag, "Admob Banner Loaded event received");
                if (AdsManager* ads = Ads()) ads->AdmobBannerCallBack = AdCallBack::Loaded;
                // Loaded does not mean visible: the view is hidden again here and waits for
                // ShowBanner.
                if (AdMobAds* a = l.adMob.get()) a->HideBannerOnLoadedCallback();
            });
        };
        // The error is a reference from the SDK, so it is copied into the queued task, which runs
        // after this callback may have returned.
        view.OnBannerAdLoadFailed = [self](const sdk::AdError& e) {
            Post(self, [e](AdmobEventListener& l) {
                if (AdsManager* ads = Ads()) ads->AdmobBannerCallBack = AdCallBack::Failed;
                // Each format counts its own failures, so trouble with one does not lengthen the
                // wait of another. The retry builds a new view through RequestBanners.
                l.Invoke("RequestBanners", RetryDelay(++l.bannerRetryAttempt),
                         [&l] { l.RequestBanners(); });
                Print::Message(Print::ADCallBackTag, "Admob Banner Low Failed To Load", e.Message,
                               "Response", e.ResponseInfo, "Code", Code(e.Code));
            });
        };
        view.OnAdPaid = [self](const sdk::AdValue& v) {
            Post(self,
                 [v](AdmobEventListener& l) { l.OnPaid(static_cast<int>(AdFormat::Banner), v); });
        };
    } else {
        // Same flow as above, but on the square banner's own status and counter.
        view.OnBannerAdLoaded = [self] {
            Post(self, [](AdmobEventListener& l) {
                if (AdsManager* ads = Ads()) ads->AdmobSquareBannerCallBack = AdCallBack::Loaded;
                Print::Message(Print::ADCallBackTag, "Admob Sqaure Banner Loaded event received");
                if (AdMobAds* a = l.adMob.get()) a->HideSqaureBannerOnLoadedCallBack();
            });
        };
        view.OnBannerAdLoadFailed = [self](const sdk::AdError& e) {
            Post(self, [e](AdmobEventListener& l) {
                if (AdsManager* ads = Ads()) ads->AdmobSquareBannerCallBack = AdCallBack::Failed;
                // The third failure in the count, for example, waits 8 seconds before a new square
                // view is requested.
                l.Invoke("RequestSqaureBanners", RetryDelay(++l.sqaurebannerRetryAttempt),
                         [&l] { l.RequestSqaureBanners(); });
                Print::Message(Print::ADCallBackTag, "Admob Sqaure Banner Low Failed To Load",
                               e.Message, "Response", e.ResponseInfo, "Code", Code(e.Code));
            });
        };
        view.OnAdPaid = [self](const sdk::AdValue& v) {
            Post(self, [v](AdmobEventListener& l) {
                l.OnPaid(static_cast<int>(AdFormat::SqaureBanner), v);
            });
        };
    }
}

// Success needs an advertisement, no error and a living AdMobAds to hold it. Anything else is
// recorded as Failed and retried.
void AdmobEventListener::OnInterstitialLoaded(std::shared_ptr<sdk::FullScreenAd> ad,
                                              std::optional<sdk::AdError> error) {
    AdMobAds* a = adMob.get();
    if (ad != nullptr && !error && a != nullptr) {
        a->interstitial = ad;
        // Handlers go on right after storing, before anything can show the advertisement, so its
        // closed event cannot be missed.
        AttachInterstitial(*ad);
        if (AdsManager* ads = Ads()) ads->AdmobIntersitialCallBack = AdCallBack::Loaded;
        Print::Message(Print::ADCallBackTag, "Admob Interstitial Loaded event received");
        return;
    }
    if (AdsManager* ads = Ads()) ads->AdmobIntersitialCallBack = AdCallBack::Failed;
    Invoke("RequestInterstitial", RetryDelay(++interstitialRetryAttempt),
           [this] { RequestInterstitial(); });
    const sdk::AdError e = error.value_or(sdk::AdError{"no advertisement", 0, ""});
    Print::Message(Print::ADCallBackTag, "Admob Interstitial Low Failed To Load", e.Message,
                   "Response", e.ResponseInfo, "Code", Code(e.Code));
}

void AdmobEventListener::AttachInterstitial(sdk::FullScreenAd& ad) {
    engine::Ref<AdmobEventListener> self = this;
    ad.OnAdFullScreenContentClosed = [self] {
        Post(self, [](AdmobEventListener& l) {
            Print::Message(Print::ADCallBackTag, "Admob Interstitial Closed event received");
            l.ClearAdShowingLater();
            if (AdsManager* ads = Ads()) ads->AdmobIntersitialCallBack = AdCallBack::None;
            // RequestInterstitial releases the advertisement just shown before loading the next,
            // so this comes after the status is reset to None.
            l.RequestInterstitial();
        });
    };
    // A failed show ends like a close. ShowInterstitial raised IsAdShowing before Show, so the
    // flag must come down here too, or app-open advertisements would stay blocked.
    ad.OnAdFullScreenContentFailed = [self](const sdk::AdError& e) {
        Post(self, [e](AdmobEventListener& l) {
            Print::Message(Print::ADCallBackTag,
                           "Admob Interstitial Failed To Opened event received", e.Message, "Code",
                           Code(e.Code));
            l.ClearAdShowingLater();
            if (AdsManager* ads = Ads()) ads->AdmobIntersitialCallBack = AdCallBack::None;
            l.RequestInterstitial();
        });
    };
    ad.OnAdPaid = [self](const sdk::AdValue& v) {
        Post(self,
             [v](AdmobEventListener& l) { l.OnPaid(static_cast<int>(AdFormat::Interstitial), v); });
    };
}

// Follows the interstitial rules with the rewarded status, counter and request.
void AdmobEventListener::OnRewardedLoaded(std::shared_ptr<sdk::FullScreenAd> ad,
                                          std::optional<sdk::AdError> error) {
    AdMobAds* a = adMob.get();
    if (ad != nullptr && !error && a != nullptr) {
        a->rewardBasedVideo = ad;
        AttachRewarded(*ad);
        if (AdsManager* ads = Ads()) ads->AdmobRewardedCallBack = AdCallBack::Loaded;
        Print::Message(Print::ADCallBackTag, "Admob Rewarded Video Loaded event received");
        return;
    }
    if (AdsManager* ads = Ads()) ads->AdmobRewardedCallBack = AdCallBack::Failed;
    Invoke("RequestRewardBasedVideo", RetryDelay(++rewardedRetryAttempt),
           [this] { RequestRewardBasedVideo(); });
    const sdk::AdError e = error.value_or(sdk::AdError{"no advertisement", 0, ""});
    Print::Message(Print::ADCallBackTag,
                   "Admob Rewarded Video Low FailedToLoad event received with message", e.Message,
                   "Response", e.ResponseInfo, "Code", Code(e.Code));
}

void AdmobEventListener::AttachRewarded(sdk::FullScreenAd& ad) {
    engine::Ref<AdmobEventListener> self = this;
    // The player gets nothing from this path; it only resets the state and fetches another video.
    ad.OnAdFullScreenContentFailed = [self](const sdk::AdError&) {
        Post(self, [](AdmobEventListener& l) {
            if (AdsManager* ads = Ads()) ads->AdmobRewardedCallBack = AdCallBack::None;
            l.RequestRewardBasedVideo();
            l.ClearAdShowingLater();
        });
    };
    // Closing grants no reward by itself. That comes only through OnRewardEarned.
    ad.OnAdFullScreenContentClosed = [self] {
        Post(self, [](AdmobEventListener& l) {
            if (AdsManager* ads = Ads()) ads->AdmobRewardedCallBack = AdCallBack::None;
            l.RequestRewardBasedVideo();
            Print::Message(Print::ADCallBackTag, "Admob Rewarded Video Closed event received");
            l.ClearAdShowingLater();
        });
    };
    ad.OnAdPaid = [self](const sdk::AdValue& v) {
        Post(self,
             [v](AdmobEventListener& l) { l.OnPaid(static_cast<int>(AdFormat::Rewarded), v); });
    };
}

// Starts two timers: the grant runs after 0.5 seconds and IsAdShowing is cleared after 1 second,
// so the grant comes first.
void AdmobEventListener::OnRewardEarned(const sdk::Reward& reward) {
    Print::Message(Print::ADCallBackTag, "Admob Rewarded Video Rewarded event received for ",
                   reward.Amount, reward.Type);
    // The game's grant follows the network's reward by half a second of game time.
    Invoke("GiveReward", 0.5f, [this] { GiveReward(); });
    ClearAdShowingLater();
}

void AdmobEventListener::OnAppOpenLoaded(std::shared_ptr<sdk::FullScreenAd> ad,
                                         std::optional<sdk::AdError> error) {
    AdMobAds* a = adMob.get();
    if (ad != nullptr && !error && a != nullptr) {
        a->request_appOpenAd = ad;
        AttachAppOpen(*ad);
        Print::Message(Print::ADCallBackTag, "Admob AppOpen Loaded");
        if (AdsManager* ads = Ads()) ads->AppOpenCallBack = AdCallBack::Loaded;
        // Stamped on arrival rather than at the request, so time spent loading does not count
        // towards the four-hour limit in IsAdAvailable.
        a->loadTime = AdMobAds::UtcNow();
        return;
    }
    if (AdsManager* ads = Ads()) ads->AppOpenCallBack = AdCallBack::Failed;
    // The retry goes through AdMobAds::LoadOpenAd, which drops whatever is still held.
    Invoke("LoadOpenAd", RetryDelay(++appopenRetryAttempt), [this] { LoadOpenAd(); });
    // The two messages are independent: both can appear, or neither when the load succeeded but
    // AdMobAds is gone.
    if (ad == nullptr) Print::Message(Print::ADCallBackTag, "Admob AppOpen ad is null");
    if (error)
        Print::Message(Print::ADCallBackTag, "Admob AppOpen error is not null", error->Message);
}

void AdmobEventListener::AttachAppOpen(sdk::FullScreenAd& ad) {
    engine::Ref<AdmobEventListener> self = this;
    ad.OnAdFullScreenContentOpened = [self] {
        Post(self, [](AdmobEventListener& l) {
            Print::Message(Print::ADCallBackTag, "Admob AppOpen Displayed");
            // Set only when the SDK reports the advertisement open, not when Show is called;
            // ShowOpenAd reads it to refuse a second one.
            if (AdMobAds* a = l.adMob.get()) a->isShowingAd = true;
        });
    };
    ad.OnAdFullScreenContentClosed = [self] {
        Post(self, [](AdmobEventListener& l) {
            if (AdsManager* ads = Ads()) ads->AppOpenCallBack = AdCallBack::None;
            Print::Message(Print::ADCallBackTag, "Admob AppOpen Closed");
            if (AdMobAds* a = l.adMob.get()) {
                // Released before the reload, so IsAdAvailable is false until the next load
                // arrives.
                a->request_appOpenAd = nullptr;
                a->isShowingAd = false;
                a->LoadOpenAd();
            }
        });
    };
    // A failed presentation leaves the same state as a close: nothing held, not showing, and a new
    // load requested.
    ad.OnAdFullScreenContentFailed = [self](const sdk::AdError& e) {
        Post(self, [e](AdmobEventListener& l) {
            Print::Message(Print::ADCallBackTag, "Admob AppOpen Failed to present the ad",
                           e.Message);
            if (AdsManager* ads = Ads()) ads->AppOpenCallBack = AdCallBack::None;
            if (AdMobAds* a = l.adMob.get()) {
                a->request_appOpenAd = nullptr;
                a->isShowingAd = false;
                a->LoadOpenAd();
            }
        });
    };
    ad.OnAdPaid = [self](const sdk::AdValue& v) {
        Post(self,
             [v](AdmobEventListener& l) { l.OnPaid(static_cast<int>(AdFormat::AppOpen), v); });
    };
}

// The format travels as an int and must be the value of an AdFormat member, as the handlers here
// pass it.
void AdmobEventListener::OnPaid(int formatValue, const sdk::AdValue& value) {
    const AdFormat format = static_cast<AdFormat>(formatValue);
    AdMobAds* a = adMob.get();
    AdsManager* ads = Ads();
    AnalyticsManager* analytics = AnalyticsManager::Instance.get();
    // The unit ids in the reports come from AdMobAds, so without it nothing is reported, not even
    // the attribution event.
    if (a == nullptr) return;
    if (format == AdFormat::AppOpen)
        Print::Message(Print::ADCallBackTag, "Admob AppOpen Received paid event.",
                       value.CurrencyCode, value.Value);
    // Sent for every format before the switch, so a native payment reaches it although its case
    // below reports nothing.
    if (analytics != nullptr) analytics->AdjustPaidEventAdmob(value.Value, format);
    // The two references below may bind to this string, so it has to be declared first and live as
    // long as they do.
    const std::string none;
    const std::string& interPlacement = ads != nullptr ? ads->InterstitialPlacement : none;
    const std::string& videoPlacement = ads != nullptr ? ads->RewardedVideoPlacement : none;
    using Revenue = AppmetricaAnalytics::AdFormat;
    // Each case pairs the amount with its own unit id. Only interstitial and rewarded carry a
    // placement and send a second analytics event; the others pass an empty placement.
    switch (format) {
        case AdFormat::Banner:
            AppmetricaAnalytics::ReportRevenue_Admob(value.Value, Revenue::Banner, a->AdmobBannerId,
                                                     none);
            break;
        case AdFormat::SqaureBanner:
            AppmetricaAnalytics::ReportRevenue_Admob(value.Value, Revenue::MREC,
                                                     a->AdmobSquareBannerId, none);
            break;
        case AdFormat::Interstitial:
            AppmetricaAnalytics::ReportRevenue_Admob(value.Value, Revenue::Interstitial,
                                                     a->AdmobInterstitialId, interPlacement);
            if (analytics != nullptr) analytics->GAInterstitialEvent(AdsType::Admob);
            break;
        case AdFormat::Rewarded:
            AppmetricaAnalytics::ReportRevenue_Admob(value.Value, Revenue::Rewarded,
                                                     a->AdmobRewardedId, videoPlacement);
            if (analytics != nullptr) analytics->GARewardedVideoEvent("admob", videoPlacement);
            break;
        case AdFormat::AppOpen:
            AppmetricaAnalytics::ReportRevenue_Admob(value.Value, Revenue::AppOpen,
                                                     a->AdmobAppOpenId, none);
            break;
        case AdFormat::NativeAd:
            break;
    }
}

}  // namespace NorvaneMediation
