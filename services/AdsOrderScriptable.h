#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NorvaneMediation {

// The order in which the wait-until loader asks for advertisements (content/services.json,
// "adsCallingOrder"). Every entry is one of `RequestNames()`.
struct AdsOrderScriptable {
    std::vector<std::string> AdsCallingOrder = {
        "AdmobIntersitial", "AdmobRewardedVideo", "MaxIntersitial",    "MaxRewardedVideo",
        "AdmobBanner",      "MaxBanner",          "AdmobSqaureBanner", "MaxSqaureBanner"};

    static const std::vector<std::string_view>& RequestNames();
    // The order content/services.json gives, once it was read; the services root takes it.
    static std::optional<std::vector<std::string>>& Authored();
};

}  // namespace NorvaneMediation
