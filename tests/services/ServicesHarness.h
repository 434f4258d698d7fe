#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/DesktopPlatform.h"
#include "sdk/sim/SimSdks.h"
#include "services/CustomAdsScript.h"
#include "services/PluginsInitializerScript.h"
#include "services/SDKManager.h"
#include "services/ServicesRoot.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace services_test {

// One launch of the services layer on simulated SDKs: a world, the platform and SDKs on the
// given profile, an event log in a temp folder, the facade and the services root.
class Launch {
public:
    // `data` keeps the event log and scheduled notifications; the store is left as it is, so
    // several launches in a row see what the earlier ones wrote.
    Launch(const nlohmann::json& profileJson, const std::filesystem::path& data)
        : world_(std::make_unique<testing_support::TestWorld>()),
          device_(*world_, profileJson, data,
                  [this] { return deviceEpoch + engine::Time::unscaledTimeAsDouble; }) {
        facade = world_->Add<NorvaneMediation::CustomAdsScript>("CustomAdsScript");
        root = NorvaneMediation::CreateServicesRoot();
        states = root->pluginsInitializerScript.get();
    }
    // The device outlives the world: the world's services hold on to its SDKs.
    ~Launch() {
        engine::Time::timeScale = 1.0f;
        world_->Shutdown();
        world_.reset();
    }

    testing_support::TestWorld& world() { return *world_; }
    sdk::sim::SimSdks& sdks() { return device_.sdks(); }
    engine::DesktopPlatform& platform() { return device_.platform(); }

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
        return device_.Events(source, event);
    }

    double deviceEpoch = 1.8e9;  // seconds since the Unix epoch at the start of the launch
    NorvaneMediation::CustomAdsScript* facade = nullptr;
    NorvaneMediation::SDKManager* root = nullptr;
    NorvaneMediation::PluginsInitializerScript* states = nullptr;

private:
    std::unique_ptr<testing_support::TestWorld> world_;
    testing_support::SimulatedDevice device_;
};

}  // namespace services_test
