#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopPlatformSystem.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulationProfile.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimSdks.h"
#include "services/CustomAdsScript.h"
#include "services/PluginsInitializerScript.h"
#include "services/SDKManager.h"
#include "services/ServicesRoot.h"
#include "tests/support/EventLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace services_test {

// One launch of the services layer on simulated SDKs: a world, the platform and SDKs on the
// given profile, an event log in a temp folder, the facade and the services root.
class Launch {
public:
    // `data` keeps the event log and scheduled notifications; the store is left as it is, so
    // several launches in a row see what the earlier ones wrote.
    Launch(const nlohmann::json& profileJson, const std::filesystem::path& data) {
        engine::content::ContentErrors errors;
        auto profile = engine::SimulationProfile::Parse(profileJson, "test-profile.json", errors);
        EXPECT_TRUE(profile.has_value()) << errors.ToString();
        if (!profile) profile = engine::SimulationProfile::BuiltIn();
        std::string error;
        log_ = engine::EventLog::Open(data / engine::EventLog::kFileName, error);
        EXPECT_TRUE(log_) << error;
        engine::EventLog::Install(log_.get());
        world_ = std::make_unique<testing_support::TestWorld>();
        platform_ = std::make_unique<engine::DesktopPlatform>(*profile, log_.get(), data);
        engine::Platform::Install(platform_->services());
        world_->AddSystem<engine::DesktopPlatformSystem>(*platform_);
        sdks_ = std::make_unique<sdk::sim::SimSdks>(*profile, log_.get(), data, [this] {
            return deviceEpoch + engine::Time::unscaledTimeAsDouble;
        });
        sdk::Sdks::Install(sdks_->services());
        facade = world_->Add<NorvaneMediation::CustomAdsScript>("CustomAdsScript");
        root = NorvaneMediation::CreateServicesRoot();
        states = root->pluginsInitializerScript.get();
    }
    ~Launch() {
        engine::Time::timeScale = 1.0f;
        world_->Shutdown();
        world_.reset();
        sdk::Sdks::Uninstall();
        sdks_.reset();
        engine::Platform::Uninstall();
        engine::EventLog::Install(nullptr);
    }

    testing_support::TestWorld& world() { return *world_; }
    sdk::sim::SimSdks& sdks() { return *sdks_; }
    engine::DesktopPlatform& platform() { return *platform_; }

    // Starts the services as the starter does and returns the seconds of unscaled time until
    // the facade's predicate holds (-1 when it did not within `maxSeconds`).
    double SecondsUntilReady(double maxSeconds = 120.0) {
        facade->StartMediationPlugin();
        const auto& ready = facade->IsPluginInitialized();
        const double start = engine::Time::unscaledTimeAsDouble;
        const int frames = world_->StepUntil(ready, static_cast<int>(maxSeconds * 60.0));
        if (frames < 0) return -1.0;
        return engine::Time::unscaledTimeAsDouble - start;
    }

    // The lines of the event log from `source` (and `event`, when given).
    std::vector<nlohmann::json> Events(const std::string& source,
                                       const std::string& event = {}) const {
        return testing_support::EventLines(log_->file(), source, event);
    }

    double deviceEpoch = 1.8e9;  // seconds since the Unix epoch at the start of the launch
    NorvaneMediation::CustomAdsScript* facade = nullptr;
    NorvaneMediation::SDKManager* root = nullptr;
    NorvaneMediation::PluginsInitializerScript* states = nullptr;

private:
    std::unique_ptr<engine::EventLog> log_;
    std::unique_ptr<testing_support::TestWorld> world_;
    std::unique_ptr<engine::DesktopPlatform> platform_;
    std::unique_ptr<sdk::sim::SimSdks> sdks_;
};

}  // namespace services_test
