/*
 * Turns SDK enumerators into text and reads typed values out of configuration records. The name
 * functions return string literals, which live for the whole run and must not be freed. The
 * ConfigValue accessors test the stored JSON type before converting, so a mismatch yields an empty
 * optional instead of a JSON type exception.
 */
#include <cmath>
#include <limits>

#include "sdk/Sdks.h"

namespace sdk {

const char* AdPositionName(AdPosition position) {
    // Any value other than Bottom, even one cast from an unlisted integer, reads as "Top".
    return position == AdPosition::Bottom ? "Bottom" : "Top";
}

const char* MediationBannerPositionName(MediationBannerPosition position) {
    switch (position) {
        case MediationBannerPosition::TopLeft:
            return "TopLeft";
        case MediationBannerPosition::TopCenter:
            return "TopCenter";
        case MediationBannerPosition::TopRight:
            return "TopRight";
        case MediationBannerPosition::Centered:
            return "Centered";
        case MediationBannerPosition::CenterLeft:
            return "CenterLeft";
        case MediationBannerPosition::CenterRight:
            return "CenterRight";
        case MediationBannerPosition::BottomLeft:
            return "BottomLeft";
        case MediationBannerPosition::BottomCenter:
            return "BottomCenter";
        case MediationBannerPosition::BottomRight:
            return "BottomRight";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case in the switch, compilers can warn when a new enumerator lacks its name.
    return "TopCenter";
}

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "Unknown";
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Sandbox ? "Sandbox" : "Production";
}

// These names are lower case, unlike the other name functions here, which repeat the enumerator's
// spelling; text comparisons have to allow for that.
const char* RevenueAdTypeName(RevenueAdType type) {
    switch (type) {
        case RevenueAdType::Banner:
            return "banner";
        case RevenueAdType::Mrec:
            return "mrec";
        case RevenueAdType::Interstitial:
            return "interstitial";
        case RevenueAdType::Rewarded:
            return "rewarded";
        case RevenueAdType::Native:
            return "native";
        case RevenueAdType::Other:
            return "other";
    }
    return "other";
}

// Only a JSON true or false counts: the number 1 and the string "true" both give nothing.
std::optional<bool> ConfigValue::BooleanValue() const {
    if (value_.is_boolean()) return value_.get<bool>();
    return std::nullopt;
}

std::optional<double> ConfigValue::DoubleValue() const {
    // Accepts integers as well as fractions, so a stored 3 reads as 3.0, while the string "3"
    // gives nothing. Integers beyond 2^53 may be rounded.
    if (value_.is_number()) return value_.get<double>();
    return std::nullopt;
}

std::optional<int64_t> ConfigValue::LongValue() const {
    // Whole numbers only; one beyond the signed range keeps its bits, as the service's own
    // 64-bit accessor would.
    if (value_.is_number_unsigned()) return static_cast<int64_t>(value_.get<uint64_t>());
    // The JSON parser stores non-negative integers as unsigned, so a parsed 5 leaves through the
    // branch above and -5 through this one. A parsed 5.0 is a floating-point number and gives
    // nothing.
    if (value_.is_number_integer()) return value_.get<int64_t>();
    return std::nullopt;
}

std::optional<std::string> ConfigValue::StringValue() const {
    // Numbers and booleans are not turned into text; a caller wanting their textual form has to go
    // through json().
    if (value_.is_string()) return value_.get<std::string>();
    return std::nullopt;
}

}  // namespace sdk
