// bench-deps: engine_physics
// Scene queries against a 500-collider level (ground, buildings and crates, standing agents,
// barrels), and one physics step of that level with bodies falling and agents walking.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

// Holds plain pointers to objects that live in the current World and frees nothing. A Level is
// therefore only usable while the World that was alive during BuildLevel still exists.
struct Level {
    std::vector<engine::Transform*> agents;
    std::vector<engine::Rigidbody*> crates;
};

// 1 ground box, 300 buildings and crates, 100 agents, 99 barrels: 500 colliders.
Level BuildLevel(std::mt19937& rng) {
    Level level;
    // Centres stay 5 units inside the edge of the 200 by 200 ground. The widest block, 6 by 6,
    // reaches about 4.24 from its centre at any yaw, so no block hangs over the edge.
    std::uniform_real_distribution<float> pos(-95.0f, 95.0f);
    std::uniform_real_distribution<float> footprint(1.0f, 6.0f);
    std::uniform_real_distribution<float> tall(1.0f, 10.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
    auto* ground = engine::GameObject::Create("ground");
    // The ground is 1 high and centred at -0.5, which puts its top face at y 0, the level that the
    // heights below are measured from.
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 1, 200));
    for (int i = 0; i < 300; ++i) {
        auto* go = engine::GameObject::Create("block");
        // Drawn once and kept, because the same height sets both the centre and the size. A block
        // with h = 6 is centred at y 3 and spans 0 to 6, so it stands exactly on the ground.
        const float h = tall(rng);
        go->transform()->SetPositionAndRotation(Vector3(pos(rng), h * 0.5f, pos(rng)),
                                                engine::Quaternion::Euler(0, yaw(rng), 0));
        go->AddComponent<engine::BoxCollider>()->SetSize(
            Vector3(footprint(rng), h, footprint(rng)));
    }
    for (int i = 0; i < 100; ++i) {
        auto* go = engine::GameObject::Create("agent");
        go->layer = 8;
        go->transform()->SetPosition(Vector3(pos(rng), 1.0f, pos(rng)));
        // Agents get a collider but no Rigidbody. Nothing here pushes them about by force; the
        // step benchmark moves them by writing their transforms, which is why those are collected.
        go->AddComponent<engine::CapsuleCollider>()->SetRadius(0.3f);
        level.agents.push_back(go->transform());
    }
    for (int i = 0; i < 99; ++i) {
        auto* go = engine::GameObject::Create("barrel");
        go->transform()->SetPosition(Vector3(pos(rng), 0.5f, pos(rng)));
        go->AddComponent<engine::SphereCollider>();
    }
    return level;
}

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// Continues the generator that BuildLevel has already advanced, so a change in the number of draws
// there also changes the rays. The horizontal part has length 1 before normalising, so the tilt is
// a slope: at -0.3 a ray from height 20 meets the ground after about 67 units, while an upward one
// may hit nothing.
std::vector<Ray> MakeRays(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
    std::uniform_real_distribution<float> height(1.5f, 20.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> tilt(-0.3f, 0.05f);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        const float a = angle(rng);
        rays.push_back({Vector3(pos(rng), height(rng), pos(rng)),
                        Vector3(std::cos(a), tilt(rng), std::sin(a)).normalized()});
    }
    return rays;
}

void BM_RaycastClosest(benchmark::State& state) {
    // Comes before BuildLevel because GameObject::Create is given no world and needs a live one.
    // Being declared first, it is also destroyed last.
    engine::World world;
    // The fixed seed repeats the same level and rays on each run of a build, so timings of two
    // runs can be compared.
    std::mt19937 rng(7);
    BuildLevel(rng);
    const std::vector<Ray> rays = MakeRays(rng, 4096);
    engine::RaycastHit hit;
    engine::Physics::Raycast(Vector3::zero, Vector3::up, hit);  // first query syncs the level
    size_t i = 0;
    uint64_t queries = 0, hits = 0, allocations = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division and works because 4096 is a power of two:
        // index 4096 gives 0 again. The ray count and the mask have to change together.
        const Ray& r = rays[i++ & 4095];
        // Opened right before the query and read right after it, so the bookkeeping below stays
        // out of the count.
        bench_support::AllocationWindow window;
        const bool got = engine::Physics::Raycast(r.origin, r.direction, hit, 300.0f);
        allocations += window.count();
        hits += got ? 1 : 0;
        ++queries;
        benchmark::DoNotOptimize(hit.distance);
    }
    state.SetItemsProcessed(static_cast<int64_t>(queries));
    state.counters["colliders"] = engine::PhysicsWorld::Find()->colliderCount();
    // The share of rays that struck something. It shows whether a change in time comes from a
    // different mix of hits and misses.
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(queries);
    state.counters["allocs_per_query"] =
        static_cast<double>(allocations) / static_cast<double>(queries);
}
BENCHMARK(BM_RaycastClosest);

void BM_OverlapSphereNonAlloc(benchmark::State& state) {
    engine::World world;
    std::mt19937 rng(11);
    BuildLevel(rng);
    std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
    // Centres are drawn before the timed loop so that random number generation is not part of the
    // measured cost.
    std::vector<Vector3> centres;
    for (int i = 0; i < 4096; ++i)
        centres.push_back(Vector3(pos(rng), 1.0f, pos(rng)));
    engine::Collider* results[256];
    // Runs one query outside the loop, so that bringing the new colliders into the physics world
    // is not charged to the first iteration.
    engine::Physics::OverlapSphereNonAlloc(Vector3::zero, 1.0f, results, 256);
    size_t i = 0;
    uint64_t queries = 0, found = 0, allocations = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        // A circle of radius 20 covers about 1257 of the 36100 square units the objects are
        // scattered over, or 3.5 percent. That makes roughly 17 of the 499 scattered centres plus
        // the ground, far below the 256 slots.
        const int n =
            engine::Physics::OverlapSphereNonAlloc(centres[i++ & 4095], 20.0f, results, 256);
        allocations += window.count();
        found += static_cast<uint64_t>(n);
        ++queries;
        benchmark::DoNotOptimize(results[0]);
    }
    state.SetItemsProcessed(static_cast<int64_t>(queries));
    state.counters["colliders_found"] = static_cast<double>(found) / static_cast<double>(queries);
    state.counters["allocs_per_query"] =
        static_cast<double>(allocations) / static_cast<double>(queries);
}
BENCHMARK(BM_OverlapSphereNonAlloc);

// One fixed step of the level with 50 dynamic crates and the 100 agents walking (their
// kinematic colliders synced from moved transforms), then 20 ray casts as the AI would make.
void BM_PhysicsStep(benchmark::State& state) {
    engine::World world;
    std::mt19937 rng(13);
    Level level = BuildLevel(rng);
    std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
    for (int i = 0; i < 50; ++i) {
        auto* go = engine::GameObject::Create("crate");
        // Start heights run from 5.0 to 9.9, so the crates are in the air at first and have to
        // fall during the settling steps.
        go->transform()->SetPosition(Vector3(pos(rng), 5.0f + i * 0.1f, pos(rng)));
        go->AddComponent<engine::BoxCollider>();
        level.crates.push_back(go->AddComponent<engine::Rigidbody>());
    }
    const std::vector<Ray> rays = MakeRays(rng, 20);
    // The step is called directly instead of through World::Step, which keeps the other per-frame
    // work of the world out of the figure.
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Get();
    for (int i = 0; i < 100; ++i)
        physics->OnFixedStep(engine::Time::fixedDeltaTime);  // settle
    uint64_t steps = 0, allocations = 0;
    float phase = 0.0f;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        // Turns the walking direction a little each step. A full turn takes about 314 steps of
        // 0.03 units, a circle of radius 1.5, so agents stay near their start however many
        // iterations run.
        phase += 0.02f;
        // Transforms move before the step, so each step has 100 changed colliders to take in. The
        // moves lie inside the allocation window and the timing, as do the rays after the step.
        for (engine::Transform* t : level.agents)
            t->SetPosition(t->position() +
                           Vector3(std::sin(phase) * 0.03f, 0, 0.03f * std::cos(phase)));
        physics->OnFixedStep(engine::Time::fixedDeltaTime);
        engine::RaycastHit hit;
        for (const Ray& r : rays)
            engine::Physics::Raycast(r.origin, r.direction, hit, 300.0f);
        allocations += window.count();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
