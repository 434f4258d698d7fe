/*
 * Runs the services' start-up as coroutines. StartMediationPlugin launches the chain of service
 * starts and the ad loading side by side; the chain ends by launching CheckSDKStatusToProceed,
 * which waits for consent and then does the post-start work. The steps share their progress
 * through PluginsInitializerScript. Components are reached through references that may be empty,
 * and an empty one skips its step instead of stopping the chain.
 */
#include "services/SDKManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "sdk/Sdks.h"
#include "services/AdMobAds.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/FirebaseManager.h"
#include "services/GDPRConsentHandler.h"
#include "services/InternetConnectivity.h"
#include "services/LoadingScript.h"
#include "services/LowMemoryScript.h"
#include "services/MaxAds.h"
#include "services/MemoryAdvisor.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/RequestTimeOut.h"

namespace NorvaneMediation {

namespace {
// Every start-up step waits this long in game time; one wait object serves them all.
constexpr engine::WaitForSeconds kStepWait{1.0f};
}  // namespace

// The flags are static and outlive the object, hence the reset. A second root returns before it
// can take over Instance or clear them.
void SDKManager::Awake() {
    if (Instance) return;
    Instance = this;
    // A fresh launch: nothing of a previous run's start-up carries over.
    IsAdShowing = false;
    AppOpenShownOnMainMenu = false;
}

int64_t SDKManager::SystemMemoryMB() {
    return engine::Platform::device().systemMemory().totalBytes / (int64_t{1} << 20);
}

// Tests total RAM, not free RAM, in whole megabytes rounded down: exactly 1024 fails and 1025
// passes. With DeviceCheck off every device passes.
bool SDKManager::IsDeviceValid() const {
    return !DeviceCheck || SystemMemoryMB() > 1024;
}

// The flag works the other way round from DeviceCheck: switching DeviceAbove2GB off makes this
// false for every device.
bool SDKManager::IsDeviceAbove2GB() const {
    return DeviceAbove2GB && SystemMemoryMB() > 2048;
}

void SDKManager::StartMediationPlugin() {
    StartCoroutine(StartInitializingPlugins());
    StartCoroutine(StartLoadingAds());
}

// Each call creates its own object, so timers with the same name run side by side. No handle is
// returned to the caller.
void SDKManager::StartRequestTimeOut(const std::string& timerName, int seconds,
                                     std::function<void()> onFinished) {
    engine::GameObject* go = engine::GameObject::Create(timerName);
    go->AddComponent<RequestTimeOut>()->StartTimer(seconds, std::move(onFinished));
}

void SDKManager::SetVerbose(bool value) {
    // The engine log's level stays with the command line (--verbose): a remote value must not
    // silence the game's own errors.
    sdk::Sdks::mediation().SetVerboseLogging(value);
    sdk::Sdks::progression().SetInfoLog(value);
    sdk::Sdks::progression().SetVerboseLog(value);
    // Off differs between the two: attribution drops to Suppress, while remote config still
    // reports at its Error level.
    sdk::Sdks::attribution().SetLogLevel(value ? sdk::AttributionLogLevel::Verbose
                                               : sdk::AttributionLogLevel::Suppress);
    sdk::Sdks::remoteConfig().SetLogLevel(value ? sdk::RemoteLogLevel::Verbose
                                                : sdk::RemoteLogLevel::Error);
}

void SDKManager::InitializeGDPR() {
    if (GDPRConsentHandler* consent = gDPRConsentHandler.get())
        consent->StartGDPRConsentInitialization();
}

void SDKManager::InitialzeFirebase() {
    if (FirebaseManager* remote = firebaseManager.get()) remote->ConfigFireBase();
}

void SDKManager::InitialzeAdmob() {
    PluginsInitializerScript* states = pluginsInitializerScript.get();
    if (IsDeviceValid()) {
        if (AdsManager* ads = adsManager.get()) ads->InitializeAdmob();
    } else if (states != nullptr) {
        // A refused device is recorded as Failed instead of being left at None, because ad loading
        // waits for both networks' starts to end.
        states->AdmobIsInitialized = InitializationProcess::Failed;
    }
}

void SDKManager::InitialzeGameAnalytics() {
    sdk::Sdks::progression().Initialize();
    sdk::Sdks::progression().SubscribeToMediationImpressions();
    // Set as soon as the calls return, without waiting for an answer from the service.
    if (PluginsInitializerScript* states = pluginsInitializerScript.get())
        states->GameAnalyticsInitialization = InitializationProcess::Successfull;
}

void SDKManager::InitialzeMaxMediation() {
    PluginsInitializerScript* states = pluginsInitializerScript.get();
    // Both limits apply, so this network needs more memory than the other one. With the default
    // flags a device reporting 1536 MB starts AdMob, but here it is marked Failed.
    if (IsDeviceValid() && IsDeviceAbove2GB()) {
        if (AdsManager* ads = adsManager.get()) ads->InitializeMaxMediation();
    } else if (states != nullptr) {
        states->MaxMediationIsInitialized = InitializationProcess::Failed;
    }
}

void SDKManager::InitialzeAdjust() {
    // InTestingMode decides the environment at each start and overwrites whatever the
    // configuration held.
    adjust.environment = InTestingMode ? sdk::AttributionEnvironment::Sandbox
                                       : sdk::AttributionEnvironment::Production;
    Print::Message(Print::SDKTag, "Adjust Environment",
                   sdk::AttributionEnvironmentName(adjust.environment));
    sdk::Sdks::attribution().Start(adjust.appToken, adjust.environment);
    if (PluginsInitializerScript* states = pluginsInitializerScript.get())
        states->AdjustInitialization = InitializationProcess::Successfull;
}

// The steps are spaced by time, not by result: a step begins one second after the previous call
// returned, whether or not that service has finished. Six waits put the end at least six seconds
// of game time after the start, and a paused game holds the chain.
engine::Coroutine SDKManager::StartInitializingPlugins() {
    if (PluginsInitializerScript* states = pluginsInitializerScript.get())
        states->AllSDKInitialized = InitializationProcess::InProgress;
    Print::Message(Print::SDKTag, "Initializing.......");
    InitializeGDPR();
    co_await kStepWait;
    InitialzeFirebase();
    co_await kStepWait;
    InitialzeAdmob();
    co_await kStepWait;
    InitialzeGameAnalytics();
    co_await kStepWait;
    InitialzeMaxMediation();
    co_await kStepWait;
    InitialzeAdjust();
    co_await kStepWait;
    // Whatever the single services did: a failed one never holds the game.
    if (PluginsInitializerScript* states = pluginsInitializerScript.get())
        states->AllSDKInitialized = InitializationProcess::Successfull;
    // Started only after AllSDKInitialized is set, since the check gives up when it finds any
    // other value there.
    StartCoroutine(CheckSDKStatusToProceed());
    engine::Platform::device().CollectUnusedMemory();
}

engine::Coroutine SDKManager::CheckSDKStatusToProceed() {
    LoadingScript* loading = LoadingScript::Instance.get();
    // With the loading screen in use there is one more second, in real time, so a paused game does
    // not stretch it.
    if (loading != nullptr && loading->IsUsingLoading)
        co_await engine::WaitForSecondsRealtime(1.0f);
    // The predicate tests both its Ref and the states object on every poll, so losing either ends
    // the wait instead of leaving it hanging.
    co_await engine::WaitUntil([self = engine::Ref<SDKManager>(this)] {
        PluginsInitializerScript* s = self ? self->pluginsInitializerScript.get() : nullptr;
        return s == nullptr || HasEnded(s->GDPRInitialization);
    });
    // Fetched again because the component may have gone during the waits; without it none of the
    // post-start work below runs.
    PluginsInitializerScript* states = pluginsInitializerScript.get();
    if (states == nullptr || states->AllSDKInitialized != InitializationProcess::Successfull)
        co_return;
    StartCheckingInternetConnection = true;
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    // The ad is allowed from the second session on; a missing facade is treated like a first
    // session.
    AppOpenForMainMenu(facade != nullptr && facade->SeassionNumber() > 1);
    if (AdsManager* ads = adsManager.get()) ads->ResetTimerOnStartAdTime();
    if (AnalyticsManager* analytics = analyticsManager.get()) analytics->ConsentCallBack();
    Print::Message(Print::SDKTag, "All Plugins", "Successfull");
    if ((facade != nullptr && facade->SHOW_VERBOSE) || InTestingMode) PrintGAConfigValues();
}

void SDKManager::AppOpenForMainMenu(bool condition) {
    AdsManager* ads = adsManager.get();
    // The ad is shown only if it has already loaded; nothing here waits for it.
    if (condition && ads != nullptr && ads->AppOpenCallBack == AdCallBack::Loaded)
        ads->ShowAppOpen();
    // Runs on both paths, so AppOpenShownOnMainMenu turns true about a second later even when no
    // ad was shown. It marks the step as over, not an ad as seen.
    StartCoroutine(MarkAppOpenStepOver());
}

engine::Coroutine SDKManager::MarkAppOpenStepOver() {
    co_await kStepWait;
    AppOpenShownOnMainMenu = true;
}

void SDKManager::PrintGAConfigValues() {
    const sdk::ProgressionSettings& s = sdk::Sdks::progression().settings();
    // Each setting is a list and only its first entry is logged; an empty list gives an empty
    // string, which the code below reports as not set.
    auto first = [](const std::vector<std::string>& v) {
        return v.empty() ? std::string() : v.front();
    };
    const std::string platform = first(s.platforms);
    // The comparison is exact, so "android" in lower case is reported as incorrect too.
    Print::Message(Print::SDKTag, platform == "Android"
                                      ? "GA Platform: " + platform
                                      : std::string("GA Platform: Is either not set or have "
                                                    "incorrect platform"));
    // Prints the label with the value, or with the substitute text when the value is empty: no
    // studio gives "GA Studio: Is Not Set".
    auto setting = [&](const char* label, const std::string& value, const char* missing) {
        Print::Message(Print::SDKTag,
                       std::string(label) + (value.empty() ? std::string(missing) : value));
    };
    setting("GA Organization: ", first(s.organizations), "Is Not Set");
    setting("GA Studio: ", first(s.studios), "Is Not Set");
    setting("GA GameName: ", first(s.games), "Is Not Set");
    setting("GA Version: ", first(s.builds), "-");
}

}  // namespace NorvaneMediation
