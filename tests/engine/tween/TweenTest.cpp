/*
 * Checks tweens from the outside: each test builds a world with a fixed frame time, starts tweens
 * on fresh objects, steps whole frames and compares the values reached with ones worked out by
 * hand. Linear easing is used wherever a value in mid-flight is checked, so progress is simply
 * elapsed time over duration. Time, callbacks, handles, kinds of value and the pool are covered in
 * turn. The pool test also relies on the replaced global allocation operators, which count for the
 * whole program and not for one test, so it compares differences and not totals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

// Counts heap allocations of this test program, to check that a warm pool makes none. The
// sanitizers bring their own allocator, so there the pool's own counters have to do.
#if !defined(SNIPER_ASAN) && !defined(SNIPER_TSAN)
#define SNIPER_COUNT_ALLOCATIONS 1
namespace {
// Atomic because operator new can be called from any thread of the program.
std::atomic<uint64_t> gAllocations{0};
}
void* operator new(std::size_t n) {
    ++gAllocations;
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// Both forms of delete have to release with free, because the memory came from malloc above.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

using engine::Ease;
using engine::LoopType;
using engine::Time;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;
using testing_support::TestWorld;

namespace {

// 0.1 s frames keep the arithmetic readable.
TestWorld MakeWorld() {
    return TestWorld(engine::WorldConfig{.frameTime = 0.1});
}

// The world has to exist first, and the tests make theirs before any object.
engine::Transform* NewObject(const char* name = "Thing") {
    return engine::GameObject::Create(name)->transform();
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TweenTime, UnscaledRunsWhileTheGameIsPausedAndScaledWaits) {
    TestWorld world = MakeWorld();
    engine::Transform* a = NewObject("Unscaled");
    engine::Transform* b = NewObject("Scaled");
    int doneA = 0, doneB = 0;
    // SetUpdate(true) puts this tween on unscaled time; the other one keeps the default and
    // follows timeScale.
    Tweens::Move(a, Vector3(10, 0, 0), 0.5f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] {
        ++doneA;
    });
    Tweens::Move(b, Vector3(10, 0, 0), 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++doneB; });
    Time::timeScale = 0.0f;
    // Five frames of 0.1 s are the whole 0.5 s for the unscaled tween and no time at all for the
    // scaled one.
    world.StepFrames(5);
    EXPECT_EQ(doneA, 1);
    ExpectNear(a->position(), Vector3(10, 0, 0));
    EXPECT_EQ(doneB, 0);
    ExpectNear(b->position(), Vector3(0, 0, 0));
    Time::timeScale = 1.0f;
    // The scaled tween still needs its full five frames, so nothing of the pause was counted.
    world.StepFrames(5);
    EXPECT_EQ(doneB, 1);
}

TEST(TweenTime, EndsOnTheFrameItsDurationIsReachedDespiteClockDrift) {
    TestWorld world = MakeWorld();
    engine::Transform* t = NewObject();
    bool done = false;
    Tweens::Move(t, Vector3(1, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    world.StepFrames(9);
    EXPECT_FALSE(done);
    EXPECT_NEAR(t->position().x, 0.9f, 1e-4f);
    // Ten doubles of 0.1 add up to slightly less than 1, so an exact comparison with the duration
    // would finish one frame late.
    world.Step();
    EXPECT_TRUE(done) << "ten frames of 0.1 s complete a 1 s tween";
}

TEST(TweenTime, DelayWaitsAndStartValuesAreReadWhenItStarts) {
    TestWorld world = MakeWorld();
    engine::Transform* t = NewObject();
    Tweens::Move(t, Vector3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    world.StepFrames(3);
    // Had the start been read when the tween was created, this move would be lost and the tween
    // would run from 0.
    t->SetPosition(Vector3(5, 0, 0));  // moved during the delay
    world.StepFrames(2);               // the delay ends exactly here
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);
    world.StepFrames(5);
    // Half of the 1 s has run since the delay: 5 + (10 - 5) * 0.5 = 7.5. From 0 it would be 5.
    EXPECT_NEAR(t->position().x, 7.5f, 1e-4f) << "from 5, not from 0";
}

TEST(TweenCallbacks, OnCompleteRunsOnce) {
    // Each case drives a fresh 1 s tween, ten frames long, in its own way; expected is how often
    // OnComplete has run by the end. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* what;
        void (*drive)(TestWorld&, Tween&);
        int expected;
    };
    const Case cases[] = {
        {"runs to its end", [](TestWorld& w, Tween&) { w.StepFrames(20); }, 1},
        {"Complete() then time passes",
         [](TestWorld& w, Tween& t) {
             t.Complete();
             // The second call finds the tween already finished and must not run the callback
             // again.
             t.Complete();
             w.StepFrames(20);
         },
         1},
        {"three loops",
         [](TestWorld& w, Tween& t) {
             t.SetLoops(3);
             // Three loops take 30 frames. The callback belongs to the end of the whole tween, so
             // one call is expected and not three.
             w.StepFrames(40);
         },
         1},
        {"Kill(true)",
         [](TestWorld& w, Tween& t) {
             w.StepFrames(2);
             // With true the tween is completed before it goes, so the callback runs even though
             // only 0.2 s have passed.
             t.Kill(true);
             w.StepFrames(20);
         },
         1},
        {"Kill()",
         [](TestWorld& w, Tween& t) {
             w.StepFrames(2);
             t.Kill();
             w.StepFrames(20);
         },
         0},
        {"without auto-kill, completed then restarted",
         [](TestWorld& w, Tween& t) {
             // A finished tween is normally given up. Kept alive, it is active and complete at
             // once, and Restart can play it to a second completion.
             t.SetAutoKill(false);
             w.StepFrames(20);
             EXPECT_TRUE(t.IsActive());
             EXPECT_TRUE(t.IsComplete());
             t.Restart();
             w.StepFrames(20);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world = MakeWorld();
        engine::Transform* obj = NewObject();
        int completed = 0;
        Tween t = Tweens::Move(obj, Vector3(1, 0, 0), 1.0f).OnComplete([&] { ++completed; });
        c.drive(world, t);
        EXPECT_EQ(completed, c.expected);
    }
}

TEST(TweenCallbacks, KilledTweenAndTweenOfADestroyedObjectEndSilently) {
    TestWorld world = MakeWorld();
    engine::Transform* killed = NewObject("Killed");
    engine::Transform* doomed = NewObject("Doomed");
    int callbacks = 0;
    Tween k = Tweens::Move(killed, Vector3(10, 0, 0), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++callbacks;
    });
    Tween d = Tweens::Scale(doomed, 3.0f, 1.0f).OnComplete([&] { ++callbacks; });
    // Both tweens have run 0.2 s of their 1 s, so the killed one stands at 10 * 0.2 = 2 and must
    // stay there.
    world.StepFrames(2);
    k.Kill();
    // The tween on the doomed object is not killed by hand; it has to end because its target is
    // gone.
    engine::Object::Destroy(doomed->gameObject());
    world.StepFrames(20);
    EXPECT_EQ(callbacks, 0);
    EXPECT_NEAR(killed->position().x, 2.0f, 1e-4f)
        << "a killed tween leaves the value where it was";
    EXPECT_FALSE(k.IsActive());
    EXPECT_FALSE(d.IsActive());
    // Neither way of ending may leave a tween behind in the system.
    EXPECT_EQ(engine::TweenSystem::Find()->stats().active, 0u);
}

TEST(TweenHandles, StayHarmlessAfterTheirTweenEndsAndTheSlotIsReused) {
    TestWorld world = MakeWorld();
    engine::Transform* obj = NewObject();
    // Lasts a single frame, so after two steps its slot is free for the next tween.
    Tween old = Tweens::Move(obj, Vector3(1, 0, 0), 0.1f);
    world.StepFrames(2);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tweens::Move(obj, Vector3(5, 0, 0), 1.0f).SetEase(Ease::Linear);
    old.Kill();
    // Calls through a stale handle do nothing but can still be chained. Had the delay or the pause
    // reached the new tween, it would not arrive at 5 below.
    old.SetDelay(100.0f).Pause();
    EXPECT_TRUE(fresh.IsPlaying()) << "the old handle does not reach the tween now in its slot";
    world.StepFrames(10);
    EXPECT_NEAR(obj->position().x, 5.0f, 1e-4f);
    // A default handle belongs to no tween and answers like one that has ended.
    EXPECT_FALSE(Tween().IsActive());
}

TEST(TweenHandles, KillTweensOfAnObjectFindsTheTweensOfItsComponents) {
    TestWorld world = MakeWorld();
    engine::Canvas* canvas = engine::Canvas::Create();
    auto* go = engine::GameObject::Create<engine::RectTransform>("Icon", canvas->transform());
    auto* image = go->AddComponent<engine::Image>();
    auto* other = NewObject("Other");
    // The two tweens have different targets, the transform and the image, yet both count as tweens
    // of the object that carries them.
    Tweens::Scale(go->transform(), 2.0f, 1.0f);
    Tweens::Fade(image, 0.0f, 1.0f);
    Tween keep = Tweens::Move(other, Vector3(1, 1, 1), 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::KillTweensOf(go), 2);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_TRUE(keep.IsPlaying());
    // Completing on the kill puts the object at its end value although no frame has been stepped.
    EXPECT_EQ(Tweens::KillTweensOf(other->gameObject(), true), 1);
    ExpectNear(other->position(), Vector3(1, 1, 1));
}

TEST(TweenValues, LoopsRelativeMovesAndRotations) {
    TestWorld world = MakeWorld();
    engine::Transform* yoyo = NewObject("Yoyo");
    engine::Transform* inc = NewObject("Incremental");
    engine::Transform* rel = NewObject("Relative");
    engine::Transform* spin = NewObject("Spin");
    rel->SetPosition(Vector3(1, 2, 3));
    // The loops last five frames each, so the checks after 5, 8 and 15 frames fall at the end of
    // the first loop, inside the second and at the end of the third.
    Tweens::Move(yoyo, Vector3(4, 0, 0), 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tweens::Move(inc, Vector3(1, 0, 0), 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // Relative makes the target an offset from the start: (1, 2, 3) goes to (1, 12, 3), passing y
    // = 7 at half time.
    Tweens::Move(rel, Vector3(0, 10, 0), 1.0f).SetRelative().SetEase(Ease::Linear);
    // Start and end of a full turn are the same orientation, so without this mode the short way
    // would be no turn at all.
    Tweens::Rotate(spin, Vector3(0, 0, 360), 1.0f, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    world.StepFrames(5);
    EXPECT_NEAR(yoyo->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(spin->eulerAngles().z, 180.0f, 1e-2f) << "half a full turn, not the short way";
    ExpectNear(rel->position(), Vector3(1, 7, 3));
    world.StepFrames(3);
    // Three of the five frames back: 4 - 4 * 0.6 = 1.6.
    EXPECT_NEAR(yoyo->position().x, 1.6f, 1e-4f) << "the second loop runs back";
    world.StepFrames(7);
    EXPECT_NEAR(yoyo->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(inc->position().x, 3.0f, 1e-4f) << "each loop adds the change";
    ExpectNear(rel->position(), Vector3(1, 12, 3));
    // Compared as an angle between rotations, because a full turn may read as 0 or as just under
    // 360 degrees.
    EXPECT_NEAR(engine::Quaternion::Angle(spin->rotation(), engine::Quaternion::identity), 0.0f,
                0.05f);
}

TEST(TweenValues, WidgetsAndPlainValues) {
    TestWorld world = MakeWorld();
    engine::Canvas* canvas = engine::Canvas::Create();
    auto* go = engine::GameObject::Create<engine::RectTransform>("Panel", canvas->transform());
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* image = go->AddComponent<engine::Image>();
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    float counter = 100.0f;
    Tweens::Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::ColorTo(image, engine::Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
    Tweens::AnchorPos(rt, engine::Vector2(100, -50), 1.0f).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    // The lambdas hold a reference to counter, which therefore has to outlive the tween.
    Tweens::To([&] { return counter; }, [&](float v) { counter = v; }, 130.0f, 1.0f)
        .SetEase(Ease::Linear);
    world.StepFrames(5);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    // The target has the same blue as the start, so this channel must not move while red falls.
    EXPECT_NEAR(image->color.b, 1.0f, 1e-4f);
    EXPECT_NEAR(rt->anchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    // Half way from 100 to 130, the start having come from the getter.
    EXPECT_NEAR(counter, 115.0f, 1e-3f);
    world.StepFrames(5);
    EXPECT_NEAR(counter, 130.0f, 1e-3f);
}

TEST(TweenValues, PauseHoldsAndPlayResumes) {
    TestWorld world = MakeWorld();
    engine::Transform* t = NewObject();
    Tween tw = Tweens::Move(t, Vector3(1, 0, 0), 1.0f).SetEase(Ease::Linear);
    world.StepFrames(3);
    tw.Pause();
    world.StepFrames(5);
    EXPECT_NEAR(t->position().x, 0.3f, 1e-4f);
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    tw.Play();
    world.StepFrames(2);
    // 0.3 before the pause plus 0.2 after it; the five paused frames are not made up.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
}

TEST(TweenValues, DelayedCallRunsAfterItsDelay) {
    TestWorld world = MakeWorld();
    int calls = 0;
    Tweens::DelayedCall(0.3f, [&] { ++calls; });
    // Two frames are 0.2 s, still short of the delay; the third reaches it.
    world.StepFrames(2);
    EXPECT_EQ(calls, 0);
    world.Step();
    EXPECT_EQ(calls, 1);
    world.StepFrames(5);
    EXPECT_EQ(calls, 1);
}

// Handlers run in the input phase, while the world walks its systems; the first tween of the
// world makes the tween system right there.
struct TweenOnClick : engine::Behaviour, engine::IPointerClickHandler {
    void OnPointerClick(engine::PointerEventData&) override {
        Tweens::Scale(transform(), 2.0f, 0.5f).SetEase(Ease::Linear);
    }
};

TEST(TweenTime, AClickHandlerCanStartTheWorldsFirstTween) {
    TestWorld world = MakeWorld();
    engine::Screen::SetResolution(800, 600);
    engine::Canvas* canvas = engine::Canvas::Create();
    auto* go = engine::GameObject::Create<engine::RectTransform>("Btn", canvas->transform());
    go->AddComponent<engine::Image>();
    go->AddComponent<TweenOnClick>();
    // Find does not create the system, so null shows that no tween has been started in this world.
    ASSERT_EQ(engine::TweenSystem::Find(), nullptr);
    // Press and release are only queued here. The click itself runs inside Step, which is the
    // situation under test.
    engine::EventSystem::current()->PointerDown(0, {400, 300});
    engine::EventSystem::current()->PointerUp(0, {400, 300});
    world.Step();
    ASSERT_NE(engine::TweenSystem::Find(), nullptr);
    // One frame is 0.1 / 0.5 = a fifth of the way from 1 to 2. A tween that waited for the next
    // frame would still be at 1.
    EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 1e-4f) << "it ran in the frame of the click";
    world.StepFrames(4);
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4f);
}

TEST(TweenPool, AWarmPoolMakesNoAllocations) {
    TestWorld world = MakeWorld();
    engine::Transform* objs[100];
    for (auto*& o : objs)
        o = NewObject();
    engine::TweenSystem* sys = engine::TweenSystem::Get();
    // Starts 100 tweens and steps until all are done. They last two frames and the third is spare,
    // so no callback can still refer to done after the return.
    auto burst = [&] {
        int done = 0;
        for (engine::Transform* o : objs)
            Tweens::Move(o, Vector3(1, 2, 3), 0.2f)
                .SetEase(Ease::InOutFlash)
                .SetUpdate(true)
                .OnComplete([&done, o] { done += o != nullptr; });
        world.StepFrames(3);
        return done;
    };
    // The objects reach their target here, so later bursts move them nowhere; what counts is that
    // they use the same number of tweens.
    ASSERT_EQ(burst(), 100);  // warms the pool
    const auto warm = sys->stats();
#ifdef SNIPER_COUNT_ALLOCATIONS
    // Read only after the warm-up, and as a difference, since the counter includes everything
    // allocated before.
    const uint64_t before = gAllocations.load();
#endif
    ASSERT_EQ(burst(), 100);
    ASSERT_EQ(burst(), 100);
#ifdef SNIPER_COUNT_ALLOCATIONS
    EXPECT_EQ(gAllocations.load() - before, 0u);
    // Shows that the zero above is a real result and not a counter that never moves.
    delete new int(1);
    EXPECT_GT(gAllocations.load() - before, 0u) << "the counter sees allocations";
#endif
    // Also checked in sanitizer builds, where the allocation counter is left out.
    EXPECT_EQ(sys->stats().chunkAllocations, warm.chunkAllocations);
    EXPECT_EQ(sys->stats().active, 0u);
    EXPECT_GE(sys->stats().capacity, 100u);
}

}  // namespace
