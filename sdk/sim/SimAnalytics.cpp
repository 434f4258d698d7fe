/*
 * Turns analytics, revenue, attribution and mediation calls into entries of the event log. Four
 * classes share one pattern: a method picks a category and an event name, builds a JSON object
 * from its arguments and hands it to the log that LogOf finds. Nothing is queued or sent
 * elsewhere, and no call depends on an earlier one, so an event is written whether or not the
 * service was initialized or started first.
 */
#include "sdk/sim/SimAnalytics.h"

#include "engine/platform/EventLog.h"

namespace sdk::sim {

namespace {
// Resolved at each call instead of once in the constructor, so an object built with a null log
// follows whichever log is current at the time of the write.
engine::EventLog& LogOf(engine::EventLog* log) {
    return log != nullptr ? *log : engine::EventLog::current();
}
// Gives the text written under "status", keeping log lines readable and independent of the enum's
// numeric values.
const char* StatusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // A value matched by none of the cases still needs a valid string, and is logged as "Start".
    return "Start";
}
}  // namespace

// The settings are fixed here and no method in this class changes them. They are lists, with one
// platform, organization, studio, game and build each.
SimProgressionAnalytics::SimProgressionAnalytics(engine::EventLog* log) : log_(log) {
    settings_.platforms = {"Android"};
    settings_.organizations = {"Norvane Games"};
    settings_.studios = {"Norvane Studio"};
    settings_.games = {"Sniper"};
    settings_.builds = {"1.0"};
}

void SimProgressionAnalytics::Initialize() {
    LogOf(log_).Write("progression", "initialized");
}
void SimProgressionAnalytics::SubscribeToMediationImpressions() {
    LogOf(log_).Write("progression", "mediation_impressions_subscribed");
}
void SimProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, std::string_view name) {
    LogOf(log_).Write("progression", "progression",
                      {{"status", StatusName(status)}, {"name", name}});
}
void SimProgressionAnalytics::AddDesignEvent(std::string_view name) {
    LogOf(log_).Write("progression", "design", {{"name", name}});
}
// Both enums are reduced to two names, so a value other than Show is logged as "RewardReceived"
// and a type other than Interstitial as "RewardedVideo". Show with Interstitial gives action
// "Show" and type "Interstitial".
void SimProgressionAnalytics::AddAdEvent(AdAction action, AdType type, std::string_view network,
                                         std::string_view placement) {
    LogOf(log_).Write("progression", "ad",
                      {{"action", action == AdAction::Show ? "Show" : "RewardReceived"},
                       {"type", type == AdType::Interstitial ? "Interstitial" : "RewardedVideo"},
                       {"network", network},
                       {"placement", placement}});
}
void SimProgressionAnalytics::AddErrorEvent(ErrorSeverity, std::string_view message) {
    LogOf(log_).Write("progression", "error", {{"severity", "Critical"}, {"message", message}});
}
// The flag is only recorded; it does not change what the other methods write.
void SimProgressionAnalytics::SetInfoLog(bool on) {
    LogOf(log_).Write("progression", "info_log", {{"on", on}});
}
void SimProgressionAnalytics::SetVerboseLog(bool on) {
    LogOf(log_).Write("progression", "verbose_log", {{"on", on}});
}

// The payload is stored as a string and not parsed, so malformed JSON is logged as it came and
// cannot fail here.
void SimRevenueAnalytics::ReportEvent(std::string_view name, std::string_view json) {
    LogOf(log_).Write("revenue", "event", {{"name", name}, {"json", json}});
}
void SimRevenueAnalytics::ReportAdRevenue(const RevenueRecord& r) {
    nlohmann::json fields = {{"amount", r.amount},
                             {"currency", r.currency},
                             {"adType", RevenueAdTypeName(r.adType)},
                             {"adNetwork", r.adNetwork},
                             {"adUnitId", r.adUnitId}};
    // The key is added only when a placement is present, so a reader can tell a missing placement
    // from an empty one.
    if (r.adPlacementName) fields["adPlacementName"] = *r.adPlacementName;
    LogOf(log_).Write("revenue", "ad_revenue", fields);
}
void SimRevenueAnalytics::SendEventsBuffer() {
    LogOf(log_).Write("revenue", "buffer_sent");
}

void SimAttribution::Start(std::string_view appToken, AttributionEnvironment environment) {
    LogOf(log_).Write(
        "attribution", "started",
        {{"appToken", appToken}, {"environment", AttributionEnvironmentName(environment)}});
}
void SimAttribution::SetLogLevel(AttributionLogLevel level) {
    LogOf(log_).Write("attribution", "log_level",
                      {{"level", level == AttributionLogLevel::Verbose ? "Verbose" : "Suppress"}});
}
void SimAttribution::TrackEvent(std::string_view token) {
    LogOf(log_).Write("attribution", "event", {{"token", token}});
}
// Uses its own key names, "adSource", "network" and "unit", where the revenue service writes
// "adNetwork" and "adUnitId". Whatever reads both kinds of line has to look up each set.
void SimAttribution::TrackAdRevenue(const AttributionAdRevenue& r) {
    LogOf(log_).Write("attribution", "ad_revenue",
                      {{"adSource", r.source},
                       {"amount", r.amount},
                       {"currency", r.currency},
                       {"network", r.network},
                       {"unit", r.unit}});
}
void SimAttribution::TrackThirdPartySharing(const AttributionThirdPartySharing& sharing) {
    LogOf(log_).Write("attribution", "third_party_sharing",
                      {{"partners", nlohmann::json(sharing.partnerSharingSettings)}});
}

void SimMediationSettings::SetVerboseLogging(bool on) {
    LogOf(log_).Write("mediation", "verbose_logging", {{"on", on}});
}
void SimMediationSettings::SetHasUserConsent(bool consent) {
    LogOf(log_).Write("mediation", "user_consent", {{"consent", consent}});
}

}  // namespace sdk::sim
