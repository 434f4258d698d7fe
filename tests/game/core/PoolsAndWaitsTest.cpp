/*
 * Exercises small scene components and shared helpers one at a time in a TestWorld: the wait
 * lookup, the object pool, the timed disabler, the look-at scaler, the rotater and the safe-area
 * anchors. Each test makes its own world, sets the component's public fields, steps frames and
 * reads the resulting state back. Where a component needs its fields before it starts, they are
 * set between BeginBuild and EndBuild, and the first Step comes after.
 */
#include <gtest/gtest.h>

#include "common/PoolHandler.h"
#include "common/YieldWaitSecondsScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/core/AutoRotater.h"
#include "game/core/LookAtObject.h"
#include "game/core/SafeAreaScript.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::TestWorld;
using W = YieldWaitSecondsScript;

namespace {

TEST(SharedWaits, FractionalDrawsRoundDownToTheBracketBelow) {
    TestWorld world;
    struct Case {
        float v;
        float expected;
    };
    // A draw lands on the step strictly below it, so a value equal to a step drops one further:
    // 0.21 gives 0.2, but 0.2 itself gives 0.1, and 3.0 gives 2.7.
    for (Case c :
         {Case{0.2f, 0.1f}, Case{0.21f, 0.2f}, Case{0.5f, 0.2f}, Case{0.7f, 0.5f}, Case{1.0f, 0.7f},
          Case{1.2f, 1.0f}, Case{1.5f, 1.2f}, Case{1.7f, 1.5f}, Case{2.0f, 1.7f}, Case{2.2f, 2.0f},
          Case{2.5f, 2.2f}, Case{2.7f, 2.5f}, Case{3.0f, 2.7f}, Case{3.01f, 3.0f}})
        EXPECT_FLOAT_EQ(W::WaitForBracket(c.v).seconds, c.expected) << c.v;
    // Equal bounds leave 0.5 as the one possible draw, which makes the random call predictable:
    // the step below 0.5 is 0.2.
    EXPECT_FLOAT_EQ(W::GetRandomWaitForSeconds(0.5f, 0.5f).seconds, 0.2f);
    // Every draw here lies above the top step of 3.0, so the answer is the same whatever is drawn;
    // the loop repeats it because the draw is random.
    for (int i = 0; i < 50; ++i)
        EXPECT_FLOAT_EQ(W::GetRandomWaitForSeconds(3.5f, 4.0f).seconds, 3.0f);
}

TEST(SharedWaits, WholeDrawsAboveFiveGiveSixSeconds) {
    TestWorld world;
    // Int arguments pick the whole-number form, which has its own results: draws from 6 up give 6,
    // where the float form above stopped at 3.
    for (int i = 0; i < 50; ++i)
        EXPECT_FLOAT_EQ(W::GetRandomWaitForSeconds(6, 9).seconds, 6.0f);
    // The upper bound is exclusive for whole numbers: from (0, 3) only 0, 1 and 2 are accepted,
    // and a 3 fails the test.
    for (int i = 0; i < 50; ++i) {
        const float s = W::GetRandomWaitForSeconds(0, 3).seconds;
        EXPECT_TRUE(s == 0.0f || s == 1.0f || s == 2.0f) << s;
    }
}

// The prefab holds a factory, so each copy the pool asks for is a new object; the pool then
// numbers the copies, as in "Puff (3)".
engine::Prefab Puff() {
    return engine::Prefab("Puff", [] { return GameObject::Create("Puff"); });
}

TEST(Pool, RoundRobinAndRecallOnWrap) {
    TestWorld world;
    world.BeginBuild(nullptr);
    auto* pool = world.Add<PoolHandler>("Pool");
    pool->Impacts = {Puff()};
    pool->MaxPoolSize = 5;
    world.EndBuild();
    world.Step();
    ASSERT_EQ(pool->ObjectPool.size(), 5u);
    EXPECT_EQ(pool->ObjectPool[3]->name, "Puff (3)");
    // The index rests before the first slot, so the first UsePool advances it to 0 and the first
    // five calls hand out slots 0 to 4.
    EXPECT_EQ(pool->ObjectPoolIndex, -1);
    for (auto& o : pool->ObjectPool)
        EXPECT_FALSE(o->activeSelf());

    // Each call passes its own number as x, so finding x = 2 in slot 2 shows that the slots went
    // out in order.
    GameObject* parent = world.Create("Wall");
    for (int i = 0; i < 5; ++i)
        pool->UsePool(Vector3(static_cast<float>(i), 0, 0), engine::Quaternion::identity,
                      parent->transform());
    for (auto& o : pool->ObjectPool)
        EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(pool->ObjectPool[2]->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(pool->ObjectPool[2]->transform()->position().x, 2.0f);

    // The sixth call wraps round to slot 0. Wrapping first recalls the whole pool, so slots 1 to 4
    // are switched off and go back under the pool object, and slot 0 alone is active again.
    GameObject* sixth = pool->UsePool(Vector3(9, 0, 0), engine::Quaternion::identity, nullptr);
    EXPECT_EQ(sixth, pool->ObjectPool[0].get());
    EXPECT_TRUE(pool->ObjectPool[0]->activeSelf());
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(pool->ObjectPool[static_cast<size_t>(i)]->activeSelf()) << i;
        EXPECT_EQ(pool->ObjectPool[static_cast<size_t>(i)]->transform()->parent(),
                  pool->transform());
    }
}

TEST(AutoDisabler, SwitchesOffAfterItsDelayEachTimeItIsShown) {
    TestWorld world;
    auto* d = world.Add<AutoDisablerOrDestroyer>("Banner");
    d->DelayToCheck = 0.5f;
    // The delay counts from the moment the object is shown, so it is hidden and shown again to
    // begin a showing that uses the 0.5 s set above.
    d->gameObject()->SetActive(false);
    d->gameObject()->SetActive(true);
    // At 60 frames a second the delay is 30 frames. The first showing's check would fall inside
    // the second run of 20 frames, at frame 30 of 40; the second showing is due only after 20 + 10
    // frames of its own.
    world.StepFrames(20);
    d->gameObject()->SetActive(false);
    d->gameObject()->SetActive(true);  // shown again before the first check was due
    world.StepFrames(20);
    EXPECT_TRUE(d->gameObject()->activeSelf())
        << "the earlier showing's check must not cut this one short";
    world.StepFrames(10);
    EXPECT_FALSE(d->gameObject()->activeSelf());

    auto* k = world.Add<AutoDisablerOrDestroyer>("Marker");
    k->IsToDestroy = true;
    // The Ref compares equal to null once the object is destroyed, whereas the plain pointer k
    // must not be used after the steps below.
    engine::Ref<GameObject> ref = k->gameObject();
    world.StepFrames(61);
    EXPECT_EQ(ref, nullptr);
}

TEST(LookAt, FacesTargetAndScalesWithClampedDistance) {
    TestWorld world;
    GameObject* target = world.Create("Player");
    target->transform()->SetPosition(Vector3(0, 0, 50));
    world.BeginBuild(nullptr);
    auto* bar = world.Add<LookAtObject>("HealthBar");
    bar->ToLookAtObject = target;
    bar->CanChangeSize = true;
    // The multiplier is distance times 0.1, held between 1 and 3. At 50 units that is 5, cut to 3,
    // and the authored x scale of 2 becomes 6; at 2 units it is 0.2, raised to 1.
    bar->offsetMultiplier = 0.1f;
    bar->MinLimit = 1.0f;
    bar->MaxLimit = 3.0f;
    bar->transform()->SetLocalScale(Vector3(2, 1, 1));
    world.EndBuild();
    world.Step();
    EXPECT_FLOAT_EQ(bar->MultiplierValue, 3.0f);
    EXPECT_NEAR(bar->transform()->localScale().x, 6.0f, 1e-4f);
    EXPECT_NEAR(bar->transform()->forward().z, 1.0f, 1e-4f);
    target->transform()->SetPosition(Vector3(0, 0, 2));
    world.Step();
    EXPECT_FLOAT_EQ(bar->MultiplierValue, 1.0f);
}

TEST(AutoRotate, DegreesPerFrameOptionallyScaled) {
    TestWorld world;
    GameObject* spun = world.Create("Coin");
    GameObject* scaled = world.Create("Fan");
    world.BeginBuild(nullptr);
    auto* r = world.Add<AutoRotater>("Spinner");
    // The last member of an entry says whether its turn follows the time scale. With the scale at
    // 0, ten frames of 2 degrees turn the coin by 20 while the fan stays at 0.
    r->RotateObjcets = {{spun, Vector3(0, 2, 0), false}, {scaled, Vector3(0, 2, 0), true}};
    world.EndBuild();
    engine::Time::timeScale = 0.0f;
    world.StepFrames(10);
    EXPECT_NEAR(spun->transform()->eulerAngles().y, 20.0f, 1e-3f);
    EXPECT_NEAR(scaled->transform()->eulerAngles().y, 0.0f, 1e-3f);
}

TEST(SafeArea, AnchorsFollowTheSafeAreaAtCreation) {
    TestWorld world;
    engine::Screen::SetResolution(2000, 1000);
    // Anchors are fractions of the screen: left 100 / 2000 = 0.05, right (100 + 1800) / 2000 =
    // 0.95, top 950 / 1000 = 0.95. The screen must be set before the component is added, because
    // no frame is stepped before the anchors are read.
    engine::Screen::safeArea = engine::Rect(100, 0, 1800, 950);
    GameObject* panel = GameObject::Create<engine::RectTransform>("Panel");
    panel->AddComponent<SafeAreaScript>();
    auto* rect = panel->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 0.95f);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.95f);
    // The resolution is static state shared with the tests that run later in this process, so it
    // is set again here.
    engine::Screen::SetResolution(1280, 720);
}

}  // namespace
