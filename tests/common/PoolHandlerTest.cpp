/*
 * Checks that a pool slot emptied from outside is filled again when the pool's turn comes back
 * round to it.
 */
#include <gtest/gtest.h>

#include "common/PoolHandler.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::TestWorld;

// An effect left stuck to a body is destroyed with the body; the pool must not keep an empty
// slot for ever.
TEST(PoolHandlerSlots, ASlotWhoseObjectWasDestroyedWithItsParentIsRefilled) {
    TestWorld world;
    world.BeginBuild(nullptr);
    auto* pool = world.Add<PoolHandler>("BloodPool");
    pool->Impacts = {engine::Prefab("Blood", [] { return GameObject::Create("Blood"); })};
    pool->MaxPoolSize = 3;
    world.EndBuild();
    world.Step();
    ASSERT_EQ(pool->ObjectPool.size(), 3u);
    GameObject* body = world.Create("Body");
    pool->UsePoolAsChild(body->transform());
    engine::Object::Destroy(body);
    world.Step();
    EXPECT_FALSE(pool->ObjectPool[0]) << "gone with the body";
    // Slot 0 went to the body, so these two calls take slots 1 and 2 and the third comes back to
    // slot 0. With MaxPoolSize at 3, fewer calls would not reach the empty slot.
    pool->UsePool(Vector3::zero, engine::Quaternion::identity, nullptr);
    pool->UsePool(Vector3::zero, engine::Quaternion::identity, nullptr);
    GameObject* again = pool->UsePool(Vector3(1, 2, 3), engine::Quaternion::identity, nullptr);
    ASSERT_NE(again, nullptr) << "the wrap refills the slot";
    EXPECT_EQ(again, pool->ObjectPool[0].get());
    // The refill keeps the slot's index in the name.
    EXPECT_EQ(again->name, "Blood (0)");
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->position(), Vector3(1, 2, 3));
}
