#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/AdProvider.h"

namespace testing_support {

// An ad provider that does what the test says: the player watches every rewarded video to the
// end (Grant), closes it early (Withhold), or no video is there at all (NoFill). Installed for
// the life of the object.
class ScriptedAds : public NorvaneMediation::AdProvider {
public:
    enum class Rewarded { Grant, Withhold, NoFill, Hold };
    Rewarded rewarded = Rewarded::Grant;
    bool interstitialReady = true;

    std::vector<std::string> rewardedShown;
    std::vector<std::string> interstitialsShown;
    // Every banner request, in order: what the screens asked to have on screen.
    std::vector<std::pair<NorvaneMediation::BannerType, NorvaneMediation::BannerPosition>>
        bannerRequests;

    bool IsRewardedVideoReady() const override { return rewarded != Rewarded::NoFill; }
    void ShowRewardedVideo(const std::string& placement, std::function<void()> onEarned) override {
        rewardedShown.push_back(placement);
        if (rewarded == Rewarded::Grant) onEarned();
        // Hold: the video runs until the test calls Earn().
        if (rewarded == Rewarded::Hold) held_ = std::move(onEarned);
    }
    void Earn() {
        if (held_) std::exchange(held_, nullptr)();
    }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement, NorvaneMediation::InterstitialType, bool,
                          bool) override {
        if (interstitialReady) interstitialsShown.push_back(placement);
    }

    void ShowBanner(NorvaneMediation::BannerType type, NorvaneMediation::BannerPosition position,
                    bool) override {
        bannerRequests.emplace_back(type, position);
    }

    // Installs a fresh provider and returns it; it stays installed until Uninstall().
    static std::shared_ptr<ScriptedAds> Install() {
        auto ads = std::make_shared<ScriptedAds>();
        NorvaneMediation::AdProvider::Install(ads);
        return ads;
    }
    static void Uninstall() { NorvaneMediation::AdProvider::Install(nullptr); }

private:
    std::function<void()> held_;
};

}  // namespace testing_support
