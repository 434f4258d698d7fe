/*
 * Runs the remote configuration start as a chain of callbacks: dependency check, defaults, fetch,
 * activation, then the facade's fields. Each step starts the next from its own completion, and
 * OnMainThread moves that completion to the main thread before it touches engine objects. Progress
 * is kept outside this class, in FirebaseInitialized on the services root, which goes to
 * InProgress at the start and to Successfull or Failed at the end. A failed step ends the chain
 * without a retry, and the facade's fields then keep their values.
 */
#include "services/FirebaseManager.h"

#include <sstream>

#include "sdk/Sdks.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/MemoryAdvisor.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/SDKManager.h"
#include "services/ThreadDispatcher.h"

namespace NorvaneMediation {

namespace {

PluginsInitializerScript* States() {
    SDKManager* root = SDKManager::Instance.get();
    return root ? root->pluginsInitializerScript.get() : nullptr;
}

void SetState(InitializationProcess state) {
    if (PluginsInitializerScript* s = States()) s->FirebaseInitialized = state;
}

// Strings are returned bare because dump would put them in quotes; booleans get a capital letter,
// and other values go through dump.
std::string ValueText(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// The service answers on its own thread; the continuation runs on the main thread.
template <class F>
auto OnMainThread(engine::Ref<FirebaseManager> self, F continuation) {
    // The arguments are copied into the queued task because the service's own may be gone when it
    // runs. The manager is looked up through its Ref only then, and the step is skipped if that
    // gives null.
    return [self, continuation = std::move(continuation)](auto&&... args) mutable {
        ThreadDispatcher::Enqueue([self, continuation, args...]() mutable {
            if (FirebaseManager* m = self.get()) continuation(*m, args...);
        });
    };
}

}  // namespace

void FirebaseManager::Awake() {
    if (!Instance) Instance = this;
}

void FirebaseManager::ConfigFireBase() {
    SetState(InitializationProcess::InProgress);
    sdk::Sdks::remoteConfig().CheckAndFixDependencies(
        OnMainThread(this, [](FirebaseManager& m, sdk::DependencyStatus status) {
            m.OnCheckAndFixDependenciesAsyncCallBack(status);
        }));
}

void FirebaseManager::OnCheckAndFixDependenciesAsyncCallBack(sdk::DependencyStatus status) {
    if (status != sdk::DependencyStatus::Available) {
        SetState(InitializationProcess::Failed);
        AnalyticsManager::SendErrorsEvent(
            std::string("ConfigFireBase : ") +
            "Could not resolve all Firebase dependencies: " + sdk::DependencyStatusName(status));
        return;
    }
    app = true;
    InitializeAnalytics();
}

void FirebaseManager::InitializeAnalytics() {
    sdk::RemoteConfigSdk& remote = sdk::Sdks::remoteConfig();
    remote.Analytics().SetAnalyticsCollectionEnabled(true);
    std::map<std::string, nlohmann::json> defaults;
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        defaults = facade->AddRemoteConfigDefaultValues();
    Print::Message(Print::FirebaseTag, "Default Values");
    // The map is captured by copy since the local one is gone when the answer arrives. The fetch
    // starts from inside this callback, so the defaults are in place first.
    remote.SetDefaults(defaults, OnMainThread(this, [defaults](FirebaseManager& m) {
                           Print::Message(Print::FirebaseTag, "Default Values Are Set");
                           for (const auto& [key, value] : defaults)
                               Print::Message(Print::FirebaseTag, "Key", key, "Value",
                                              ValueText(value));
                           m.FetchDataAsync();
                       }));
}

void FirebaseManager::FetchDataAsync() {
    Print::Message(Print::FirebaseTag, "Fetching data");
    sdk::Sdks::remoteConfig().Fetch(
        0.0, OnMainThread(this, [](FirebaseManager& m) { m.FetchComplete(); }));
}

void FirebaseManager::FetchComplete() {
    sdk::RemoteConfigSdk& remote = sdk::Sdks::remoteConfig();
    // The fetch callback carries no result, so success or failure is read from here.
    const sdk::ConfigInfo info = remote.Info();
    switch (info.lastFetchStatus) {
        case sdk::LastFetchStatus::Success:
            // Fetched values are not readable until activated, so the fields are filled from this
            // callback. Its flag is ignored: the values are applied whether it is true or false.
            remote.Activate(
                OnMainThread(this, [fetchTime = info.FetchTime](FirebaseManager& m, bool) {
                    std::ostringstream text;
                    text << "Remote data loaded and ready in" << fetchTime;
                    Print::Message(Print::FirebaseTag, text.str());
                    m.InitializeFirebaseVariables();
                }));
            break;
        case sdk::LastFetchStatus::Failure:
            SetState(InitializationProcess::Failed);
            if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled) {
                std::ostringstream text;
                text << "Fetch throttled until " << info.ThrottledEndTime;
                Print::Message(Print::FirebaseTag, text.str());
            } else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error) {
                Print::Message(Print::FirebaseTag, "Fetch failed for unknown reason");
            }
            break;
        case sdk::LastFetchStatus::Pending:
            SetState(InitializationProcess::Failed);
            Print::Message(Print::FirebaseTag, "Latest Fetch call still pending.");
            break;
    }
}

void FirebaseManager::InitializeFirebaseVariables() {
    // Set before the facade is tested, so the service counts as started even when there are no
    // fields to fill.
    SetState(InitializationProcess::Successfull);
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    // Must run first: SetVerbose passes on SHOW_VERBOSE as just read, and the memory advisor is
    // told that the values have arrived.
    facade->GetServerValues();
    if (SDKManager* root = SDKManager::Instance.get()) {
        root->SetVerbose(facade->SHOW_VERBOSE);
        if (MemoryAdvisor* advisor = root->memoryAdvisor.get()) {
            advisor->OnFirebaseValuesFetched();
        }
    }
}

sdk::ConfigValue FirebaseManager::GetKey(const std::string& key) const {
    return sdk::Sdks::remoteConfig().GetValue(key);
}

void FirebaseManager::SendFirebaseConsentDetail(char ad_Personalization) {
    // Only '1' grants; '0' and the unset null character both deny, and the one answer goes to the
    // four consent types alike.
    const sdk::ConsentGrant grant =
        ad_Personalization == '1' ? sdk::ConsentGrant::Granted : sdk::ConsentGrant::Denied;
    sdk::Sdks::remoteConfig().Analytics().SetConsent(
        {{sdk::ConsentType::AnalyticsStorage, grant},
         {sdk::ConsentType::AdStorage, grant},
         {sdk::ConsentType::AdUserData, grant},
         {sdk::ConsentType::AdPersonalization, grant}});
}

}  // namespace NorvaneMediation
