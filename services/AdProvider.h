#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/AdTypes.h"

namespace NorvaneMediation {

// Whatever actually shows advertisements behind the facade: the ad networks in a full build, a
// scripted stand-in in tests. The facade keeps the promises it makes to the game (delay, one
// call at most, the newest request wins); a provider only reports what happened.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual bool IsRewardedVideoReady() const = 0;
    // Shows a rewarded video. `onEarned` is called on the main thread once the player earned
    // the reward, or never (closed early, failed to show).
    virtual void ShowRewardedVideo(const std::string& placement,
                                   std::function<void()> onEarned) = 0;

    virtual bool IsInterstitialReady() const = 0;
    // The pacing of interstitials (WithTimer, ResetTimer) is the provider's to apply.
    virtual void ShowInterstitial(const std::string& placement, InterstitialType type,
                                  bool WithTimer, bool ResetTimer) = 0;

    // True when the provider itself delays the reward, calls it at most once and lets a newer
    // request replace a waiting one; the facade then hands rewarded requests over whole.
    virtual bool OwnsRewardContract() const { return false; }
    virtual void ShowBanner(BannerType, BannerPosition, bool /*bannerOnBottom*/) {}

    // The provider the facade uses; none installed: no advertisement is ever available.
    static void Install(std::shared_ptr<AdProvider> provider);
    static AdProvider* Current();
    static bool IsInstalled() { return Current() != nullptr; }
};

}  // namespace NorvaneMediation
