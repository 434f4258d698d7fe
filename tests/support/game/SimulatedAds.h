#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/DesktopPlatform.h"
#include "sdk/sim/SimSdks.h"
#include "services/AdProvider.h"
#include "services/CustomAdsScript.h"
#include "services/SDKManager.h"
#include "services/ServicesRoot.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// The game's advertisements as a player meets them: the two simulated networks of a profile
// behind the real services root (the show gate, the adapters and their reward contract),
// started as the splash starts them. A test picks what the player does with the rewarded
// videos; everything else (the delay before a reward, a video covering and pausing the app,
// the next load) is the game's own.
class SimulatedAds {
public:
    enum class Rewarded {
        Watched,      // to the end: the reward comes half a second after the video closes
        ClosedEarly,  // halfway: no reward
        NoFill,       // no network has a video ("No Video Available")
        Long,         // watched to the end of a long video, for what happens meanwhile
    };
    // Seconds from shown to closed of a watched video, and of a long one.
    static constexpr double kWatchSeconds = 0.5;
    static constexpr double kLongWatchSeconds = 30.0;

    static nlohmann::json Profile(Rewarded rewarded) {
        nlohmann::json format = {{"watchSeconds", kWatchSeconds}};
        if (rewarded == Rewarded::ClosedEarly) format["show"] = "closedEarly";
        if (rewarded == Rewarded::NoFill) format["fill"] = false;
        if (rewarded == Rewarded::Long) format["watchSeconds"] = kLongWatchSeconds;
        // Interstitials close quickly, so a test's next tap is not blocked for long.
        const nlohmann::json interstitial = {{"watchSeconds", 0.1}};
        const nlohmann::json network = {{"rewarded", format}, {"interstitial", interstitial}};
        nlohmann::json first = network;
        // A returning player's launch would open with an app-open advertisement over the
        // screen a test is about.
        first["appOpen"] = {{"fill", false}};
        return {{"ads", {{"network", first}, {"mediation", network}}}};
    }

    // Call right after the world is made, before anything is built in it.
    SimulatedAds(TestWorld& world, Rewarded rewarded) : SimulatedAds(world, Profile(rewarded)) {}
    SimulatedAds(TestWorld& world, const nlohmann::json& profileJson)
        : world_(world), device_(world, profileJson, folder_.path()) {}
    // The world must be shut down first: its services hold on to the SDKs.
    ~SimulatedAds() { NorvaneMediation::AdProvider::Install(nullptr); }
    SimulatedAds(const SimulatedAds&) = delete;
    SimulatedAds& operator=(const SimulatedAds&) = delete;

    // Builds the services root beside `facade` and starts it as the splash does, stepping the
    // world until the first network has answered for its banner, the fifth format the
    // services load one after another: by then a rewarded video is loaded (unless none fills)
    // and a screen's banner request is met, as for a player who reached the menu.
    void Start(NorvaneMediation::CustomAdsScript& facade) {
        NorvaneMediation::CreateServicesRoot();
        facade.StartMediationPlugin();
        // Reading the log is most of a frame's cost here: a quarter of a second late is fine.
        int frame = 0;
        auto bannerAnswered = [this, &frame] {
            if (++frame % 15 != 0) return false;
            for (const char* event : {"loaded", "load_failed"})
                for (const nlohmann::json& e : Events("adNetwork", event))
                    if (e.value("format", "") == "banner") return true;
            return false;
        };
        EXPECT_GE(world_.StepUntil(bannerAnswered, 60 * 60), 0)
            << "the services did not start within a minute";
    }

    // Steps past the end of the video on the screen and the reward's half-second delay.
    void FinishVideo(double watchSeconds = kLongWatchSeconds) const {
        world_.StepSeconds(watchSeconds + 1.0);
    }
    // Steps past a watched video and its reward.
    void AfterVideo() const { world_.StepSeconds(kWatchSeconds + 1.0); }

    // The placements of the rewarded videos and interstitials shown, in order, as the
    // progression analytics heard of them.
    std::vector<std::string> RewardedShown() const { return Shown("RewardedVideo"); }
    std::vector<std::string> InterstitialsShown() const { return Shown("Interstitial"); }

    // The event log's lines from `source` (and `event`, when given).
    std::vector<nlohmann::json> Events(const std::string& source,
                                       const std::string& event = {}) const {
        return device_.Events(source, event);
    }

    // The banners the two networks have on the screen.
    std::vector<sdk::sim::ShownBanner> ShownBanners() const {
        std::vector<sdk::sim::ShownBanner> out;
        device_.sdks().adNetwork.AppendShownBanners(out);
        device_.sdks().mediationAds.AppendShownBanners(out);
        return out;
    }

    engine::DesktopPlatform& platform() { return device_.platform(); }

private:
    std::vector<std::string> Shown(const std::string& type) const {
        std::vector<std::string> out;
        for (const nlohmann::json& e : Events("progression", "ad"))
            if (e.value("type", "") == type) out.push_back(e.value("placement", ""));
        return out;
    }

    TestWorld& world_;
    TempFolder folder_{"sniper-ads"};
    SimulatedDevice device_;
};

}  // namespace testing_support
