/*
 * Hands out the platform services, each from the installed set or else from one shared desktop
 * platform, and names two platform enums as text. Every accessor looks at the installed set anew,
 * so an Install takes effect on the next call, while references fetched earlier still point to the
 * old service.
 */
#include "engine/platform/Platform.h"

#include <memory>

#include "engine/platform/DesktopPlatform.h"

namespace engine {

namespace {
PlatformServices installed;

// Built on first need, so an app that installs all six services never constructs it. All fallback
// services are the same object and share its state.
DesktopPlatform& Fallback() {
    static DesktopPlatform platform(SimulationProfile::BuiltIn());
    return platform;
}
}  // namespace

DeviceInfo& Platform::device() {
    return installed.device ? *installed.device : Fallback();
}
Network& Platform::network() {
    return installed.network ? *installed.network : Fallback();
}
SystemUi& Platform::ui() {
    return installed.ui ? *installed.ui : Fallback();
}
Haptics& Platform::haptics() {
    return installed.haptics ? *installed.haptics : Fallback();
}
AppPreferences& Platform::preferences() {
    return installed.preferences ? *installed.preferences : Fallback();
}
AppLifecycle& Platform::lifecycle() {
    return installed.lifecycle ? *installed.lifecycle : Fallback();
}

// The whole set is replaced, not merged: an entry left null here returns to the fallback even if
// an earlier call had set it.
void Platform::Install(const PlatformServices& services) {
    installed = services;
}

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; callers never get null.
    return "?";
}

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Warning:
            return "Warning";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::RigidImpact:
            return "RigidImpact";
        case HapticPattern::SoftImpact:
            return "SoftImpact";
    }
    return "?";
}
}  // namespace engine
