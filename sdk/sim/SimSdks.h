#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/SimulationProfile.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimAds.h"
#include "sdk/sim/SimAnalytics.h"
#include "sdk/sim/SimConsent.h"
#include "sdk/sim/SimNotifications.h"
#include "sdk/sim/SimRemoteConfig.h"
#include "sdk/sim/SimReview.h"

namespace sdk::sim {

// Every simulated SDK of one run, built from its simulation profile.
class SimSdks {
public:
    // `log` null: the installed EventLog::current(); `dataFolder` keeps scheduled notifications
    // (empty: none are kept).
    explicit SimSdks(const engine::SimulationProfile& profile, engine::EventLog* log = nullptr,
                     std::filesystem::path dataFolder = {}, SimNotifications::Clock clock = {});

    SdkServices services();

    SimConsent consent;
    SimRemoteConfig remoteConfig;
    SimAttribution attribution;
    SimProgressionAnalytics progression;
    SimRevenueAnalytics revenue;
    SimMediationSettings mediation;
    SimNotifications notifications;
    SimAdNetwork adNetwork;
    SimMediationAds mediationAds;
    SimReview review;
};

}  // namespace sdk::sim
