/*
 * Abstract interface to a revenue-analytics service, taking named events with a JSON payload and
 * typed advertising-revenue records. The service buffers what it is given, and a separate call
 * sends the buffer out.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

enum class RevenueAdType { Banner, Mrec, Interstitial, Rewarded, Native, Other };
const char* RevenueAdTypeName(RevenueAdType type);

struct RevenueRecord {
    double amount = 0.0;
    std::string currency;
    RevenueAdType adType = RevenueAdType::Other;
    std::string adNetwork;
    std::string adUnitId;
    // Empty optional means no placement was given, which stays distinct from an empty name.
    std::optional<std::string> adPlacementName;
};

class RevenueAnalyticsSdk {
public:
    virtual ~RevenueAnalyticsSdk() = default;
    virtual void ReportEvent(std::string_view name, std::string_view json) = 0;
    virtual void ReportAdRevenue(const RevenueRecord& revenue) = 0;
    // Sends what the service has buffered.
    virtual void SendEventsBuffer() = 0;
};

}  // namespace sdk
