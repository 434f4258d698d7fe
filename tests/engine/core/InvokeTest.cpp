/*
 * Checks calls scheduled by name on a MonoBehaviour: once after a delay, repeating, cancelled, or
 * scheduled from inside another call. Delays run in game time, so each test turns seconds into
 * steps at 60 frames per second and compares the shots counted.
 */
#include <gtest/gtest.h>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using engine::MonoBehaviour;
using engine::Time;
using testing_support::TestWorld;

namespace {

struct Caller : MonoBehaviour {
    int shots = 0;
    // Stays -1 until the first shot.
    int lastFrame = -1;
    void Shoot() {
        ++shots;
        lastFrame = Time::frameCount;
    }
};

// The string is only the key for IsInvoking and CancelInvoke; the function to call is passed
// separately. 0.5 s is 30 frames, and the 60 steps after that show that the call does not repeat.
TEST(Invoke, ByNameAfterDelayInGameTime) {
    TestWorld world;
    auto* c = world.Add<Caller>();
    c->Invoke("Shoot", 0.5f, &Caller::Shoot);
    EXPECT_TRUE(c->IsInvoking("Shoot"));
    EXPECT_FALSE(c->IsInvoking("Reload"));
    world.StepFrames(29);
    EXPECT_EQ(c->shots, 0);
    world.Step();
    EXPECT_EQ(c->shots, 1);
    EXPECT_EQ(c->lastFrame, 30);
    EXPECT_FALSE(c->IsInvoking("Shoot"));
    world.StepFrames(60);
    EXPECT_EQ(c->shots, 1);
}

TEST(Invoke, CancelByNameLeavesOthers) {
    TestWorld world;
    auto* c = world.Add<Caller>();
    int other = 0;
    c->Invoke("Shoot", 0.1f, &Caller::Shoot);
    c->Invoke("Other", 0.1f, [&other] { ++other; });
    c->CancelInvoke("Shoot");
    EXPECT_FALSE(c->IsInvoking("Shoot"));
    EXPECT_TRUE(c->IsInvoking());
    world.StepFrames(10);
    EXPECT_EQ(c->shots, 0);
    EXPECT_EQ(other, 1);
}

// A time scale of zero holds the delay. Deactivating the object does not cancel the call, unlike a
// coroutine, which ends there: the 6 frames that make up 0.1 s still bring the shot.
TEST(Invoke, PausedTimeHoldsItAndDeactivationDoesNot) {
    TestWorld world;
    auto* c = world.Add<Caller>();
    c->Invoke("Shoot", 0.1f, &Caller::Shoot);
    Time::timeScale = 0;
    world.StepFrames(60);
    EXPECT_EQ(c->shots, 0);
    Time::timeScale = 1;
    c->gameObject()->SetActive(false);
    world.StepFrames(6);
    EXPECT_EQ(c->shots, 1);
}

TEST(Invoke, RepeatingUntilCancelledFromInside) {
    TestWorld world;
    auto* c = world.Add<Caller>();
    // The first call has no delay and the rest follow every 0.1 s. One second has room for about
    // ten, so a total of 4 shows that cancelling from within the running call holds.
    c->InvokeRepeating("Tick", 0.0f, 0.1f, [c] {
        c->Shoot();
        if (c->shots == 4) c->CancelInvoke("Tick");
    });
    world.StepFrames(60);
    EXPECT_EQ(c->shots, 4);
    EXPECT_FALSE(c->IsInvoking());
}

TEST(Invoke, DestroyedOwnerCancelsAndCallsMayScheduleMore) {
    TestWorld world;
    auto* c = world.Add<Caller>();
    int chained = 0;
    c->Invoke("First", 0.0f, [c, &chained] {
        // Adds 20 entries while the list of pending calls is being worked through. Two steps are
        // enough for "First" and then for all that it scheduled.
        for (int i = 0; i < 20; ++i)
            c->Invoke("Next", 0.0f, [&chained] { ++chained; });
    });
    world.StepFrames(2);
    EXPECT_EQ(chained, 20);

    auto* d = world.Add<Caller>();
    d->Invoke("Shoot", 0.2f, &Caller::Shoot);
    engine::Object::Destroy(d->gameObject());
    // The call was due after 12 frames, but its owner goes in the first of these steps.
    world.StepFrames(30);  // would crash or count if the call outlived its owner
    SUCCEED();
}

}  // namespace
