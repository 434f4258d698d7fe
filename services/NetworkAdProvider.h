#pragma once

#include "services/AdProvider.h"

namespace NorvaneMediation {

// The facade's provider in a full build: the show gate and the two network adapters under the
// services root, which keep the reward contract (the adapters deliver 0.5 s after their
// network's reward, once).
class NetworkAdProvider final : public AdProvider {
public:
    bool IsRewardedVideoReady() const override;
    void ShowRewardedVideo(const std::string& placement, std::function<void()> onEarned) override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial(const std::string& placement, InterstitialType type, bool WithTimer,
                          bool ResetTimer) override;
    void ShowBanner(BannerType type, BannerPosition position, bool bannerOnBottom) override;
};

}  // namespace NorvaneMediation
