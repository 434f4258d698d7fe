// The services root's advertisement half: the two loading strategies, the routing of every show
// call to a network, banner placement, and the device services the ad calls need.
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "services/AdMobAds.h"
#include "services/AdmobEventListener.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/InternetConnectivity.h"
#include "services/LowMemoryScript.h"
#include "services/MaxAds.h"
#include "services/MemoryAdvisor.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

namespace {

constexpr engine::WaitForSeconds kHalfSecond{0.5f};

using MemoryState = MemoryAdvisor::MemoryState;

// One entry of the request table: what to call, which load state follows it.
struct AdRequest {
    // The lookup key, matched letter for letter. LoadAds and the configured calling order use the
    // same spelling, so a name changed only here would no longer be found.
    std::string_view name;
    // A plain function pointer, so the table's lambdas cannot capture; they get the manager as an
    // argument.
    void (*call)(AdsManager&);
    // A pointer to member lets one coroutine follow the state of whichever format it requests.
    AdCallBack AdsManager::*state;
    const char* timeOutName;
    const char* logText;
};

// Without the adapter nothing is requested; in RequestAdWrapper the time-out then ends the wait if
// the state shows no answer.
void CallAdmob(AdsManager& ads, void (AdMobAds::*fn)()) {
    if (AdMobAds* admob = ads.AdmobManager.get()) (admob->*fn)();
}
void CallMax(AdsManager& ads, void (MaxAds::*fn)()) {
    if (MaxAds* max = ads.maxAds.get()) (max->*fn)();
}

// The order of rows has no effect on loading: both strategies bring their own order and look each
// name up here.
const AdRequest kRequests[] = {
    {"AdmobBanner", [](AdsManager& a) { CallAdmob(a, &AdMobAds::RequestBanners); },
     &AdsManager::AdmobBannerCallBack, "AdmobBannerTimeOut", "Loading AdmobBanner........."},
    {"AdmobSqaureBanner", [](AdsManager& a) { CallAdmob(a, &AdMobAds::RequestSqaureBanners); },
     &AdsManager::AdmobSquareBannerCallBack, "AdmobSqaureBannerTimeOut",
     "Loading AdmobSqaureBanner........."},
    {"AdmobIntersitial", [](AdsManager& a) { CallAdmob(a, &AdMobAds::RequestInterstitial); },
     &AdsManager::AdmobIntersitialCallBack, "AdmobIntersitialTimeOut",
     "Loading AdmobIntersitial........."},
    {"AdmobRewardedVideo", [](AdsManager& a) { CallAdmob(a, &AdMobAds::RequestRewardBasedVideo); },
     &AdsManager::AdmobRewardedCallBack, "AdmobRewardedVideoTimeOut",
     "Loading AdmobRewardedVideo........."},
    {"MaxBanner", [](AdsManager& a) { CallMax(a, &MaxAds::InitializeBannerAds); },
     &AdsManager::MaxBannerCallBack, "MaxBannerTimeOut", "Loading MaxBanner........."},
    {"MaxSqaureBanner", [](AdsManager& a) { CallMax(a, &MaxAds::InitializeMRecAds); },
     &AdsManager::MaxSquareBannerCallBack, "MaxSquareBannerTimeOut",
     "Loading MaxSqaureBanner........."},
    {"MaxIntersitial", [](AdsManager& a) { CallMax(a, &MaxAds::LoadInterstitial); },
     &AdsManager::MaxIntersitialCallBack, "MaxIntersitialTimeOut",
     "Loading MaxIntersitial........."},
    {"MaxRewardedVideo", [](AdsManager& a) { CallMax(a, &MaxAds::LoadRewardedAd); },
     &AdsManager::MaxRewardedCallBack, "MaxRewardedVideoTimeOut",
     "Loading MaxRewardedVideo........."},
};

// The result points into the static table, so it may be held across coroutine waits. An unknown
// name gives null.
const AdRequest* FindRequest(std::string_view name) {
    for (const AdRequest& r : kRequests)
        if (r.name == name) return &r;
    return nullptr;
}

// TimeOut counts as an answer, so a silent network delays the requests after it but does not block
// them.
bool HasAnswered(AdCallBack state) {
    return state == AdCallBack::Loaded || state == AdCallBack::Failed ||
           state == AdCallBack::TimeOut;
}

CustomAdsScript* Facade() {
    return CustomAdsScript::Instance.get();
}

// Without a facade the advisor counts as on, so the memory checks still apply.
bool MemoryAdvisorOn() {
    CustomAdsScript* facade = Facade();
    return facade == nullptr || facade->MEMORY_ADVISOR;
}

}  // namespace

// ---------------------------------------------------------------- loading

engine::Coroutine SDKManager::StartLoadingAds() {
    // Builds a wait condition for one start-up state. It captures only the member pointer and
    // looks the root up on each check, so a missing root or state object means more waiting, not a
    // null access.
    auto ended = [](InitializationProcess PluginsInitializerScript::*state) {
        return [state] {
            SDKManager* root = SDKManager::Instance.get();
            PluginsInitializerScript* s = root ? root->pluginsInitializerScript.get() : nullptr;
            return s != nullptr && HasEnded(s->*state);
        };
    };
    // The two waits in a row need both starts to have ended, in either order: if the second
    // network ended first, its wait is already met when reached.
    co_await engine::WaitUntil(ended(&PluginsInitializerScript::AdmobIsInitialized));
    co_await engine::WaitUntil(ended(&PluginsInitializerScript::MaxMediationIsInitialized));
    PluginsInitializerScript* states = pluginsInitializerScript.get();
    CustomAdsScript* facade = Facade();
    // Without remote values the wait-until strategy is always used.
    if (states != nullptr && states->FirebaseInitialized == InitializationProcess::Successfull &&
        facade != nullptr && facade->ADS_LOADING_STRATEGY != 0)
        co_await LoadAds();
    else
        co_await StartRequestingAds();
}

// Spaces the requests by time alone and does not look at the answers. With 0.5 s before each of
// the eight, the first goes out after about 0.5 s and the last after about 4 s.
engine::Coroutine SDKManager::LoadAds() {
    Print::Message(Print::ADStatusTag, "Ads Loading Started With Strategy Seconds Delay");
    static constexpr std::string_view kOrder[] = {
        "AdmobBanner", "AdmobSqaureBanner", "AdmobIntersitial", "AdmobRewardedVideo",
        "MaxBanner",   "MaxSqaureBanner",   "MaxIntersitial",   "MaxRewardedVideo"};
    for (std::string_view name : kOrder) {
        co_await kHalfSecond;
        // Read again after each wait, since the manager may have gone in the meantime; the request
        // is then skipped.
        AdsManager* ads = adsManager.get();
        if (const AdRequest* r = FindRequest(name); r != nullptr && ads != nullptr) r->call(*ads);
    }
}

// Sends one request at a time in the configured order. Each holds the next back until it is
// loaded, failed or timed out; at the default of 10 s, three silent requests take about 30 s.
engine::Coroutine SDKManager::StartRequestingAds() {
    Print::Message(Print::ADStatusTag, "Ads Loading Started With Strategy waituntill Delay");
    // A copy: the order may not change under the loop.
    const std::vector<std::string> order = adsOrderScriptable.AdsCallingOrder;
    for (const std::string& name : order) {
        if (FindRequest(name) == nullptr) continue;  // content check refuses such names
        StartCoroutine(RequestAdWrapper(name));
        // Follows the shared CurrentRequestInProcess, which RequestAdWrapper sets when it sends
        // the request and again when the answer is in. A missing manager ends the wait too, so the
        // loop cannot hang on it.
        co_await engine::WaitUntil([] {
            AdsManager* ads = AdsManager::Instance.get();
            return ads == nullptr || HasAnswered(ads->CurrentRequestInProcess);
        });
    }
}

// The name is taken by value because the coroutine keeps its own copy across waits; a reference
// could outlive the caller's string.
engine::Coroutine SDKManager::RequestAdWrapper(std::string request) {
    const AdRequest* r = FindRequest(request);
    AdsManager* ads = adsManager.get();
    if (r == nullptr || ads == nullptr) co_return;
    r->call(*ads);
    // Copied after the call, so it takes the state the call left behind. If that is already
    // Loaded, the wait below is met at once.
    ads->CurrentRequestInProcess = ads->*(r->state);
    // The lambdas capture this pointer alone and look the manager up again, as the timer can fire
    // after this coroutine has ended.
    AdCallBack AdsManager::*state = r->state;
    // The timer runs to its end even when the answer came early. Loaded is then kept, while any
    // other state, Failed included, becomes TimeOut.
    StartRequestTimeOut(r->timeOutName, AdRequestTimeOutValue, [state] {
        // A late answer still counts: the adapter writes the state whenever it comes.
        if (AdsManager* a = AdsManager::Instance.get();
            a != nullptr && a->*state != AdCallBack::Loaded)
            a->*state = AdCallBack::TimeOut;
    });
    Print::Message(Print::ADStatusTag, r->logText);
    co_await engine::WaitUntil([state] {
        AdsManager* a = AdsManager::Instance.get();
        return a == nullptr || HasAnswered(a->*state);
    });
    if (AdsManager* a = AdsManager::Instance.get()) {
        Print::Message(Print::ADStatusTag, r->name, AdCallBackName(a->*state));
        // Publishing the final state here is what lets StartRequestingAds go on to its next name.
        a->CurrentRequestInProcess = a->*state;
    }
}

// ---------------------------------------------------------------- app-open and banners

void SDKManager::ShowAppOpen() {
    if (AdsManager* ads = adsManager.get())
        if (AdMobAds* admob = ads->AdmobManager.get()) admob->ShowOpenAd();
}

// Each case sets both banner kinds, so nothing from an earlier choice stays on screen.
void SDKManager::ShowBanner(BannerType type, BannerPosition position,
                            bool BannerOnBottomAndSqaureBannerOnTop) {
    switch (type) {
        case BannerType::SimpleBanner:
            SetBannerStatus(true, position);
            SetSquareBannerStatus(false, position);
            break;
        case BannerType::SqaureBanner:
            SetBannerStatus(false, position);
            SetSquareBannerStatus(true, position);
            break;
        // The flag alone places the two here and position is ignored: true puts the banner at the
        // bottom and the square one on top, false swaps them. They never share an edge.
        case BannerType::Both: {
            const BannerPosition banner = BannerOnBottomAndSqaureBannerOnTop
                                              ? BannerPosition::BottomCenter
                                              : BannerPosition::TopCenter;
            const BannerPosition square = BannerOnBottomAndSqaureBannerOnTop
                                              ? BannerPosition::TopCenter
                                              : BannerPosition::BottomCenter;
            SetBannerStatus(true, banner);
            SetSquareBannerStatus(true, square);
            break;
        }
        // Any other type hides both kinds.
        default:
            SetBannerStatus(false, position);
            SetSquareBannerStatus(false, position);
            break;
    }
}

// Hides the banner on both networks before showing one, so a banner from either network or at an
// old position does not stay beside the new one.
void SDKManager::SetBannerStatus(bool status, BannerPosition position) {
    AdsManager* ads = adsManager.get();
    if (ads == nullptr) return;
    auto hide = [ads] {
        if (MaxAds* max = ads->maxAds.get()) max->HideBanner();
        if (AdMobAds* admob = ads->AdmobManager.get()) admob->HideBanner();
    };
    hide();
    if (status)
        ShowBannerr(position);
    else
        hide();
}

// Works as SetBannerStatus does, but with the square banner's own calls; the two kinds are
// independent, which BannerType::Both needs.
void SDKManager::SetSquareBannerStatus(bool status, BannerPosition position) {
    AdsManager* ads = adsManager.get();
    if (ads == nullptr) return;
    auto hide = [ads] {
        if (MaxAds* max = ads->maxAds.get()) max->HideSquareBanner();
        if (AdMobAds* admob = ads->AdmobManager.get()) admob->HideSquareBanner();
    };
    hide();
    if (status)
        ShowSquareBanner(position);
    else
        hide();
}

// Only MaxAds shows banners here; without it none appears. It gets the position twice, as the
// SDK's value and as the game's own.
void SDKManager::ShowBannerr(BannerPosition position) {
    AdsManager* ads = adsManager.get();
    if (MaxAds* max = ads != nullptr ? ads->maxAds.get() : nullptr)
        max->ShowBanner(
            static_cast<sdk::MediationBannerPosition>(ConvertBannerPosition(position, false, true)),
            position);
}

void SDKManager::ShowSquareBanner(BannerPosition position) {
    AdsManager* ads = adsManager.get();
    if (MaxAds* max = ads != nullptr ? ads->maxAds.get() : nullptr)
        max->ShowSquareBanner(
            static_cast<sdk::MediationBannerPosition>(ConvertBannerPosition(position, true, true)),
            position);
}

// Returns int because the result belongs to one of two enums; the caller must cast to the one that
// IsMediationBanners selects. BottomCenter gives MediationBannerPosition::BottomCenter for true
// and AdPosition::Bottom for false. The unnamed parameter has no effect.
int SDKManager::ConvertBannerPosition(BannerPosition position, bool, bool IsMediationBanners) {
    switch (position) {
        case BannerPosition::BottomCenter:
            return IsMediationBanners ? static_cast<int>(sdk::MediationBannerPosition::BottomCenter)
                                      : static_cast<int>(sdk::AdPosition::Bottom);
        case BannerPosition::TopCenter:
            return IsMediationBanners ? static_cast<int>(sdk::MediationBannerPosition::TopCenter)
                                      : static_cast<int>(sdk::AdPosition::Top);
    }
    // Positions other than the two above end up here, at the top left or at the top.
    return IsMediationBanners ? static_cast<int>(sdk::MediationBannerPosition::TopLeft)
                              : static_cast<int>(sdk::AdPosition::Top);
}

// ---------------------------------------------------------------- full-screen routing

namespace {
// Reads the state LowMemoryScript last stored and measures nothing itself. Without the root or
// that script the answer is OK, so advertisements are not held back.
MemoryState CachedMemoryState() {
    SDKManager* root = SDKManager::Instance.get();
    LowMemoryScript* low = root != nullptr ? root->lowMemoryScript.get() : nullptr;
    return low != nullptr ? low->memorystate : MemoryState::OK;
}
}  // namespace

// AD_TYPE 0 chooses AdMob and 1 the mediation network; other values show nothing. Without a facade
// 1 is used.
void SDKManager::ShowInterstitial() {
    CustomAdsScript* facade = Facade();
    // Only the low 32 bits choose, as the remote value is read into a 32-bit switch.
    const int32_t type = static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(facade ? facade->AD_TYPE : 1)));
    // A 64-bit value of 4294967297 has low bits of 1 and so goes to ShowMediationAd.
    if (type == 0)
        ShowAdmobInterstital();
    else if (type == 1)
        ShowMediationAd();
}

void SDKManager::AdShowStarts() {
    // Set before the manager is looked up, so the flag holds even without one.
    IsAdShowing = true;
    AdsManager* ads = AdsManager::Instance.get();
    if (ads == nullptr) return;
    // Both networks are covered because the advertisement before may have come from either. The
    // string must match the name the delayed call was scheduled under, or the old clear would
    // still fire.
    if (AdMobAds* admob = ads->AdmobManager.get())
        if (AdmobEventListener* listener = admob->admobEventListener.get())
            listener->CancelInvoke("DisableAdsShowingBool");
    if (MaxAds* max = ads->maxAds.get()) max->CancelInvoke("DisableAdsShowingBool");
}

void SDKManager::ShowMediationAd() {
    try {
        if (MemoryAdvisorOn()) {
            const MemoryState state = CachedMemoryState();
            // Short memory moves the interstitial to AdMob and critical memory drops it. The AdMob
            // call does not route back here, so the two cannot loop.
            if (state == MemoryState::ApproachingLimit) {
                ShowAdmobInterstital();
                return;
            }
            if (state == MemoryState::Critical) return;
        }
        AdsManager* ads = adsManager.get();
        if (MaxAds* max = ads != nullptr ? ads->maxAds.get() : nullptr) max->ShowInterstitial();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On ShowMediationAd: ") + e.what());
    }
}

void SDKManager::ShowAdmobInterstital() {
    try {
        // Only Critical stops this one, since ShowMediationAd sends its interstitials here when
        // memory approaches the limit.
        if (MemoryAdvisorOn() && CachedMemoryState() == MemoryState::Critical) return;
        AdsManager* ads = adsManager.get();
        if (AdMobAds* admob = ads != nullptr ? ads->AdmobManager.get() : nullptr)
            admob->ShowInterstitial();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("Error On ShowAdmobInterstital: ") +
                                          e.what());
    }
}

// One loaded interstitial on either network is enough; a missing adapter counts as not loaded.
bool SDKManager::IsInterstitialLoaded() const {
    AdsManager* ads = adsManager.get();
    if (ads == nullptr) return false;
    AdMobAds* admob = ads->AdmobManager.get();
    MaxAds* max = ads->maxAds.get();
    return (admob != nullptr && admob->IsInterstitialLoaded()) ||
           (max != nullptr && max->IsInterstitialLoaded());
}

bool SDKManager::IsVideoLoaded() const {
    AdsManager* ads = adsManager.get();
    if (ads == nullptr) return false;
    AdMobAds* admob = ads->AdmobManager.get();
    MaxAds* max = ads->maxAds.get();
    return (admob != nullptr && admob->IsVideoLoaded()) || (max != nullptr && max->IsVideoLoaded());
}

void SDKManager::ShowRewardedVideo() {
    AdsManager* ads = adsManager.get();
    if (ads == nullptr) return;
    try {
        if (!IsVideoLoaded()) {
            // No video will run for these callbacks; left in the list, they would still be waiting
            // when a later video is shown.
            ads->VideoRewardCallBack.clear();
            ShowToast("No Video Available");
            return;
        }
        if (MemoryAdvisorOn()) {
            const MemoryState state = CachedMemoryState();
            // The same memory rule as for interstitials: AdMob near the limit, nothing when
            // critical.
            if (state == MemoryState::ApproachingLimit) {
                if (AdMobAds* admob = ads->AdmobManager.get()) admob->ShowRewardBasedVideo();
                return;
            }
            if (state == MemoryState::Critical) return;
        }
        if (MaxAds* max = ads->maxAds.get())
            max->ShowRewardedAd();
        else if (AdMobAds* admob = ads->AdmobManager.get())
            admob->ShowRewardBasedVideo();
    } catch (const std::exception& e) {
        // An exception from an adapter ends here as an analytics event and does not reach the
        // game.
        AnalyticsManager::SendErrorsEvent(std::string("Error On ShowRewardedVideo: ") + e.what());
    }
}

void SDKManager::ShowNativeAds(int ID, engine::Transform* parent) {
    if (AdsManager* ads = adsManager.get()) ads->ShowNativeAd(ID, parent);
}

void SDKManager::HideNativeAd(int ID) {
    if (AdsManager* ads = adsManager.get()) ads->HideNativeAd(ID);
}

// ---------------------------------------------------------------- device services

void SDKManager::ShowDialog(std::function<void()> onOkClicked) {
    try {
        // The game stops while the dialog is up.
        engine::Platform::lifecycle().Pause();
        engine::DialogRequest request;
        request.title = "No Internet Connection";
        request.message = "No Internet Connection, Please Connect To Internet To Proceed";
        request.buttons = {"OK"};
        // OK has to be the only way out, because the game is resumed only in the button handler.
        request.cancelable = false;
        // The handler owns the caller's callback, which must stay valid until the player answers.
        // An empty one is skipped, since calling an empty std::function throws; the callback runs
        // while the game is still paused.
        request.onButton = [ok = std::move(onOkClicked)](int) {
            if (ok) ok();
            engine::Platform::lifecycle().Resume();
        };
        engine::Platform::ui().ShowDialog(std::move(request));
    } catch (const std::exception& e) {
        Print::Message(Print::ErrorTag, "Show Internet Dialogue", e.what());
    }
}

void SDKManager::OpenInternetSettings() {
    try {
        engine::Platform::ui().OpenWifiSettings();
    } catch (const std::exception& e) {
        Print::Message(Print::ErrorTag, "OpenInternetSettings", e.what());
    }
}

// Static, so it can be called without a services root; a failure is only logged.
void SDKManager::ShowToast(const std::string& message) {
    try {
        engine::Platform::ui().ShowToast(message, engine::ToastLength::Short);
    } catch (const std::exception& e) {
        Print::Message(Print::ErrorTag, "Toast", e.what());
    }
}

void SDKManager::CheckInternetPing(const std::string& name,
                                   std::function<void(bool, int64_t)> callback) {
    // Every check gets a new object of its own, so checks that overlap do not share a component.
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<InternetConnectivity>()->CheckInternetConnection(1.0f, 120,
                                                                      std::move(callback));
}

std::string SDKManager::GetAndroidAdvertiserId() {
    try {
        // The device identifier stands in for the advertising id on this platform.
        return engine::Platform::device().deviceUniqueIdentifier();
    } catch (const std::exception& e) {
        Print::Message(Print::ErrorTag, "GetAndroidAdvertiserId", e.what());
        // On failure the caller gets an empty string instead of an exception.
        return {};
    }
}

}  // namespace NorvaneMediation
