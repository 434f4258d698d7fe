#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/AdProvider.h"
#include "services/SDKManager.h"

namespace testing_support {

// An ad provider for tests about the game's side of an advertisement: the player watches every
// rewarded video to the end (Grant), closes it early (Withhold), no video is there at all
// (NoFill, with the toast the show gate gives), or the video runs until the test calls Earn()
// (Hold). It keeps none of the show gate's promises (delay, newest request wins): those are the
// services' own and tested there, on the simulated networks.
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
        if (rewarded == Rewarded::NoFill) {
            NorvaneMediation::SDKManager::ShowToast("No Video Available");
            return;
        }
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
