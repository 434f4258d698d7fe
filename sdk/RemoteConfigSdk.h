#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    double ThrottledEndTime = 0.0;  // seconds since the run started
    double FetchTime = 0.0;
};

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One value record: the active value of a key, or its registered default. An accessor gives
// nothing when the value cannot be read as that type (the caller keeps its own value).
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(nlohmann::json value, ValueSource source)
        : value_(std::move(value)), source_(source) {}
    std::optional<bool> BooleanValue() const;
    std::optional<double> DoubleValue() const;
    std::optional<int64_t> LongValue() const;
    std::optional<std::string> StringValue() const;
    ValueSource Source() const { return source_; }
    const nlohmann::json& json() const { return value_; }

private:
    nlohmann::json value_;
    ValueSource source_ = ValueSource::StaticValue;
};

enum class RemoteLogLevel { Verbose, Error };

// The analytics module that comes with the remote-configuration service.
enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentGrant { Granted, Denied };

class RemoteAnalyticsSdk {
public:
    virtual ~RemoteAnalyticsSdk() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    struct Parameter {
        std::string name;
        nlohmann::json value;  // int64, double or string
    };
    virtual void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetConsent(const std::map<ConsentType, ConsentGrant>& consent) = 0;
};

// Remote configuration. Completions may arrive on any thread; callers hand them to the main
// thread themselves.
class RemoteConfigSdk {
public:
    virtual ~RemoteConfigSdk() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void SetDefaults(const std::map<std::string, nlohmann::json>& defaults,
                             std::function<void()> onDone) = 0;
    virtual void Fetch(double cacheExpirationSeconds, std::function<void()> onDone) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual void Activate(std::function<void(bool)> onDone) = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
    virtual void SetLogLevel(RemoteLogLevel level) = 0;
    virtual RemoteAnalyticsSdk& Analytics() = 0;
};

}  // namespace sdk
