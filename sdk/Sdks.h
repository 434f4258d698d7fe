#pragma once

#include "sdk/AdNetworkSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ConsentSdk.h"
#include "sdk/InAppReviewSdk.h"
#include "sdk/LocalNotificationsSdk.h"
#include "sdk/MediationAdsSdk.h"
#include "sdk/MediationSettingsSdk.h"
#include "sdk/ProgressionAnalyticsSdk.h"
#include "sdk/RemoteConfigSdk.h"
#include "sdk/RevenueAnalyticsSdk.h"

namespace sdk {

// The SDKs the app installed; a null entry keeps the simulated one on the built-in profile.
struct SdkServices {
    ConsentSdk* consent = nullptr;
    RemoteConfigSdk* remoteConfig = nullptr;
    AttributionSdk* attribution = nullptr;
    ProgressionAnalyticsSdk* progression = nullptr;
    RevenueAnalyticsSdk* revenue = nullptr;
    MediationSettingsSdk* mediation = nullptr;
    LocalNotificationsSdk* notifications = nullptr;
    AdNetworkSdk* adNetwork = nullptr;
    MediationAdsSdk* mediationAds = nullptr;
    InAppReviewSdk* review = nullptr;
};

// Where the services layer reaches the outside SDKs. Installed services are not owned.
class Sdks {
public:
    static ConsentSdk& consent();
    static RemoteConfigSdk& remoteConfig();
    static AttributionSdk& attribution();
    static ProgressionAnalyticsSdk& progression();
    static RevenueAnalyticsSdk& revenue();
    static MediationSettingsSdk& mediation();
    static LocalNotificationsSdk& notifications();
    static AdNetworkSdk& adNetwork();
    static MediationAdsSdk& mediationAds();
    static InAppReviewSdk& review();

    static void Install(const SdkServices& services);
    static void Uninstall() { Install({}); }
};

}  // namespace sdk
