// bench-deps: sniper_services sniper_sdk engine_platform engine_storage
// The services layer in a steady frame: both ad networks started and loaded (app-open, banners,
// interstitials, rewarded videos), the pacing timer counting down, the connectivity watch on.
// Set beside a frame of the same world without the services root, the difference is what the ad
// layer adds to every frame; it must allocate nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopPlatformSystem.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimSdks.h"
#include "services/AdsManager.h"
#include "services/CustomAdsScript.h"
#include "services/SDKManager.h"
#include "services/ServicesRoot.h"

namespace {

struct Services {
    std::unique_ptr<engine::EventLog> log = engine::EventLog::Discarding();
    engine::World world;
    engine::DesktopPlatform platform{engine::SimulationProfile::BuiltIn(), log.get()};
    sdk::sim::SimSdks sdks{engine::SimulationProfile::BuiltIn(), log.get()};

    explicit Services(bool withRoot) {
        engine::PlayerPrefs::UseFreshMemoryStore();
        engine::EventLog::Install(log.get());
        engine::Platform::Install(platform.services());
        sdk::Sdks::Install(sdks.services());
        world.AddSystem<engine::DesktopPlatformSystem>(platform);
        if (!withRoot) return;
        auto* facade = engine::GameObject::Create("CustomAdsScript")
                           ->AddComponent<NorvaneMediation::CustomAdsScript>();
        NorvaneMediation::SDKManager* root = NorvaneMediation::CreateServicesRoot();
        facade->StartMediationPlugin();
        // Start-up, every load of the order list, and a good margin.
        for (int i = 0; i < 60 * 40; ++i)
            world.Step();
        root->adsManager->ResetAdTimer();
        root->adsManager->AdTimeExtra = 1.0e9;  // the timer keeps running for the whole run
    }
    ~Services() {
        world.Shutdown();
        sdk::Sdks::Uninstall();
        engine::Platform::Uninstall();
        engine::EventLog::Install(nullptr);
    }
};

void Run(benchmark::State& state, bool withRoot) {
    Services s(withRoot);
    if (withRoot) {
        NorvaneMediation::AdsManager* ads = NorvaneMediation::AdsManager::Instance.get();
        const bool loaded = ads != nullptr &&
                            ads->AdmobIntersitialCallBack == NorvaneMediation::AdCallBack::Loaded &&
                            ads->MaxIntersitialCallBack == NorvaneMediation::AdCallBack::Loaded &&
                            ads->AdmobRewardedCallBack == NorvaneMediation::AdCallBack::Loaded &&
                            ads->MaxRewardedCallBack == NorvaneMediation::AdCallBack::Loaded;
        if (!loaded) {
            state.SkipWithError("the networks did not load");
            return;
        }
    }
    for (int i = 0; i < 120; ++i)
        s.world.Step();  // warm
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        s.world.Step();
        allocations += window.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

void BM_FrameWithoutServices(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_FrameWithoutServices)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBothNetworksLoaded(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_FrameWithBothNetworksLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
