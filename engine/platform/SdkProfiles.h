#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"

namespace engine {

// How the simulated consent service answers (docs/profile.md, section "consent"). Seconds are
// unscaled time: the service works while the game is paused.
struct ConsentProfile {
    bool updateSucceeds = true;
    std::string updateError = "Simulated consent information error";
    double updateSeconds = 0.3;
    bool formAvailable = true;
    bool formRequired = false;
    double loadSeconds = 0.2;
    std::string loadError;           // empty: the form loads
    double userSecondsOnForm = 4.0;  // from shown to dismissed
    std::string showError;           // empty: dismissed without error
    // What the form writes into the application preferences when the user dismisses it.
    std::string purposeConsents = "11111111111";
    int gdprApplies = 1;
};

// The simulated remote-configuration service (section "remoteConfig").
struct RemoteConfigProfile {
    // "available" or one of the unavailable statuses the service reports.
    std::string dependencyStatus = "available";
    double dependencySeconds = 0.1;
    // "success", "throttled", "error" or "pending".
    std::string fetch = "success";
    double fetchSeconds = 0.5;
    double throttledForSeconds = 3600.0;
    bool activates = true;
    // Server values by key, as authored (any JSON type, so odd values can be tried).
    nlohmann::json values = nlohmann::json::object();
};

// The simulated local-notification service (section "notifications").
struct NotificationsProfile {
    // "allowed", "denied" or "deniedAndDontAskAgain".
    std::string permission = "allowed";
    double answerSeconds = 0.5;
    bool channelEnabled = true;
};

// The simulated in-app review (section "review").
struct ReviewProfile {
    // "ready" (after requestSeconds), "notReady" (never answers) or "fails".
    std::string request = "ready";
    double requestSeconds = 1.0;
    // "succeeds", "fails" or "noOperation" (the store gives nothing to wait for).
    std::string launch = "succeeds";
    double launchSeconds = 3.0;  // from launched to completed
};

// One advertisement format on one simulated network (section "ads", docs/profile.md).
struct AdFormatProfile {
    // Load outcomes in order, the last repeating once the list is used up: 0 fills, any other
    // value fails with that error code.
    std::vector<int> fill{0};
    double fillChance = -1.0;  // 0..1: loads fill at random with the run's seed instead
    int errorCode = 3;         // the code of a random failure
    double loadSeconds = 1.0;
    // What a shown advertisement does, in order, the last repeating: "watched" (to the end and
    // its reward), "closedEarly" or "failsToShow".
    std::vector<std::string> show{"watched"};
    double watchSeconds = 2.0;  // from shown to closed
    double paidValue = 0.002;   // the impression's value in `currency`
    std::string currency = "USD";
    double refreshSeconds = 0.0;  // banners: a fresh load this often while the view lives; 0 never
    // The calls of this format that throw, as a misbehaving SDK's do: "show", and for banners
    // "hide".
    std::vector<std::string> throws;
};

// One simulated ad network: how its start answers and each format.
struct AdNetworkProfile {
    std::string init = "completes";  // "completes", "throws" or "never"
    double initSeconds = 0.5;
    // The code a load fails with while the device has no internet.
    int offlineErrorCode = 2;
    AdFormatProfile appOpen, banner, squareBanner, interstitial, rewarded;
};

struct AdsProfile {
    static AdNetworkProfile OfflineCode(int code) {
        AdNetworkProfile p;
        p.offlineErrorCode = code;
        return p;
    }
    AdNetworkProfile network;                         // the first network, used directly
    AdNetworkProfile mediation = OfflineCode(-1009);  // the mediation network; no app-open
};

// The typed SDK sections of a simulation profile.
struct SdkProfiles {
    AdsProfile ads;
    ConsentProfile consent;
    RemoteConfigProfile remoteConfig;
    NotificationsProfile notifications;
    ReviewProfile review;
};

// Reads the SDK sections this build knows from the profile's root object; unknown keys and
// wrong types are recorded with the JSON path.
void ReadSdkProfiles(const content::JsonReader& root, SdkProfiles& out);

}  // namespace engine
