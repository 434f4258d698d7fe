/*
 * Hands callers the installed SDK for a service, or the simulated one when its entry is null. The
 * choice is made again on each call, so a reference fetched earlier keeps pointing at the SDK that
 * was in place then.
 */
#include "sdk/Sdks.h"

#include <memory>

#include "sdk/sim/SimSdks.h"

namespace sdk {

namespace {

SdkServices installed;

// Code under test always finds an SDK: the simulated ones on the built-in profile.
sim::SimSdks& BuiltIn() {
    // Built the first time a null entry is asked for, so an app that installs everything it uses
    // creates no simulation.
    static const std::unique_ptr<sim::SimSdks> sims =
        std::make_unique<sim::SimSdks>(engine::SimulationProfile::BuiltIn());
    return *sims;
}

}  // namespace

ConsentSdk& Sdks::consent() {
    return installed.consent ? *installed.consent : BuiltIn().consent;
}
RemoteConfigSdk& Sdks::remoteConfig() {
    return installed.remoteConfig ? *installed.remoteConfig : BuiltIn().remoteConfig;
}
AttributionSdk& Sdks::attribution() {
    return installed.attribution ? *installed.attribution : BuiltIn().attribution;
}
ProgressionAnalyticsSdk& Sdks::progression() {
    return installed.progression ? *installed.progression : BuiltIn().progression;
}
RevenueAnalyticsSdk& Sdks::revenue() {
    return installed.revenue ? *installed.revenue : BuiltIn().revenue;
}
MediationSettingsSdk& Sdks::mediation() {
    return installed.mediation ? *installed.mediation : BuiltIn().mediation;
}
LocalNotificationsSdk& Sdks::notifications() {
    return installed.notifications ? *installed.notifications : BuiltIn().notifications;
}

AdNetworkSdk& Sdks::adNetwork() {
    return installed.adNetwork ? *installed.adNetwork : BuiltIn().adNetwork;
}
MediationAdsSdk& Sdks::mediationAds() {
    return installed.mediationAds ? *installed.mediationAds : BuiltIn().mediationAds;
}

InAppReviewSdk& Sdks::review() {
    return installed.review ? *installed.review : BuiltIn().review;
}

// Replaces the whole table and merges nothing: installing a set with just consent filled in puts
// the other nine back on the simulated SDKs.
void Sdks::Install(const SdkServices& services) {
    installed = services;
}

}  // namespace sdk
