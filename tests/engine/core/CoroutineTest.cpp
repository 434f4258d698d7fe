/*
 * Checks on which frame a coroutine goes on after a wait, and what ends a routine early: a stop, a
 * deactivated or destroyed owner, an exception. A test starts a routine in a fresh TestWorld,
 * steps the world by whole frames, then compares the frame numbers the routine left behind, or the
 * scheduler's active count, with exact values. Starting runs the body at once up to its first
 * wait, so a mark made there carries the frame of the start. The last tests start and stop
 * routines from inside the scheduler's own calls and count how often the bodies got through.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/coro/Coroutine.h"
#include "tests/support/TestWorld.h"

using engine::Coroutine;
using engine::MonoBehaviour;
using engine::Time;
using testing_support::TestWorld;

namespace {

// Starts one routine from the test and records on which frame it got where.
struct Host : MonoBehaviour {
    std::vector<int> marks;
    void Mark() { marks.push_back(Time::frameCount); }
};

Coroutine WaitThenMark(Host* h, float seconds) {
    // Runs inside StartCoroutine, before the caller gets its handle back, so marks[0] is the start
    // frame and marks[1] the frame of the resume.
    h->Mark();
    co_await engine::WaitForSeconds(seconds);
    h->Mark();
}

Coroutine RealtimeThenMark(Host* h, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    h->Mark();
}

int FramesUntilSecondMark(TestWorld& world, Host* h, int limit = 1000) {
    // Has to be called straight after the start, with no step between, because the count runs from
    // the frame of this call. Fewer than two marks within the limit give -1, so marks[1] is not
    // read when it does not exist.
    const int start = Time::frameCount;
    int n = world.StepUntil([&] { return h->marks.size() >= 2; }, limit);
    return n < 0 ? -1 : h->marks[1] - start;
}

TEST(Waits, GameTimeWaitResumesOnThe30thFrameAt60Fps) {
    TestWorld world;
    auto* h = world.Add<Host>();
    world.Step();
    h->StartCoroutine(WaitThenMark(h, 0.5f));
    ASSERT_EQ(h->marks.size(), 1u) << "runs at once up to its first wait";
    EXPECT_EQ(FramesUntilSecondMark(world, h), 30);
}

TEST(Waits, ExactSumsOfTenthSecondFrames) {
    // Adding 0.1 ten times in double arithmetic gives 0.9999999999999999, just short of 1. A wait
    // that compared such a running sum with 1.0 would resume on frame 11, not 10.
    TestWorld world(engine::WorldConfig{.frameTime = 0.1});
    auto* h = world.Add<Host>();
    h->StartCoroutine(WaitThenMark(h, 1.0f));
    EXPECT_EQ(FramesUntilSecondMark(world, h), 10);
}

TEST(Waits, StretchWithTimeScaleAndStandStillAtZero) {
    TestWorld world;
    auto* h = world.Add<Host>();
    Time::timeScale = 0.45f;
    h->StartCoroutine(WaitThenMark(h, 0.5f));
    // 0.5 s / (0.45 / 60 s per frame) = 66.7 frames.
    EXPECT_EQ(FramesUntilSecondMark(world, h), 67);

    auto* paused = world.Add<Host>();
    auto* realtime = world.Add<Host>();
    Time::timeScale = 0.0f;
    paused->StartCoroutine(WaitThenMark(paused, 0.1f));
    // Stands in for the mark RealtimeThenMark does not make before its wait, so two marks mean the
    // wait ended. 180 frames at 1/60 s are exactly the 3 s asked for.
    realtime->Mark();
    realtime->StartCoroutine(RealtimeThenMark(realtime, 3.0f));
    world.StepFrames(180);
    EXPECT_EQ(paused->marks.size(), 1u) << "game time stands still while paused";
    EXPECT_EQ(realtime->marks.size(), 2u) << "a real-time wait runs on";
    Time::timeScale = 1.0f;
    // The pause added nothing to the wait: its full 0.1 s is still ahead, which is 6 frames at
    // normal speed.
    world.StepFrames(6);
    EXPECT_EQ(paused->marks.size(), 2u);
}

TEST(Waits, ZeroSecondsAndNextFrameResumeOnTheNextFrame) {
    TestWorld world;
    auto* h = world.Add<Host>();
    h->StartCoroutine(WaitThenMark(h, 0.0f));
    EXPECT_EQ(FramesUntilSecondMark(world, h), 1);

    auto* g = world.Add<Host>();
    // The host comes in as a parameter, not a capture. Parameters are copied into the coroutine
    // frame, while captures stay in the lambda object, here a temporary gone at the end of this
    // statement, before the body resumes.
    g->StartCoroutine([](Host* self) -> Coroutine {
        self->Mark();
        co_await engine::nextFrame;
        self->Mark();
    }(g));
    EXPECT_EQ(FramesUntilSecondMark(world, g), 1);
}

TEST(Waits, UntilAndWhileCheckOncePerFrame) {
    TestWorld world;
    auto* h = world.Add<Host>();
    int calls = 0;
    bool open = false;
    h->StartCoroutine([](Host* self, int* c, bool* o) -> Coroutine {
        co_await engine::WaitUntil([c, o] {
            ++*c;
            return *o;
        });
        self->Mark();
        co_await engine::WaitWhile([o] { return *o; });
        self->Mark();
    }(h, &calls, &open));
    // Five frames give exactly five calls, so the predicate is not tried during StartCoroutine
    // itself; its first check comes with the first step.
    world.StepFrames(5);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(h->marks.empty());
    // With open set, one step ends WaitUntil and runs straight into WaitWhile, which holds as long
    // as the same flag stays true. Hence one mark, not two, until open drops.
    open = true;
    world.Step();
    EXPECT_EQ(h->marks.size(), 1u);
    world.StepFrames(3);
    EXPECT_EQ(h->marks.size(), 1u);
    open = false;
    world.Step();
    EXPECT_EQ(h->marks.size(), 2u);
}

TEST(Waits, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
    struct Order : MonoBehaviour {
        std::vector<std::string> seen;
        void LateUpdate() override { seen.push_back("late" + std::to_string(Time::frameCount)); }
    };
    TestWorld world;
    auto* o = world.Add<Order>();
    world.Step();
    o->StartCoroutine([](Order* self) -> Coroutine {
        co_await engine::waitForEndOfFrame;
        self->seen.push_back("eof" + std::to_string(Time::frameCount));
        // Awaited while the end of frame 2 is being handled, this has to wait for frame 3;
        // resuming it in the same pass would record eof2 twice.
        co_await engine::waitForEndOfFrame;
        self->seen.push_back("eof" + std::to_string(Time::frameCount));
    }(o));
    world.StepFrames(2);
    EXPECT_EQ(o->seen, (std::vector<std::string>{"late1", "late2", "eof2", "late3", "eof3"}));
}

Coroutine Child(Host* h) {
    h->Mark();
    co_await engine::WaitForSeconds(0.1f);
    h->Mark();
}

Coroutine Parent(Host* h) {
    // Awaiting a child costs no frame of its own: it starts in the frame of the await, and the
    // caller goes on in the frame it ends. Started at frame f, Parent leaves the marks f, f+6,
    // f+6, f+6, f+12, f+12.
    co_await Child(h);
    h->Mark();  // same frame as the child's end
    co_await Child(h);
    h->Mark();
}

TEST(Routines, NestedRoutineRunsToCompletionBeforeTheCallerGoesOn) {
    TestWorld world;
    auto* h = world.Add<Host>();
    h->StartCoroutine(Parent(h));
    world.StepFrames(20);
    ASSERT_EQ(h->marks.size(), 6u);
    EXPECT_EQ(h->marks[1], h->marks[2]);
    EXPECT_EQ(h->marks[2], h->marks[3]) << "the second child starts at once";
    EXPECT_EQ(h->marks[4], h->marks[5]);
    EXPECT_EQ(h->marks[1] - h->marks[0], 6);
}

// A nested frame's waits are noted in its started routine, for every kind of wait.
TEST(Routines, NestedFramesWaitOnEveryKind) {
    TestWorld world;
    auto* h = world.Add<Host>();
    bool open = false;
    world.Step();
    h->StartCoroutine([](Host* self, bool* o) -> Coroutine {
        co_await [](Host* s, bool* o2) -> Coroutine {
            co_await engine::nextFrame;
            s->Mark();
            co_await engine::WaitForSeconds(0.1f);
            s->Mark();
            co_await engine::WaitForSecondsRealtime(0.1f);
            s->Mark();
            co_await engine::WaitUntil([o2] { return *o2; });
            s->Mark();
            co_await engine::waitForEndOfFrame;
            s->Mark();
        }(self, o);
        self->Mark();
    }(h, &open));
    const int start = Time::frameCount;
    world.StepFrames(20);
    ASSERT_EQ(h->marks.size(), 3u);
    open = true;
    // One step lets the predicate pass, reaches the end of that frame and returns to the caller,
    // so three marks share frame 21.
    world.Step();
    ASSERT_EQ(h->marks.size(), 6u);
    std::vector<int> after;
    for (int m : h->marks)
        after.push_back(m - start);
    EXPECT_EQ(after, (std::vector<int>{1, 7, 13, 21, 21, 21}))
        << "next frame, 6 frames, 6 frames, the frame the predicate holds, its end, the caller";
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

// A stop asked for inside a nested frame ends the routine at its next wait, not at the
// nested frame's end: the caller's code up to that wait still runs.
TEST(Routines, StopInsideANestedFrameEndsAtTheNextWait) {
    TestWorld world;
    auto* h = world.Add<Host>();
    h->StartCoroutine([](Host* self) -> Coroutine {
        co_await [](Host* s) -> Coroutine {
            co_await engine::nextFrame;
            s->StopAllCoroutines();
            s->Mark();
        }(self);
        self->Mark();
        co_await engine::nextFrame;
        self->Mark();  // never reached
    }(h));
    world.StepFrames(3);
    EXPECT_EQ(h->marks.size(), 2u);
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

TEST(Routines, StopWhenObjectDeactivatedNotWhenBehaviourDisabled) {
    TestWorld world;
    auto* h = world.Add<Host>();
    h->StartCoroutine(WaitThenMark(h, 0.1f));
    h->SetEnabled(false);
    world.StepFrames(10);
    EXPECT_EQ(h->marks.size(), 2u) << "disabling the component alone keeps routines running";

    h->marks.clear();
    h->StartCoroutine(WaitThenMark(h, 0.1f));
    // Off and on again with no step between: the stop has to happen at the deactivation itself, as
    // a check made only in the next step would see an active object.
    h->gameObject()->SetActive(false);
    h->gameObject()->SetActive(true);
    world.StepFrames(10);
    EXPECT_EQ(h->marks.size(), 1u) << "deactivation stopped it for good";
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

TEST(Routines, StopsWhenParentObjectDeactivated) {
    TestWorld world;
    auto* parent = world.Create("P");
    auto* h = world.Create("C", parent->transform())->AddComponent<Host>();
    h->StartCoroutine(Parent(h));
    // Only the parent is switched off, and the count is read without a step, so the stop must
    // reach the objects below at once.
    parent->SetActive(false);
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

TEST(Routines, RefusedOnInactiveObject) {
    TestWorld world;
    testing_support::LogCapture log;
    auto* h = world.Add<Host>();
    h->gameObject()->SetActive(false);
    EXPECT_FALSE(h->StartCoroutine(WaitThenMark(h, 0.1f)));
    EXPECT_TRUE(h->marks.empty());
    EXPECT_TRUE(log.Contains("inactive", engine::LogLevel::Warning));
}

TEST(Routines, StopCoroutineStopAllAndStopFromInside) {
    TestWorld world;
    auto* h = world.Add<Host>();
    auto a = h->StartCoroutine(WaitThenMark(h, 0.1f));
    h->StartCoroutine(WaitThenMark(h, 0.1f));
    h->StopCoroutine(a);
    EXPECT_FALSE(world.coroutines().IsRunning(a));
    EXPECT_EQ(world.coroutines().activeCount(), 1u);
    h->StopAllCoroutines();
    EXPECT_EQ(world.coroutines().activeCount(), 0u);

    h->marks.clear();
    h->StartCoroutine([](Host* self) -> Coroutine {
        for (;;) {
            self->Mark();
            // The third mark comes on the second step: one at the start, one per step after it.
            // The stop takes effect at the co_await below, not at this call, which is why the loop
            // needs no break.
            if (self->marks.size() == 3) self->StopAllCoroutines();
            co_await engine::nextFrame;
        }
    }(h));
    world.StepFrames(10);
    EXPECT_EQ(h->marks.size(), 3u);
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

TEST(Routines, DestroyedOwnerEndsItsRoutines) {
    TestWorld world;
    auto* h = world.Add<Host>();
    h->StartCoroutine(Parent(h));
    engine::Object::Destroy(h->gameObject());
    world.Step();
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

TEST(Routines, ExceptionEndsTheRoutineWithAnError) {
    TestWorld world;
    testing_support::LogCapture log;
    auto* h = world.Add<Host>();
    h->StartCoroutine([](Host* self) -> Coroutine {
        co_await [](Host* s) -> Coroutine {
            co_await engine::nextFrame;
            s->Mark();
            // Leaves through both frames: the nested one passes it to the awaiting caller, whose
            // mark is skipped, and it ends as a logged error instead of escaping StepFrames.
            throw std::runtime_error("boom");
        }(self);
        self->Mark();  // never reached
    }(h));
    world.StepFrames(3);
    EXPECT_EQ(h->marks.size(), 1u);
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

TEST(Routines, FramesAreRecycled) {
    TestWorld world;
    auto* h = world.Add<Host>();
    for (int i = 0; i < 3; ++i)
        h->StartCoroutine(Parent(h));
    world.StepFrames(30);
    // The 30 frames before this are more than the 12 a Parent needs, so the first three routines
    // are finished when the count is taken. Later rounds run the same three at a time and can be
    // served from recycled frames.
    const auto warm = engine::FramePool::stats().heapAllocations;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 3; ++i)
            h->StartCoroutine(Parent(h));
        world.StepFrames(30);
    }
    EXPECT_EQ(engine::FramePool::stats().heapAllocations, warm);
}

// User code the scheduler calls (wait predicates, routine bodies, frame destructors) may start
// and stop routines; the routine list grows and slots are recycled under the caller.
Coroutine Idle() {
    for (;;)
        co_await engine::nextFrame;
}

struct Reentry {
    engine::World* world = nullptr;
    // Both handles are filled in only after StartCoroutine returns. The predicate can use them
    // because its first call comes in a later step.
    engine::CoroutineHandle self;
    engine::CoroutineHandle other;
    int predicateCalls = 0;
    int resumed = 0;
    int otherResumed = 0;
};

TEST(Routines, CallbacksMayStartAndStopRoutines) {
    enum class Action { StartMany, StopSelf, StopOther, StopSelfAndStartMany };
    for (Action action :
         {Action::StartMany, Action::StopSelf, Action::StopOther, Action::StopSelfAndStartMany}) {
        SCOPED_TRACE(static_cast<int>(action));
        TestWorld world;
        Reentry st;
        st.world = &world;
        auto waiting = [](Reentry* s, Action a) -> Coroutine {
            co_await engine::WaitUntil([s, a] {
                ++s->predicateCalls;
                if (a == Action::StartMany || a == Action::StopSelfAndStartMany)
                    for (int i = 0; i < 64; ++i)
                        s->world->StartCoroutine(Idle());
                if (a == Action::StopSelf || a == Action::StopSelfAndStartMany)
                    s->world->coroutines().Stop(s->self);
                // The other routine is due in this same step, having waited just one frame; its
                // count stays 0 only if the stop holds within the pass already running.
                if (a == Action::StopOther) s->world->coroutines().Stop(s->other);
                return true;
            });
            ++s->resumed;
        };
        st.self = world.StartCoroutine(waiting(&st, action));
        st.other = world.StartCoroutine([](Reentry* s) -> Coroutine {
            co_await engine::nextFrame;
            ++s->otherResumed;
        }(&st));
        world.StepFrames(3);
        EXPECT_EQ(st.predicateCalls, 1);
        const bool stoppedSelf =
            action == Action::StopSelf || action == Action::StopSelfAndStartMany;
        EXPECT_EQ(st.resumed, stoppedSelf ? 0 : 1);
        EXPECT_FALSE(world.coroutines().IsRunning(st.self));
        EXPECT_EQ(st.otherResumed, action == Action::StopOther ? 0 : 1);
    }
}

TEST(Routines, BodiesWaitingForTheEndOfFrameMayStartMore) {
    TestWorld world;
    int ends = 0;
    // A lambda cannot name itself, so it is handed in as self. That parameter is a reference to
    // body, which must outlive the routines; depth 2 takes three frame ends, and four steps are
    // run.
    auto body = [](engine::World* w, int* n, int depth, auto& self) -> Coroutine {
        co_await engine::waitForEndOfFrame;
        ++*n;
        if (depth > 0)
            for (int i = 0; i < 8; ++i)
                w->StartCoroutine(self(w, n, depth - 1, self));
    };
    world.StartCoroutine(body(&world, &ends, 2, body));
    world.StepFrames(4);
    EXPECT_EQ(ends, 1 + 8 + 64) << "one generation per frame end";
    EXPECT_EQ(world.coroutines().activeCount(), 0u);
}

}  // namespace
