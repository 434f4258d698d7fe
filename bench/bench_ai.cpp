// bench-deps: sniper_scenes sniper_bench_mission
// One frame of a fight: 20 alerted soldiers in cover firing at a player standing at their
// firing position, 3 civilians running their loops and a boss, with the session controller,
// camera rig and in-mission interface around them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchMission.h"
#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ai/AiWeaponData.h"
#include "game/ai/EnemyAi.h"
#include "game/core/GameManager.h"
#include "game/player/ControllerManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"

namespace {

// Counts the times its object is switched on.
struct FlashCounter : engine::MonoBehaviour {
    int* count = nullptr;
    void OnEnable() override {
        if (count != nullptr) ++*count;
    }
};

// Ground-level pose with a yaw of 180 degrees, shared by the soldiers, civilians and boss, who all
// stand at a larger z than the player's post at z = 5.
mapfile::Pose At(float x, float z) {
    mapfile::Pose p;
    p.position = engine::Vector3(x, 0, z);
    p.rotation = engine::Vector3(0, 180, 0);
    return p;
}

mapfile::Map Yard() {
    mapfile::Map map = bench_support::FlatMap(40, 100, 40);
    // 30 kills asked for, never met: the player stays at the point.
    mapfile::Mission m =
        bench_support::OnePostMission(engine::Vector3(0, 0, 5), 30, engine::Vector3(1, 1.8f, 3));
    for (int i = 0; i < 20; ++i) {
        // A grid of five columns and four rows: the remainder picks x from -12 to 12, and the
        // integer division, done before the cast, picks z from 40 to 58. For i = 7 that gives x =
        // 0, z = 46.
        const float x = -12.0f + static_cast<float>(i % 5) * 6.0f;
        const float z = 40.0f + 6.0f * static_cast<float>(i / 5);
        mapfile::SpawnPoint s;
        s.pose = At(x, z);
        s.checkId = 0;
        s.route = {At(x, z), At(x + 1.5f, z)};
        // Cover sits 1.5 units nearer the player's post than the spawn point. The miss points lie
        // just past the post, at z 8 and 9, with x shrunk to a tenth: a soldier at x = -12 gets
        // -1.2 and -0.2.
        s.cover = mapfile::CoverPoint{At(x, z - 1.5f), 1, 0};
        s.missFire = {engine::Vector3(x * 0.1f, 0.2f, 8), engine::Vector3(x * 0.1f + 1, 0.2f, 9)};
        m.soldiers.points.push_back(s);
    }
    for (int i = 0; i < 3; ++i) {
        mapfile::SpawnPoint c;
        const float x = -15.0f + 15.0f * static_cast<float>(i);
        c.pose = At(x, 20);
        c.route = {At(x, 20), At(x, 26), At(x + 3, 23)};
        m.civilians.push_back(c);
    }
    mapfile::SpawnPoint boss;
    boss.pose = At(0, 80);
    boss.checkId = 0;
    boss.route = {At(0, 80), At(-4, 76), At(4, 72)};
    boss.missFire = {engine::Vector3(0, 0.2f, 9)};
    m.boss = boss;
    // Equal bounds pin the boss's health at 500, so it cannot vary between runs.
    m.bossHealthMin = m.bossHealthMax = 500;
    map.missions.push_back(m);
    return map;
}

void BM_FightFrame20SoldiersInCover3CiviliansAndABoss(benchmark::State& state) {
    std::string error;
    if (!bench_support::InstallBenchMission(Yard(), error, MissionStyleType::Boss)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::World world;
    bench_support::StartBenchMission(world);
    auto ready = [] {
        ControllerManager* c = ControllerManager::instance.get();
        return c != nullptr && c->MoveIndex > 0 && !c->Moving;
    };
    for (int frames = 0; !ready() && frames < 3000; ++frames)
        world.Step();
    if (!ready()) {
        state.SkipWithError("the player never reached the firing position");
        return;
    }
    std::vector<EnemyAi*> soldiers = world.FindObjectsOfType<EnemyAi>();
    if (soldiers.empty()) {
        state.SkipWithError("no soldiers");
        return;
    }
    // Every round lights its gun's flash: counting the flashes tells that the fight goes on.
    int rounds = 0;
    for (EnemyAi* e : soldiers)
        for (AiWeaponData* gun :
             {e->myVarientWeapon.get(), e->myVarientWeapon_Left_For2HandedEnemyOnly.get()})
            if (gun != nullptr && gun->MuzzleFlash)
                gun->MuzzleFlash->AddComponent<FlashCounter>()->count = &rounds;
    soldiers[0]->SetAlert(true);
    // Warm: everyone in cover, several bursts fired, every pool cycled.
    for (int i = 0; i < 60 * 15; ++i)
        world.Step();
    const int roundsBefore = rounds;

    uint64_t allocations = 0;
    uint64_t measured = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        world.Step();
        allocations += window.count();
        ++measured;
    }
    int inCover = 0;
    for (EnemyAi* e : soldiers)
        inCover += e->IsAlerted && !e->IsMoving ? 1 : 0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(measured);
    state.counters["rounds_measured"] = rounds - roundsBefore;
    state.counters["soldiers_in_cover"] = inCover;
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
// Ten seconds of fighting: every soldier fires two or three bursts.
BENCHMARK(BM_FightFrame20SoldiersInCover3CiviliansAndABoss)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
