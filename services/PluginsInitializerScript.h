#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "services/InitializationProcess.h"

namespace NorvaneMediation {

// One start-up state per outside service, read by the start-up sequence and the ad loader.
class PluginsInitializerScript : public engine::MonoBehaviour {
public:
    InitializationProcess AllSDKInitialized = InitializationProcess::None;
    InitializationProcess GDPRInitialization = InitializationProcess::None;
    InitializationProcess FirebaseInitialized = InitializationProcess::None;
    InitializationProcess AdmobIsInitialized = InitializationProcess::None;
    InitializationProcess MaxMediationIsInitialized = InitializationProcess::None;
    InitializationProcess GameAnalyticsInitialization = InitializationProcess::None;
    InitializationProcess AdjustInitialization = InitializationProcess::None;
};

}  // namespace NorvaneMediation
