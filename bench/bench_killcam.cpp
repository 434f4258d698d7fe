// bench-deps: sniper_scenes sniper_bench_mission
// The kill camera: frames of a mission while the rifle's last-kill bullet flies, the camera
// riding it. Measures what one frame costs in flight and that the flight makes no heap
// allocation per frame (the marker is made when the flight starts, the camera's mounts hold it
// without a change of parent, and everything else the frame runs is warm).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMission.h"
#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ai/AiScriptBase.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "game/player/SlowMotionBulletScript.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace {

// A street with one firing position and its one enemy 60 units down it: the first kill is the
// last one.
mapfile::Map Street() {
    mapfile::Map map = bench_support::FlatMap(30, 100, 40);
    mapfile::Mission m =
        bench_support::OnePostMission(engine::Vector3(0, 0, 4), 1, engine::Vector3(1, 1.8f, 2));
    m.soldiers.points.push_back(bench_support::Soldier(0, 64));
    map.missions.push_back(m);
    return map;
}

// A mission settled at its firing position, the rifle's last kill just fired.
struct Flight {
    std::unique_ptr<engine::World> world;
    engine::Ref<SlowMotionBulletScript> bullet;
    std::string error;

    explicit Flight(float timeToReach) {
        if (!bench_support::InstallBenchMission(Street(), error)) return;
        world = std::make_unique<engine::World>();
        bench_support::StartBenchMission(*world);
        auto ready = [] {
            ControllerManager* c = ControllerManager::instance.get();
            return c && !c->Moving && c->CanShoot && c->MoveIndex > 0;
        };
        for (int frames = 0; !ready() && frames < 4000; ++frames)
            world->Step();
        FiringManager* firing = FiringManager::instance.get();
        if (!ready() || firing == nullptr || !firing->SlowMotionBulletObject) {
            error = "the player never reached the firing position";
            return;
        }
        AiScriptBase* target = nullptr;
        for (AiScriptBase* ai : world->FindObjectsOfType<AiScriptBase>())
            if (ai->isSetUp()) target = ai;
        if (target == nullptr) {
            error = "no enemy";
            return;
        }
        // Let the mission run a while so that its own queues and pools are warm.
        for (int i = 0; i < 120; ++i)
            world->Step();
        firing->inaccuracy = 0.0f;
        bullet = firing->SlowMotionBulletObject;
        bullet->TimeToReach = timeToReach;
        engine::Transform* cam = firing->PlayerCamera->transform();
        const engine::Vector3 at = target->transform()->position() + engine::Vector3(0, 0.8f, 0);
        cam->SetRotation(engine::Quaternion::LookRotation(at - cam->position()));
        firing->Fire(1000, 1000, WeaponType::Sniper);  // a kill, so the last kill
        if (!bullet->BulletStarted) error = "the shot did not start the kill camera";
    }
    ~Flight() { engine::Time::timeScale = 1.0f; }
};

// One frame in flight. The flight is stretched to an hour so that it outlasts the measurement.
void BM_KillCameraFrameInFlight(benchmark::State& state) {
    Flight flight(3600.0f);
    if (!flight.error.empty()) {
        state.SkipWithError(flight.error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i)
        flight.world->Step();
    uint64_t allocations = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        flight.world->Step();
        allocations += window.count();
        ++frames;
    }
    if (!flight.bullet || flight.bullet->Isreached) state.SkipWithError("the flight ended early");
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_KillCameraFrameInFlight)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A whole flight of one real second, from the frame after the shot to arrival: allocations in
// the frames of the flight, and separately in the arrival frame (the hit, the kill and its
// effects, the end of slow motion).
void BM_KillCameraWholeFlight(benchmark::State& state) {
    uint64_t inFlight = 0;
    uint64_t atArrival = 0;
    uint64_t frames = 0;
    uint64_t flights = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto flight = std::make_unique<Flight>(1.0f);
        if (!flight->error.empty()) {
            state.SkipWithError(flight->error.c_str());
            state.ResumeTiming();
            return;
        }
        state.ResumeTiming();
        while (flight->bullet && !flight->bullet->Isreached && frames < 100000) {
            bench_support::AllocationWindow window;
            flight->world->Step();
            const uint64_t n = window.count();
            if (flight->bullet && !flight->bullet->Isreached) {
                inFlight += n;
                ++frames;
            } else {
                atArrival += n;
            }
        }
        ++flights;
        state.PauseTiming();
        flight.reset();
        state.ResumeTiming();
    }
    state.counters["flight_frames"] = static_cast<double>(frames) / static_cast<double>(flights);
    state.counters["allocs_in_flight"] = static_cast<double>(inFlight);
    state.counters["allocs_at_arrival"] =
        static_cast<double>(atArrival) / static_cast<double>(flights);
}
BENCHMARK(BM_KillCameraWholeFlight)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
