#include "services/AdsManager.h"

#include "engine/core/Time.h"
#include "services/CustomAdsScript.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

void AdsManager::Awake() {
    if (!Instance) Instance = this;
}

void AdsManager::Update() {
    AdTimeExtra -= engine::Time::deltaTime;
    CanShowAdNow = AdTimeExtra <= 0.0;
}

void AdsManager::ResetAdTimer() {
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get()) AdTimeExtra = facade->AD_TIME;
}

void AdsManager::ResetTimerOnStartAdTime() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    AdTimeExtra = facade->START_AD_TIME > 0 && facade->SeassionNumber() == 1 ? facade->START_AD_TIME
                                                                             : facade->AD_TIME;
    CanShowAdNow = AdTimeExtra <= 0.0;
}

void AdsManager::ShowAppOpen() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade != nullptr && facade->REVIEW_BOOL) return;
    if (!SDKManager::Instance) return;
    // No app-open advertisement can be loaded before the first network's adapter exists.
    Print::Message(Print::ADCallTag, "ShowAppOpen", AppOpenCallBack == AdCallBack::Loaded);
}

void AdsManager::InitializeAdmob() {
    SDKManager* root = SDKManager::Instance.get();
    if (root == nullptr || !root->pluginsInitializerScript) return;
    root->pluginsInitializerScript->AdmobIsInitialized = InitializationProcess::InProgress;
    Print::Message(Print::SDKTag, "Admob", "Initializing");
}

void AdsManager::InitializeMaxMediation() {
    SDKManager* root = SDKManager::Instance.get();
    if (root == nullptr || !root->pluginsInitializerScript) return;
    root->pluginsInitializerScript->MaxMediationIsInitialized = InitializationProcess::InProgress;
    Print::Message(Print::SDKTag, "MaxMediation", "Initializing");
}

engine::Coroutine AdsManager::StartLoadingAds() {
    auto ended = [](InitializationProcess PluginsInitializerScript::*state) {
        return [state] {
            SDKManager* root = SDKManager::Instance.get();
            PluginsInitializerScript* s = root ? root->pluginsInitializerScript.get() : nullptr;
            return s != nullptr && HasEnded(s->*state);
        };
    };
    co_await engine::WaitUntil(ended(&PluginsInitializerScript::AdmobIsInitialized));
    co_await engine::WaitUntil(ended(&PluginsInitializerScript::MaxMediationIsInitialized));
    Print::Message(Print::ADStatusTag, "Networks Ready For Loading");
}

}  // namespace NorvaneMediation
