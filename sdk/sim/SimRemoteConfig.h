/*
 * Declares a remote-configuration service driven by a profile, together with the analytics object
 * it hands out. Values live in three maps, for defaults, fetched and active, so a finished fetch
 * can be held apart from what activation puts in use. The longer steps report through callbacks,
 * while Info and GetValue answer at once.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/SdkProfiles.h"
#include "sdk/RemoteConfigSdk.h"
#include "sdk/sim/SimDelivery.h"

namespace engine {
class EventLog;
}

namespace sdk::sim {

class SimRemoteAnalytics final : public RemoteAnalyticsSdk {
public:
    explicit SimRemoteAnalytics(engine::EventLog* log) : log_(log) {}
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override;
    void SetConsent(const std::map<ConsentType, ConsentGrant>& consent) override;

private:
    // Held as a raw pointer, so this object does not keep the log alive.
    engine::EventLog* log_;
};

// The remote-configuration service as the profile's "remoteConfig" section says: dependency
// status, fetch outcome and latency, the server's values and whether activation takes them.
class SimRemoteConfig final : public RemoteConfigSdk {
public:
    SimRemoteConfig(engine::RemoteConfigProfile profile, engine::EventLog* log);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    void SetDefaults(const std::map<std::string, nlohmann::json>& defaults,
                     std::function<void()> onDone) override;
    void Fetch(double cacheExpirationSeconds, std::function<void()> onDone) override;
    // Returned by value, so a caller holds a snapshot that later fetches do not change.
    ConfigInfo Info() const override { return info_; }
    void Activate(std::function<void(bool)> onDone) override;
    ConfigValue GetValue(std::string_view key) const override;
    void SetLogLevel(RemoteLogLevel level) override;
    // The reference is to a member and is valid only while this object lives.
    RemoteAnalyticsSdk& Analytics() override { return analytics_; }

private:
    engine::RemoteConfigProfile profile_;
    engine::EventLog* log_;
    SimRemoteAnalytics analytics_;
    std::shared_ptr<SimWorker> worker_;
    // Main thread only (changed before the worker runs a callback).
    std::map<std::string, nlohmann::json, std::less<>> defaults_;
    // The transparent std::less<> allows lookup by string_view without building a std::string.
    std::map<std::string, nlohmann::json, std::less<>> fetched_;
    std::map<std::string, nlohmann::json, std::less<>> active_;
    bool hasFetched_ = false;
    ConfigInfo info_;
};

}  // namespace sdk::sim
