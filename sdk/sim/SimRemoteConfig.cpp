/*
 * Serves configuration values from a profile in stages. Fetch copies the profile's values into
 * fetched_, Activate promotes them to active_, and GetValue reads active_ first and defaults_
 * second, so fetched values stay invisible until they are activated. Callbacks go through
 * SimDelivery to the service's own worker thread. The analytics part only writes log entries and
 * is built on the same log pointer.
 */
#include "sdk/sim/SimRemoteConfig.h"

#include "engine/core/Time.h"
#include "engine/platform/EventLog.h"

namespace sdk::sim {

namespace {
engine::EventLog& LogOf(engine::EventLog* log) {
    return log != nullptr ? *log : engine::EventLog::current();
}

// These strings become keys of the logged consent object, so each type needs its own.
const char* ConsentTypeName(ConsentType t) {
    switch (t) {
        case ConsentType::AnalyticsStorage:
            return "analytics_storage";
        case ConsentType::AdStorage:
            return "ad_storage";
        case ConsentType::AdUserData:
            return "ad_user_data";
        case ConsentType::AdPersonalization:
            return "ad_personalization";
    }
    return "unknown";
}

// Matches the profile's text exactly, including case. Text that is not in the table, such as
// "Available" with a capital, gives UnavailableOther instead of an error.
DependencyStatus StatusOf(const std::string& name) {
    static const std::pair<const char*, DependencyStatus> names[] = {
        {"available", DependencyStatus::Available},
        {"unavailableDisabled", DependencyStatus::UnavailableDisabled},
        {"unavailableInvalid", DependencyStatus::UnavailableInvalid},
        {"unavailableMissing", DependencyStatus::UnavailableMissing},
        {"unavailablePermission", DependencyStatus::UnavailablePermission},
        {"unavailableUpdaterequired", DependencyStatus::UnavailableUpdaterequired},
        {"unavailableUpdating", DependencyStatus::UnavailableUpdating},
    };
    for (const auto& [n, s] : names)
        if (name == n) return s;
    return DependencyStatus::UnavailableOther;
}
}  // namespace

void SimRemoteAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    LogOf(log_).Write("remoteAnalytics", "collection_enabled", {{"enabled", enabled}});
}

void SimRemoteAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    // Starts as an object so that an event without parameters logs {} and not null. If two
    // parameters share a name, the later value wins.
    nlohmann::json params = nlohmann::json::object();
    for (const Parameter& p : parameters)
        params[p.name] = p.value;
    LogOf(log_).Write("remoteAnalytics", "event", {{"name", name}, {"parameters", params}});
}

void SimRemoteAnalytics::SetConsent(const std::map<ConsentType, ConsentGrant>& consent) {
    nlohmann::json c = nlohmann::json::object();
    for (const auto& [type, grant] : consent)
        c[ConsentTypeName(type)] = grant == ConsentGrant::Granted ? "granted" : "denied";
    LogOf(log_).Write("remoteAnalytics", "consent", {{"consent", c}});
}

SimRemoteConfig::SimRemoteConfig(engine::RemoteConfigProfile profile, engine::EventLog* log)
    : profile_(std::move(profile)),
      log_(log),
      analytics_(log),
      worker_(std::make_shared<SimWorker>("remoteConfig")) {}

// The status is worked out and logged at once, but the caller hears of it only after
// dependencySeconds. It is captured by value, so the callback does not depend on this object.
void SimRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    const DependencyStatus status = StatusOf(profile_.dependencyStatus);
    LogOf(log_).Write("remoteConfig", "dependencies_checked",
                      {{"status", DependencyStatusName(status)}});
    SimDelivery::Post(worker_, profile_.dependencySeconds, nullptr,
                      [status, cb = std::move(onDone)] { cb(status); });
}

// Merges into the existing defaults: a repeated key takes the new value and the other keys stay.
// The values are readable through GetValue right away, before onDone runs, and the logged count
// covers this call's keys only.
void SimRemoteConfig::SetDefaults(const std::map<std::string, nlohmann::json>& defaults,
                                  std::function<void()> onDone) {
    for (const auto& [key, value] : defaults)
        defaults_.insert_or_assign(key, value);
    LogOf(log_).Write("remoteConfig", "defaults_set", {{"keys", defaults.size()}});
    SimDelivery::Post(worker_, 0.0, nullptr, std::move(onDone));
}

// The cache time is logged but does not skip or shorten a fetch. The callback has no argument and
// runs for success and failure alike, after the state below has been updated.
void SimRemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void()> onDone) {
    LogOf(log_).Write("remoteConfig", "fetch_requested",
                      {{"cacheExpirationSeconds", cacheExpirationSeconds}});
    SimDelivery::Post(
        worker_, profile_.fetchSeconds,
        [this] {
            const double now = engine::Time::unscaledTimeAsDouble;
            const std::string& outcome = profile_.fetch;
            if (outcome == "success") {
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.FetchTime = now;
                // Cleared first because emplace does not overwrite: an old value would otherwise
                // survive under the same key, and keys gone from the profile would remain.
                fetched_.clear();
                for (auto it = profile_.values.begin(); it != profile_.values.end(); ++it)
                    fetched_.emplace(it.key(), *it);
                // Tells Activate that there is something new. The other outcomes leave this flag
                // and fetched_ alone, so values from an earlier successful fetch can still be
                // activated.
                hasFetched_ = true;
            } else if (outcome == "pending") {
                info_.lastFetchStatus = LastFetchStatus::Pending;
            } else {
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = outcome == "throttled"
                                                   ? FetchFailureReason::Throttled
                                                   : FetchFailureReason::Error;
                // The end time is on the unscaled clock, like FetchTime. Throttled at 12 seconds
                // for 60 seconds, it becomes 72.
                if (outcome == "throttled")
                    info_.ThrottledEndTime = now + profile_.throttledForSeconds;
            }
            LogOf(log_).Write("remoteConfig", "fetch_completed", {{"outcome", outcome}});
        },
        std::move(onDone));
}

void SimRemoteConfig::Activate(std::function<void(bool)> onDone) {
    bool result = false;
    // Each successful fetch can be activated once: the flag is cleared, so a second call in a row
    // reports false. If the profile forbids activation the flag stays set.
    if (hasFetched_ && profile_.activates) {
        // Replaces the whole active set, so a key missing from the new values falls back to its
        // default. This takes effect immediately; only the callback is deferred.
        active_ = fetched_;
        hasFetched_ = false;
        result = true;
    }
    LogOf(log_).Write("remoteConfig", "activated", {{"changed", result}});
    SimDelivery::Post(worker_, 0.0, nullptr, [result, cb = std::move(onDone)] { cb(result); });
}

// The source tells the caller where the value came from. With a default of 5 and an active value
// of 8, the result is 8 as RemoteValue; before activation it is 5 as DefaultValue; an unknown key
// gives a null value as StaticValue.
ConfigValue SimRemoteConfig::GetValue(std::string_view key) const {
    if (auto it = active_.find(key); it != active_.end())
        return ConfigValue(it->second, ValueSource::RemoteValue);
    if (auto it = defaults_.find(key); it != defaults_.end())
        return ConfigValue(it->second, ValueSource::DefaultValue);
    return ConfigValue(nlohmann::json(), ValueSource::StaticValue);
}

void SimRemoteConfig::SetLogLevel(RemoteLogLevel level) {
    LogOf(log_).Write("remoteConfig", "log_level",
                      {{"level", level == RemoteLogLevel::Verbose ? "Verbose" : "Error"}});
}

}  // namespace sdk::sim
