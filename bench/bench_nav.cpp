// bench-deps: engine_nav
// Path queries across a 200 m × 200 m map with 80 buildings, and a frame of 60 walking agents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

using engine::Vector3;

// Builds a level of box colliders, bakes it into a navigation mesh and times work on that mesh.
// BuildMap creates its objects in the current world, so each benchmark makes a World first. Two
// benchmarks query the returned mesh directly, while the third gives agents destinations and calls
// the navigation system's update by hand. Fixed seeds repeat the same layout whenever a benchmark
// function is run again.
double g_buildSeconds = 0.0;

// Draws from the caller's generator, so points the caller picks afterwards depend on how many
// numbers the layout used.
engine::NavMesh* BuildMap(std::mt19937& rng) {
    auto* root = engine::GameObject::Create("Level");
    auto* ground = engine::GameObject::Create("ground", root->transform());
    // The box is 1 high, so its top face lies at y = 0, the height used for path ends and agents.
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 1, 200));
    // Centres stay within 85 and a footprint reaches at most 5 from its centre, so buildings end
    // by 90 and the path ends at 98 stay clear.
    std::uniform_real_distribution<float> pos(-85.0f, 85.0f);
    std::uniform_real_distribution<float> footprint(2.0f, 10.0f);
    for (int i = 0; i < 80; ++i) {
        auto* go = engine::GameObject::Create("building", root->transform());
        // Half of the height of 3, so the building stands on the ground.
        go->transform()->SetPosition(Vector3(pos(rng), 1.5f, pos(rng)));
        go->AddComponent<engine::BoxCollider>()->SetSize(
            Vector3(footprint(rng), 3, footprint(rng)));
    }
    engine::NavMeshSystem* system = engine::NavMeshSystem::Get();
    const auto start = std::chrono::steady_clock::now();
    system->BuildFromColliders(root->transform(), engine::Physics::AllLayers);
    // The first build of the map is the real one; later ones come from the builder's cache.
    g_buildSeconds =
        std::max(g_buildSeconds,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return system->navMesh();
}

void BM_PathAcrossMap(benchmark::State& state) {
    engine::World world;
    std::mt19937 rng(3);
    engine::NavMesh* mesh = BuildMap(rng);
    if (mesh == nullptr) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    engine::NavMeshPath path;
    // Reserved before counting starts, so that growing the corner list to this size is not charged
    // to the queries.
    path.corners.reserve(256);
    // Corner to corner, and the other diagonal, alternately.
    const Vector3 ends[4] = {Vector3(-98, 0, -98), Vector3(98, 0, 98), Vector3(98, 0, -98),
                             Vector3(-98, 0, 98)};
    uint64_t queries = 0, allocations = 0, corners = 0, complete = 0;
    for (auto _ : state) {
        // Even queries give k = 0, from ends[0] to ends[1]; odd ones give k = 2, from ends[2] to
        // ends[3].
        const int k = static_cast<int>(queries & 1) * 2;
        bench_support::AllocationWindow window;
        const bool ok = mesh->CalculatePath(ends[k], ends[k + 1], engine::NavMesh::AllAreas, path);
        allocations += window.count();
        // The conditional applies to the whole && expression: a query adds 1 only if it succeeded
        // and its path is complete, which makes the counter a fraction from 0 to 1.
        complete += ok && path.status == engine::NavMeshPathStatus::PathComplete ? 1 : 0;
        corners += path.corners.size();
        ++queries;
    }
    state.SetItemsProcessed(static_cast<int64_t>(queries));
    state.counters["polygons"] = mesh->polygonCount();
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(queries);
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(queries);
    state.counters["allocs_per_query"] =
        static_cast<double>(allocations) / static_cast<double>(queries);
    state.counters["build_s"] = g_buildSeconds;
}
BENCHMARK(BM_PathAcrossMap)->Unit(benchmark::kMicrosecond);

void BM_RandomPaths(benchmark::State& state) {
    engine::World world;
    std::mt19937 rng(3);
    engine::NavMesh* mesh = BuildMap(rng);
    if (mesh == nullptr) {
        state.SkipWithError("navmesh build failed");
        return;
    }
    // Points are not checked against the buildings, so some may fall inside one; the results are
    // not checked either.
    std::uniform_real_distribution<float> pos(-98.0f, 98.0f);
    std::vector<Vector3> points;
    for (int i = 0; i < 1024; ++i)
        points.push_back(Vector3(pos(rng), 0, pos(rng)));
    engine::NavMeshPath path;
    path.corners.reserve(256);
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index and relies on the number of points being a power of two. Pairs
        // run (0, 1), (2, 3) up to (1022, 1023) and then start over, giving 512 different queries.
        mesh->CalculatePath(points[i & 1023], points[(i + 1) & 1023], engine::NavMesh::AllAreas,
                            path);
        i += 2;
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RandomPaths)->Unit(benchmark::kMicrosecond);

// The navigation part of a frame: 60 agents following their paths.
void BM_AgentsFrame(benchmark::State& state) {
    engine::World world;
    std::mt19937 rng(5);
    BuildMap(rng);
    std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 60; ++i) {
        auto* go = engine::GameObject::Create("agent");
        go->transform()->SetPosition(Vector3(pos(rng), 0, pos(rng)));
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->speed = 5.0f;
        agent->SetDestination(Vector3(pos(rng), 0, pos(rng)));
        agents.push_back(agent);
    }
    engine::NavMeshSystem* system = engine::NavMeshSystem::Find();
    // The world is not stepped in this benchmark, so the frame length is set by hand.
    engine::Time::deltaTime = 1.0f / 60.0f;
    uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        system->OnUpdate();
        allocations += window.count();
        // Every 600 frames, 10 s at this frame length, the agents get new destinations; at speed 5
        // they can cover about 50 units in that time. The pause keeps this out of the timing, and
        // the allocation count has already been read.
        if (++frames % 600 == 0) {
            state.PauseTiming();
            for (auto* a : agents)
                a->SetDestination(Vector3(pos(rng), 0, pos(rng)));
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_AgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
