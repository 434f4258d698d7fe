// bench-deps: engine_core
// One frame of the loop with 1,000 active behaviours and 500 routines waiting on the shared
// waits; routines keep ending and being restarted, as in play.
//
// BM_WorldStepAgainstBareLoop weighs what the loop costs on top of the work it dispatches: the
// same world (plus behaviours with only LateUpdate) against a bare loop making the same virtual
// calls and resuming equivalent routines (a minimal coroutine type with its own frame free
// list). The two run interleaved in one process so that load on the machine hits both alike;
// `ratio` is world time over bare time. BM_ResumedRoutinesAgainstBareLoop does the same for
// routines alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace {

// Both sides of a comparison read these same constants, so changing one keeps the world and the
// bare loop at equal load. BM_FrameWithBusyWorld uses only the movers and waiters.
constexpr int kMovers = 1000;
constexpr int kWaiters = 500;
constexpr int kFollowers = 100;
constexpr float kWaitLengths[] = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f};
constexpr double kFrame = 1.0 / 60.0;

// One wait object per length, shared by every routine that picks that length, so starting a wait
// builds no new object. The order matches kWaitLengths, which the bare side indexes directly with
// the same kind of number.
const engine::WaitForSeconds kWaits[] = {
    engine::WaitForSeconds(kWaitLengths[0]), engine::WaitForSeconds(kWaitLengths[1]),
    engine::WaitForSeconds(kWaitLengths[2]), engine::WaitForSeconds(kWaitLengths[3]),
    engine::WaitForSeconds(kWaitLengths[4])};

// Cheap work for one virtual Update. The phase wraps by subtraction, which keeps the remainder:
// 0.99 plus a step of 0.0167 gives 1.0067, and 0.0067 is stored.
struct Mover : engine::MonoBehaviour {
    float phase = 0;
    void Update() override {
        phase += engine::Time::deltaTime;
        if (phase > 1.0f) phase -= 1.0f;
    }
};

struct Follower : engine::MonoBehaviour {
    float lag = 0;
    // Halving before adding keeps the value bounded: with a steady step it settles at twice the
    // delta, about 0.033 at 60 frames a second.
    void LateUpdate() override { lag = lag * 0.5f + engine::Time::deltaTime; }
};

// Keeps at most one routine of its own going: Update starts one only while `running` is false, and
// the routine clears the flag as its last act but one. The routine holds a bare pointer to the
// waiter, so the waiter has to outlive it.
struct Waiter : engine::MonoBehaviour {
    bool running = false;
    int finished = 0;
    static engine::Coroutine Wait(Waiter* self, int which) {
        co_await kWaits[which];
        // A second, predicate kind of wait, so that each routine passes through both a timed wait
        // and a polled one before it ends.
        co_await engine::WaitUntil([self] { return self->enabled(); });
        self->running = false;
        ++self->finished;
    }
    void Update() override {
        if (running) return;
        running = true;
        // The number indexes a table of five waits, so it has to stay within 0 to 4.
        StartCoroutine(Wait(this, engine::Random::Range(0, 5)));
    }
};

void BM_FrameWithBusyWorld(benchmark::State& state) {
    engine::World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < kMovers; ++i)
        engine::GameObject::Create("Mover")->AddComponent<Mover>();
    for (int i = 0; i < kWaiters; ++i)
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
    // The tally runs from each waiter's creation, so it includes routines that ended during the
    // 600 warm-up frames.
    int finished = 0;
    for (auto* w : waiters)
        finished += w->finished;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["routines_waiting"] = static_cast<double>(world.coroutines().activeCount());
    state.counters["routines_finished"] = finished;
}
BENCHMARK(BM_FrameWithBusyWorld)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the bare side

struct BareScheduler;

// A plain, non-owning handle: copying it is free and dropping it releases nothing. The frame is
// released by BareScheduler when the routine ends, or by whoever tears the scheduler down while
// routines still wait.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return BareTask{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The body runs inside the call that creates it, up to its first co_await. By the time
        // BareScheduler::Start sees the task, the awaiter has already filled in the promise's wait
        // fields.
        std::suspend_never initial_suspend() noexcept { return {}; }
        // Stopping at the end keeps the frame alive so that done() can be asked; the frame then
        // has to be destroyed by hand.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}

        // Frames come from a free list, as the engine's do from its pool.
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size);

        // The current wait, written by the awaiters and read by ResumeReady. A non-null predicate
        // takes precedence over the deadline.
        double deadline = 0.0;
        bool (*predicate)(const void*) = nullptr;
        const void* predicateObject = nullptr;
        int suspendFrame = 0;
    };
    std::coroutine_handle<promise_type> handle;
};
using BareHandle = std::coroutine_handle<BareTask::promise_type>;

// The link is written into the first bytes of the released frame itself, so the list needs no
// storage of its own.
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeFrames = nullptr;
size_t frameSize = 0;

void* BareTask::promise_type::operator new(size_t size) {
    if (freeFrames != nullptr && size <= frameSize) {
        FreeBlock* b = freeFrames;
        freeFrames = b->next;
        return b;
    }
    if (size > frameSize) frameSize = size;
    return ::operator new(frameSize);
}

void BareTask::promise_type::operator delete(void* p, size_t) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = freeFrames;
    freeFrames = b;
}

// The caller advances `frame` and `time` before each ResumeReady; without a new frame number,
// routines that suspended in the current frame are skipped.
struct BareScheduler {
    std::vector<BareHandle> routines;
    double time = 0.0;
    int frame = 0;

    void Start(BareTask task) {
        // A body that finished without suspending is released here, because resuming a finished
        // coroutine is undefined behaviour.
        if (task.handle.done()) {
            task.handle.destroy();
            return;
        }
        routines.push_back(task.handle);
    }
    void ResumeReady() {
        // The count is taken once, so a routine added during the pass waits for the next one. The
        // handle is copied out because such an addition may reallocate the vector; the promise
        // reference stays good, as it points into the coroutine frame.
        const size_t n = routines.size();
        for (size_t i = 0; i < n; ++i) {
            BareHandle h = routines[i];
            BareTask::promise_type& p = h.promise();
            // A routine never resumes in the frame it suspended in. One started in Update at frame
            // 10 is therefore first looked at in frame 11, even though ResumeReady runs later in
            // frame 10.
            if (p.suspendFrame >= frame) continue;
            // The tolerance absorbs rounding. 0.1f is really about 0.1000000015, so after six
            // frames of 1/60 the clock stands just short of the deadline, and without the 1e-6 the
            // wait would take a seventh frame.
            const bool ready =
                p.predicate != nullptr ? p.predicate(p.predicateObject) : time >= p.deadline - 1e-6;
            if (!ready) continue;
            h.resume();
            if (h.done()) {
                h.destroy();
                // Only marked here and erased after the loop, so that indices hold during the pass
                // and the remaining routines keep their order.
                routines[i] = nullptr;
            }
        }
        std::erase(routines, nullptr);
    }
};
// Awaiters and BareWaiter reach the scheduler through this pointer. It has to be set before any
// bare routine is created, since the body runs to its first wait at once and reads the clock
// there.
BareScheduler* bareScheduler = nullptr;

struct BareSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(BareHandle h) const {
        auto& p = h.promise();
        // Clears what an earlier BareUntil left behind; otherwise ResumeReady would call the old
        // predicate, whose object is gone, instead of checking the deadline.
        p.predicate = nullptr;
        p.deadline = bareScheduler->time + seconds;
        p.suspendFrame = bareScheduler->frame;
    }
    void await_resume() const noexcept {}
};

struct BareNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(BareHandle h) const {
        auto& p = h.promise();
        p.predicate = nullptr;
        // A deadline of zero has always passed, so the frame check alone decides and the routine
        // resumes on the next pass.
        p.deadline = 0.0;
        p.suspendFrame = bareScheduler->frame;
    }
    void await_resume() const noexcept {}
};

template <class F>
struct BareUntil {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(BareHandle h) const {
        auto& p = h.promise();
        // The awaiter lives in the coroutine frame until the co_await expression completes, so
        // this address stays valid for the whole suspension.
        p.predicateObject = &predicate;
        // A captureless lambda converts to a plain function pointer and carries the type F with
        // it, so the promise can hold any predicate without allocating.
        p.predicate = [](const void* o) {
            return static_cast<bool>((*static_cast<const F*>(o))());
        };
        p.suspendFrame = bareScheduler->frame;
    }
    void await_resume() const noexcept {}
};

struct BareBehaviour {
    virtual ~BareBehaviour() = default;
    virtual void Update() {}
    virtual void LateUpdate() {}
    bool enabled = true;
};

float bareDeltaTime = static_cast<float>(kFrame);

struct BareMover : BareBehaviour {
    float phase = 0;
    void Update() override {
        phase += bareDeltaTime;
        if (phase > 1.0f) phase -= 1.0f;
    }
};

struct BareFollower : BareBehaviour {
    float lag = 0;
    void LateUpdate() override { lag = lag * 0.5f + bareDeltaTime; }
};

struct BareWaiter : BareBehaviour {
    bool running = false;
    int finished = 0;
    static BareTask Wait(BareWaiter* self, int which) {
        co_await BareSeconds{kWaitLengths[which]};
        co_await BareUntil{[self] { return self->enabled; }};
        self->running = false;
        ++self->finished;
    }
    void Update() override {
        if (running) return;
        // Set before the routine is created, because its body starts running inside the Wait call.
        running = true;
        // With the 0.1 s wait a full cycle takes eight frames: started in frame 1, past the timed
        // wait in frame 7, past the predicate in frame 8, and started again by Update in frame 9.
        bareScheduler->Start(Wait(this, engine::Random::Range(0, 5)));
    }
};

// `owned` holds the behaviours; the two lists hold raw pointers into it, so each pass visits only
// behaviours that do work there. Growing `owned` moves the unique_ptrs, not the objects, so the
// pointers stay valid.
struct BareLoop {
    BareScheduler scheduler;
    std::vector<std::unique_ptr<BareBehaviour>> owned;
    std::vector<BareBehaviour*> updates;
    std::vector<BareBehaviour*> lateUpdates;

    BareLoop() {
        bareScheduler = &scheduler;
        for (int i = 0; i < kMovers; ++i)
            Add(std::make_unique<BareMover>(), true, false);
        for (int i = 0; i < kWaiters; ++i)
            Add(std::make_unique<BareWaiter>(), true, false);
        for (int i = 0; i < kFollowers; ++i)
            Add(std::make_unique<BareFollower>(), false, true);
    }
    // The vector of handles frees no frames by itself. This body runs before the members are
    // destroyed, so routines go while their waiters still exist.
    ~BareLoop() {
        for (BareHandle h : scheduler.routines)
            h.destroy();
    }
    void Add(std::unique_ptr<BareBehaviour> b, bool update, bool late) {
        // The raw pointers are taken before the move below, which leaves `b` null.
        if (update) updates.push_back(b.get());
        if (late) lateUpdates.push_back(b.get());
        owned.push_back(std::move(b));
    }
    // The clock advances first, so a wait begun in this Update counts from this frame's time.
    // Routines resume between Update and LateUpdate.
    void Step() {
        ++scheduler.frame;
        scheduler.time += kFrame;
        for (BareBehaviour* b : updates)
            b->Update();
        scheduler.ResumeReady();
        for (BareBehaviour* b : lateUpdates)
            b->LateUpdate();
    }
};

// ---------------------------------------------------------------- side by side

// Times the two sides in alternating batches, so that load on the machine hits both alike.
template <class WorldStep, class BareStep>
void SideBySide(benchmark::State& state, engine::World& world, WorldStep worldStep,
                BareStep bareStep) {
    for (int i = 0; i < 600; ++i) {  // warm: every wait length seen, pools filled
        worldStep();
        bareStep();
    }
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 32;  // frames per timed batch, alternating sides
    Clock::duration worldTime{};
    Clock::duration bareTime{};
    uint64_t frames = 0;
    uint64_t allocations = 0;
    // One iteration runs 32 frames of each side, so the time the library reports covers both; the
    // per-side figures are the counters below.
    for (auto _ : state) {
        bench_support::AllocationWindow window;
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            worldStep();
        const auto t1 = Clock::now();
        // Read between the two batches, so only the world's allocations are counted.
        allocations += window.count();
        for (int i = 0; i < kBatch; ++i)
            bareStep();
        const auto t2 = Clock::now();
        worldTime += t1 - t0;
        bareTime += t2 - t1;
        // Frames per side, not the sum of both, which makes it the divisor for each side's time.
        frames += kBatch;
    }
    const double worldUs = std::chrono::duration<double, std::micro>(worldTime).count();
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count();
    state.counters["world_us_per_frame"] = worldUs / static_cast<double>(frames);
    state.counters["bare_us_per_frame"] = bareUs / static_cast<double>(frames);
    state.counters["ratio"] = bareUs > 0 ? worldUs / bareUs : 0.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["routines"] = static_cast<double>(world.coroutines().activeCount());
}

void BM_WorldStepAgainstBareLoop(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kMovers; ++i)
        engine::GameObject::Create("Mover")->AddComponent<Mover>();
    for (int i = 0; i < kWaiters; ++i)
        engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    for (int i = 0; i < kFollowers; ++i)
        engine::GameObject::Create("Follower")->AddComponent<Follower>();
    // Its constructor points bareScheduler at its own scheduler, so it has to exist before the
    // first bare step.
    BareLoop bare;
    SideBySide(
        state, world, [&world] { world.Step(); }, [&bare] { bare.Step(); });
}
BENCHMARK(BM_WorldStepAgainstBareLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Only routines: 500 of them resumed every frame, against the bare scheduler resuming as many.
// What the loop adds to each resume (its bookkeeping of waits, owners and phases) shows here
// undiluted by behaviour calls.
constexpr int kTickers = 500;

// Start launches one endless routine, so the number of routines stays constant and no frames are
// made or released while timing.
struct Ticker : engine::MonoBehaviour {
    int ticks = 0;
    static engine::Coroutine Tick(Ticker* self) {
        for (;;) {
            ++self->ticks;
            co_await engine::nextFrame;
        }
    }
    void Start() override { StartCoroutine(Tick(this)); }
};

struct BareTicker {
    int ticks = 0;
    static BareTask Tick(BareTicker* self) {
        for (;;) {
            ++self->ticks;
            co_await BareNextFrame{};
        }
    }
};

void BM_ResumedRoutinesAgainstBareLoop(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kTickers; ++i)
        engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
    BareScheduler scheduler;
    bareScheduler = &scheduler;
    // Sized once and never grown, because each routine keeps a pointer to its element.
    std::vector<BareTicker> tickers(kTickers);
    for (BareTicker& t : tickers)
        scheduler.Start(BareTicker::Tick(&t));
    // The same clock advance as BareLoop::Step, without the behaviour passes. The routines
    // suspended at frame 0 when created, so the first step, frame 1, already resumes them.
    auto bareStep = [&scheduler] {
        ++scheduler.frame;
        scheduler.time += kFrame;
        scheduler.ResumeReady();
    };
    SideBySide(
        state, world, [&world] { world.Step(); }, bareStep);
    // These routines never finish, so ResumeReady never destroys them and their frames have to be
    // released here.
    for (BareHandle h : scheduler.routines)
        h.destroy();
    bareScheduler = nullptr;
}
BENCHMARK(BM_ResumedRoutinesAgainstBareLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
