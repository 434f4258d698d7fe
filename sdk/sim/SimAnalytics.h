/*
 * Declares four SDK implementations that share no state with each other beyond the log they may be
 * given. Each is final and is meant to be used through its abstract SDK interface, so callers need
 * not know that the calls end in a log. Apart from the fixed settings of the progression service,
 * an object holds only its log pointer, which leaves no session state to set up or reset.
 */
#pragma once

#include "sdk/AttributionSdk.h"
#include "sdk/MediationSettingsSdk.h"
#include "sdk/ProgressionAnalyticsSdk.h"
#include "sdk/RevenueAnalyticsSdk.h"

namespace engine {
// A forward declaration is enough because only pointers to the log are stored here; the source
// file includes the full type.
class EventLog;
}

namespace sdk::sim {

// The sending services: every call becomes one event-log line with its arguments, so a person
// or a test can read what a real service would have received. Main thread only.
class SimProgressionAnalytics final : public ProgressionAnalyticsSdk {
public:
    // A null log is allowed and means the current log, looked up at each write.
    explicit SimProgressionAnalytics(engine::EventLog* log);
    void Initialize() override;
    void SubscribeToMediationImpressions() override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view name) override;
    void AddDesignEvent(std::string_view name) override;
    void AddAdEvent(AdAction action, AdType type, std::string_view network,
                    std::string_view placement) override;
    void AddErrorEvent(ErrorSeverity severity, std::string_view message) override;
    void SetInfoLog(bool on) override;
    void SetVerboseLog(bool on) override;
    // Returns a reference into this object, so it must not be kept longer than the object itself.
    const ProgressionSettings& settings() const override { return settings_; }

private:
    // Not owned: a log passed in has to outlive this object.
    engine::EventLog* log_;
    ProgressionSettings settings_;
};

class SimRevenueAnalytics final : public RevenueAnalyticsSdk {
public:
    explicit SimRevenueAnalytics(engine::EventLog* log) : log_(log) {}
    void ReportEvent(std::string_view name, std::string_view json) override;
    void ReportAdRevenue(const RevenueRecord& revenue) override;
    void SendEventsBuffer() override;

private:
    engine::EventLog* log_;
};

class SimAttribution final : public AttributionSdk {
public:
    explicit SimAttribution(engine::EventLog* log) : log_(log) {}
    void Start(std::string_view appToken, AttributionEnvironment environment) override;
    void SetLogLevel(AttributionLogLevel level) override;
    void TrackEvent(std::string_view token) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
    void TrackThirdPartySharing(const AttributionThirdPartySharing& sharing) override;

private:
    engine::EventLog* log_;
};

// Records the two mediation switches without keeping them, so their values can be read back only
// from the log.
class SimMediationSettings final : public MediationSettingsSdk {
public:
    explicit SimMediationSettings(engine::EventLog* log) : log_(log) {}
    void SetVerboseLogging(bool on) override;
    void SetHasUserConsent(bool consent) override;

private:
    engine::EventLog* log_;
};

}  // namespace sdk::sim
