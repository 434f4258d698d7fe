// bench-deps: engine_core
// One frame of the loop with 1,000 active behaviours and 500 routines waiting on the shared
// waits; routines keep ending and being restarted, as in play.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace {

const engine::WaitForSeconds kWaits[] = {
    engine::WaitForSeconds(0.1f), engine::WaitForSeconds(0.25f), engine::WaitForSeconds(0.5f),
    engine::WaitForSeconds(1.0f), engine::WaitForSeconds(2.0f)};

struct Mover : engine::MonoBehaviour {
    float phase = 0;
    void Update() override {
        phase += engine::Time::deltaTime;
        if (phase > 1.0f) phase -= 1.0f;
    }
};

struct Waiter : engine::MonoBehaviour {
    bool running = false;
    int finished = 0;
    static engine::Coroutine Wait(Waiter* self, int which) {
        co_await kWaits[which];
        co_await engine::WaitUntil([self] { return self->enabled(); });
        self->running = false;
        ++self->finished;
    }
    void Update() override {
        if (running) return;
        running = true;
        StartCoroutine(Wait(this, engine::Random::Range(0, 5)));
    }
};

void BM_FrameWithBusyWorld(benchmark::State& state) {
    engine::World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 1000; ++i)
        engine::GameObject::Create("Mover")->AddComponent<Mover>();
    for (int i = 0; i < 500; ++i)
        waiters.push_back(engine::GameObject::Create("Waiter")->AddComponent<Waiter>());
    for (int i = 0; i < 600; ++i)
        world.Step();  // warm: every wait length seen, pools filled

    uint64_t frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        world.Step();
        allocations += window.count();
        ++frames;
    }
    int finished = 0;
    for (auto* w : waiters)
        finished += w->finished;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["routines_waiting"] = static_cast<double>(world.coroutines().activeCount());
    state.counters["routines_finished"] = finished;
}
BENCHMARK(BM_FrameWithBusyWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
