#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/RevenueAnalyticsSdk.h"

namespace NorvaneMediation {

enum class AnalyticsType { Extras = 0, GameData = 1 };
const char* AnalyticsTypeName(AnalyticsType type);

// An impression-level revenue record of the mediation network.
struct MediationAdInfo {
    double Revenue = 0.0;
    std::string NetworkName;
    std::string AdUnitIdentifier;
};

// Shapes the revenue-analytics calls.
struct AppmetricaAnalytics {
    enum class AdFormat {
        Banner = 0,
        MREC = 1,
        Interstitial = 2,
        Rewarded = 3,
        AppOpen = 4,
        NativeAd = 5
    };

    static void ReportRevenue_Admob(int64_t valueMicros, AdFormat format, const std::string& adUnit,
                                    const std::string& PlacementName);
    static void ReportRevenue_Applovin(const MediationAdInfo& record, AdFormat format,
                                       const std::string& PlacementName);
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);
    // Nested objects, one key per part but the last, which is the innermost string; always a
    // valid JSON text whatever the parts hold.
    static std::string GetJsonFromParams(const std::vector<std::string>& data);
    static sdk::RevenueAdType GetAdType(AdFormat format);
    static bool isValidPlacementName(AdFormat format);
    // Micro-units to currency, in single precision as the networks report it.
    static float MicrosToAmount(int64_t valueMicros);
};

}  // namespace NorvaneMediation
