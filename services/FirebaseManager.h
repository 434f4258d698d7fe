#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "sdk/RemoteConfigSdk.h"

namespace NorvaneMediation {

// Fetches the remote values, activates them and applies them to the facade's fields.
class FirebaseManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<FirebaseManager> Instance;
    bool app = false;  // the service's default application is available

    void ConfigFireBase();
    void OnCheckAndFixDependenciesAsyncCallBack(sdk::DependencyStatus status);
    void InitializeAnalytics();
    void FetchDataAsync();
    void FetchComplete();
    void InitializeFirebaseVariables();
    sdk::ConfigValue GetKey(const std::string& key) const;
    void SendFirebaseConsentDetail(char ad_Personalization);

protected:
    void Awake() override;
};

}  // namespace NorvaneMediation
