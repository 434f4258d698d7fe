// bench-deps: sniper_scenes sniper_bench_mission
// One complete trigger pull of the rifle in a mission with 20 agents: the aim ray, the hit on
// an agent's hit box, the damage intake, the pooled blood impact, the damage pop-up and the alarm
// sphere around the impact. Pools are warm; the frame between two pulls is not measured.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMission.h"
#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/ItemHudDisplayManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace {

mapfile::Map Square() {
    mapfile::Map map = bench_support::FlatMap(40, 100, 40);
    mapfile::Mission m =
        bench_support::OnePostMission(engine::Vector3(0, 0, 4), 20, engine::Vector3(1, 1.8f, 2));
    // Four rows of five, close enough that every alarm sphere holds several of them.
    bench_support::AddSoldierRows(m, 20, 30, 5);
    map.missions.push_back(m);
    return map;
}

void BM_TriggerPullWith20Agents(benchmark::State& state) {
    std::string error;
    if (!bench_support::InstallBenchMission(Square(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    bench_support::StartBenchMission(world);
    auto ready = [] {
        ControllerManager* c = ControllerManager::instance.get();
        return c && !c->Moving && c->CanShoot && c->MoveIndex > 0;
    };
    for (int frames = 0; !ready() && frames < 4000; ++frames)
        world.Step();
    FiringManager* firing = FiringManager::instance.get();
    if (!ready() || firing == nullptr || !ItemHudDisplayManager::instance) {
        state.SkipWithError("the player never reached the firing position");
        return;
    }
    std::vector<AiScriptBase*> targets;
    for (AiScriptBase* ai : world.FindObjectsOfType<AiScriptBase>())
        if (ai->isSetUp()) {
            ai->CurrentHealth = ai->MaxHealth = 1e12f;  // every pull hits a living agent
            targets.push_back(ai);
        }
    if (targets.size() != 20) {
        state.SkipWithError("expected 20 agents");
        return;
    }
    firing->inaccuracy = 0.0f;
    engine::Transform* cam = firing->PlayerCamera->transform();
    size_t next = 0;
    engine::Vector3 at;
    auto aim = [&] {
        at =
            targets[next++ % targets.size()]->transform()->position() + engine::Vector3(0, 0.8f, 0);
        cam->SetRotation(engine::Quaternion::LookRotation(at - cam->position()));
    };
    // Warm: every pool wraps at least once and the world's queues reach their size.
    for (int i = 0; i < 200; ++i) {
        aim();
        firing->Fire(30, 100, WeaponType::Sniper);
        world.Step();
    }

    uint64_t allocations = 0;
    uint64_t measured = 0;
    uint64_t agentHits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Step();  // what happens between two pulls: pop-ups follow, delayed alerts run
        firing->HitPoints.clear();
        firing->SuspectPoints.clear();
        aim();
        state.ResumeTiming();
        const int shown = ItemHudDisplayManager::instance->HitDamageTextListIndex;
        bench_support::AllocationWindow window;
        const engine::Vector3 end = firing->Fire(30, 100, WeaponType::Sniper);
        allocations += window.count();
        ++measured;
        benchmark::DoNotOptimize(end);
        // Every hit on a living agent shows a damage number (a rear agent may be hidden by one
        // in front; that is still an agent hit).
        if (ItemHudDisplayManager::instance->HitDamageTextListIndex != shown) ++agentHits;
    }
    state.counters["allocs_per_pull"] =
        static_cast<double>(allocations) / static_cast<double>(measured);
    state.counters["agent_hits"] = static_cast<double>(agentHits) / static_cast<double>(measured);
}
BENCHMARK(BM_TriggerPullWith20Agents)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
