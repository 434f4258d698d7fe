/*
 * Keeps the list of valid request names and the slot for an authored order, both built on first
 * use.
 */
#include "services/AdsOrderScriptable.h"

namespace NorvaneMediation {

const std::vector<std::string_view>& AdsOrderScriptable::RequestNames() {
    static const std::vector<std::string_view> names = {
        "AdmobBanner", "AdmobSqaureBanner", "AdmobIntersitial", "AdmobRewardedVideo",
        "MaxBanner",   "MaxSqaureBanner",   "MaxIntersitial",   "MaxRewardedVideo"};
    return names;
}

// Empty until a caller assigns through the returned reference.
std::optional<std::vector<std::string>>& AdsOrderScriptable::Authored() {
    static std::optional<std::vector<std::string>> order;
    return order;
}

}  // namespace NorvaneMediation
