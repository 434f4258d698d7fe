/*
 * Builds the simulated SDKs of one run around a shared event log, giving those with a profile
 * section their part of it, and exposes them as one set of pointers.
 */
#include "sdk/sim/SimSdks.h"

namespace sdk::sim {

SimSdks::SimSdks(const engine::SimulationProfile& profile, engine::EventLog* log,
                 std::filesystem::path dataFolder, SimNotifications::Clock clock)
    : consent(profile.sdk.consent, log),
      remoteConfig(profile.sdk.remoteConfig, log),
      attribution(log),
      progression(log),
      revenue(log),
      mediation(log),
      notifications(profile.sdk.notifications, log, std::move(dataFolder), std::move(clock)),
      adNetwork(profile.sdk.ads.network, log),
      mediationAds(profile.sdk.ads.mediation, log),
      review(profile.sdk.review, log) {}

// The pointers lead to members of this object, so it must outlive their users.
SdkServices SimSdks::services() {
    return SdkServices{&consent,   &remoteConfig,  &attribution, &progression,  &revenue,
                       &mediation, &notifications, &adNetwork,   &mediationAds, &review};
}

}  // namespace sdk::sim
