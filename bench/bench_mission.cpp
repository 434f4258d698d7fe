// bench-deps: sniper_scenes
// One frame of a mission: the player walking the route on the navigation mesh with 20 spawned
// agents, the session controller, the camera rig and the whole in-mission interface.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace {

mapfile::Map LongStreet() {
    mapfile::Map map;
    map.file = "bench";
    map.name = "Bench";
    mapfile::Geometry ground;
    ground.name = "Ground";
    ground.layer = "Ground";
    ground.pose.position = engine::Vector3(0, -0.5f, 100);
    ground.size = engine::Vector3(24, 1, 220);
    map.geometry.push_back(ground);
    for (int i = 0; i < 10; ++i) {
        mapfile::Geometry crate;
        crate.name = "Crate" + std::to_string(i);
        crate.pose.position = engine::Vector3(i % 2 ? 4.0f : -4.0f, 0.5f, 20.0f + 16.0f * i);
        crate.size = engine::Vector3(2, 1, 1);
        map.geometry.push_back(crate);
    }
    mapfile::Mission m;
    mapfile::RoutePoint far;
    far.pose.position = engine::Vector3(0, 0, 190);
    far.enemies = 20;
    m.playerRoute = {far};
    m.cameraStart.position = engine::Vector3(1, 1.8f, -2);
    m.cameraRoute = {
        mapfile::CameraSegment::Straight(m.cameraStart.position, engine::Vector3(1, 1.8f, 187))};
    for (int i = 0; i < 20; ++i) {
        mapfile::SpawnPoint s;
        s.pose.position = engine::Vector3(-8.0f + static_cast<float>(i % 5) * 4.0f, 0,
                                          60.0f + 6.0f * static_cast<float>(i / 5));
        s.pose.rotation = engine::Vector3(0, 180, 0);
        s.checkId = 0;
        m.soldiers.points.push_back(s);
    }
    m.soldiers.healthMin = m.soldiers.healthMax = 100;
    map.missions.push_back(m);
    return map;
}

void BM_MissionFrameWalkingWith20Agents(benchmark::State& state) {
    engine::Debug::SetMinimumLevel(engine::LogLevel::Error);
    engine::PlayerPrefs::UseFreshMemoryStore();
    engine::content::ContentErrors errors;
    if (!GameContent::Load(errors)) {
        state.SkipWithError(errors.ToString().c_str());
        return;
    }
    auto content = std::make_unique<GameContent>(*GameContent::Current());
    content->maps[0] = LongStreet();
    auto asset = std::make_shared<MissionDataScriptable>();
    asset->name = "Bench";
    content->missions.campaign = {asset};
    content->missions.repeating = {asset};
    GameContent::Install(std::move(content));

    engine::World world;
    scenes::RegisterScenes();
    world.BeginBuild(nullptr);
    engine::GameObject::Create("GameDataHandler")->AddComponent<GameDataHandler>();
    auto* missions =
        engine::GameObject::Create("MissionDataManager")->AddComponent<MissionDataManager>();
    missions->AllMissionsSet = GameContent::Current()->missions.campaign;
    missions->AllRepatingMissionsSet = GameContent::Current()->missions.repeating;
    world.EndBuild();
    world.Step();
    missions->ActivateLevel();
    int frames = 0;
    while (!(ControllerManager::instance && ControllerManager::instance->Moving) && frames++ < 2000)
        world.Step();
    for (int i = 0; i < 60; ++i)
        world.Step();  // warm: pools, caches, first path corners
    if (!ControllerManager::instance || !ControllerManager::instance->Moving) {
        state.SkipWithError("the player is not walking");
        return;
    }

    uint64_t allocations = 0;
    uint64_t measured = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        world.Step();
        allocations += window.count();
        ++measured;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(measured);
    state.counters["still_walking"] = ControllerManager::instance->Moving ? 1 : 0;
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
// A fixed number of frames, all inside the walk (about 1,100 frames long).
BENCHMARK(BM_MissionFrameWalkingWith20Agents)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
