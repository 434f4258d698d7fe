/*
 * Abstract interface and value types through which the game reports installs, events and
 * advertising revenue to an attribution service. The caller passes a token and environment to
 * Start, then reports through the tracking calls; none of them returns a result, so a failure is
 * not visible here.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sdk {

enum class AttributionEnvironment { Sandbox, Production };
const char* AttributionEnvironmentName(AttributionEnvironment environment);
enum class AttributionLogLevel { Verbose, Suppress };

struct AttributionAdRevenue {
    std::string source;
    double amount = 0.0;
    std::string currency;
    std::string network;
    std::string unit;
};

// Data-sharing options per partner ("google_dma" -> {"eea": "1", ...}); no overall switch.
struct AttributionThirdPartySharing {
    std::map<std::string, std::map<std::string, std::string>> partnerSharingSettings;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // The token is a view, valid for certain only during the call; an implementation that needs it
    // later has to copy it, as with TrackEvent.
    virtual void Start(std::string_view appToken, AttributionEnvironment environment) = 0;
    virtual void SetLogLevel(AttributionLogLevel level) = 0;
    virtual void TrackEvent(std::string_view token) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
    virtual void TrackThirdPartySharing(const AttributionThirdPartySharing& sharing) = 0;
};

}  // namespace sdk
