/*
 * Abstract interface to a progression-analytics service: level outcomes, free-form design events,
 * advertising actions and errors go in as calls that return nothing. Text arguments are views, so
 * an implementation that queues an event has to copy them before returning. The configured account
 * data can be read back through a const reference.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, RewardReceived };
enum class AdType { Interstitial, RewardedVideo };
enum class ErrorSeverity { Critical };

// The account settings the progression-analytics service was configured with.
struct ProgressionSettings {
    std::vector<std::string> platforms;  // "Android", ...
    std::vector<std::string> organizations;
    std::vector<std::string> studios;
    std::vector<std::string> games;
    std::vector<std::string> builds;
};

class ProgressionAnalyticsSdk {
public:
    virtual ~ProgressionAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    // Impression-level revenue of the mediation network flows into this service.
    virtual void SubscribeToMediationImpressions() = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view name) = 0;
    virtual void AddDesignEvent(std::string_view name) = 0;
    virtual void AddAdEvent(AdAction action, AdType type, std::string_view network,
                            std::string_view placement) = 0;
    virtual void AddErrorEvent(ErrorSeverity severity, std::string_view message) = 0;
    virtual void SetInfoLog(bool on) = 0;
    virtual void SetVerboseLog(bool on) = 0;
    // Returns a reference, not a copy, so it is usable only while the SDK object lives.
    virtual const ProgressionSettings& settings() const = 0;
};

}  // namespace sdk
