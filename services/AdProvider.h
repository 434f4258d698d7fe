#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/AdTypes.h"

namespace NorvaneMediation {

// Whatever shows advertisements behind the facade: the show gate and the ad networks
// (NetworkAdProvider), in the game and in its tests alike, so there is one reward path.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual bool IsRewardedVideoReady() const = 0;
    // Shows a rewarded video, or says there is none. `onEarned` is called on the main thread at
    // most once, a moment after the player earned the reward, or never (closed early, failed to
    // show, replaced by a newer request).
    virtual void ShowRewardedVideo(const std::string& placement,
                                   std::function<void()> onEarned) = 0;

    virtual bool IsInterstitialReady() const = 0;
    // The pacing of interstitials (WithTimer, ResetTimer) is the provider's to apply.
    virtual void ShowInterstitial(const std::string& placement, InterstitialType type,
                                  bool WithTimer, bool ResetTimer) = 0;

    virtual void ShowBanner(BannerType, BannerPosition, bool /*bannerOnBottom*/) {}

    // The provider the facade uses; none installed: no advertisement is ever available.
    static void Install(std::shared_ptr<AdProvider> provider);
    static AdProvider* Current();
    static bool IsInstalled() { return Current() != nullptr; }
};

}  // namespace NorvaneMediation
