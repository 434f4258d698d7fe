#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopPlatformSystem.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulationProfile.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimSdks.h"
#include "tests/support/EventLines.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

// The device a test plays on: the desktop platform and the simulated SDKs of one profile, an
// event log in `data`, all installed where the game looks them up, and the platform's system in
// `world`. Header-only, so a test program links the platform and SDK libraries itself.
class SimulatedDevice {
public:
    // Make it right after the world, before anything is built in it. A profile that does not
    // parse fails the test and falls back to the built-in one, so the test still runs.
    SimulatedDevice(TestWorld& world, const nlohmann::json& profileJson,
                    const std::filesystem::path& data,
                    sdk::sim::SimNotifications::Clock clock = {}) {
        engine::content::ContentErrors errors;
        auto profile = engine::SimulationProfile::Parse(profileJson, "test-profile.json", errors);
        EXPECT_TRUE(profile.has_value()) << errors.ToString();
        if (!profile) profile = engine::SimulationProfile::BuiltIn();
        std::string error;
        log_ = engine::EventLog::Open(data / engine::EventLog::kFileName, error);
        EXPECT_TRUE(log_) << error;
        engine::EventLog::Install(log_.get());
        platform_ = std::make_unique<engine::DesktopPlatform>(*profile, log_.get(), data);
        engine::Platform::Install(platform_->services());
        world.AddSystem<engine::DesktopPlatformSystem>(*platform_);
        sdks_ = std::make_unique<sdk::sim::SimSdks>(*profile, log_.get(), data, std::move(clock));
        sdk::Sdks::Install(sdks_->services());
    }
    // The world must be shut down first: its services hold on to the SDKs.
    ~SimulatedDevice() {
        sdk::Sdks::Uninstall();
        sdks_.reset();
        engine::Platform::Uninstall();
        engine::EventLog::Install(nullptr);
    }
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // The lines of the event log from `source` (and `event`, when given).
    std::vector<nlohmann::json> Events(const std::string& source,
                                       const std::string& event = {}) const {
        return EventLines(log_->file(), source, event);
    }

    engine::DesktopPlatform& platform() { return *platform_; }
    sdk::sim::SimSdks& sdks() { return *sdks_; }
    const sdk::sim::SimSdks& sdks() const { return *sdks_; }

private:
    std::unique_ptr<engine::EventLog> log_;
    std::unique_ptr<engine::DesktopPlatform> platform_;
    std::unique_ptr<sdk::sim::SimSdks> sdks_;
};

}  // namespace testing_support
