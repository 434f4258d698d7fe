/*
 * Keeps a fixed set of copies of one randomly picked prefab and hands them out in turn. Start
 * builds the copies switched off under this object. UsePool and UsePoolAsChild both get their
 * object from Advance, place it, and switch it on last, so that code run on activation finds it
 * already in position. An object handed out may be recalled at the next wrap of the cursor, so
 * callers should not hold on to it.
 */
#include "common/PoolHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void PoolHandler::Start() {
    ObjectPool.clear();
    ObjectPoolIndex = -1;
    if (Impacts.empty() || MaxPoolSize <= 0) return;
    // The upper bound is exclusive for whole numbers: with 3 templates the draw is 0, 1 or 2.
    chosen_ = engine::Random::Range(0, static_cast<int>(Impacts.size()));
    const engine::Prefab& chosen = Impacts[static_cast<size_t>(chosen_)];
    ObjectPool.reserve(static_cast<size_t>(MaxPoolSize));
    for (int i = 0; i < MaxPoolSize; ++i) {
        engine::GameObject* copy = Instantiate(chosen, transform());
        // A failed copy leaves the pool shorter than MaxPoolSize, which is why Advance wraps on
        // the real size.
        if (copy == nullptr) continue;
        copy->name = chosen.name() + " (" + std::to_string(i) + ")";
        copy->SetActive(false);
        ObjectPool.emplace_back(copy);
    }
}

engine::GameObject* PoolHandler::Advance() {
    if (ObjectPool.empty()) return nullptr;
    ++ObjectPoolIndex;
    // With 3 slots, calls use 0, 1, 2; the fourth reaches 3, wraps to 0 and first brings back
    // effects still parented to bodies.
    if (ObjectPoolIndex >= static_cast<int>(ObjectPool.size())) {
        ObjectPoolIndex = 0;
        for (auto& ref : ObjectPool) {
            if (engine::GameObject* go = ref.get()) {
                go->SetActive(false);
                go->transform()->SetParent(transform());
            }
        }
    }
    engine::Ref<engine::GameObject>& slot = ObjectPool[static_cast<size_t>(ObjectPoolIndex)];
    // An effect left on a body goes when the body is destroyed; refill its slot so the pool
    // keeps its size.
    if (!slot && chosen_ >= 0 && chosen_ < static_cast<int>(Impacts.size())) {
        const engine::Prefab& chosen = Impacts[static_cast<size_t>(chosen_)];
        if (engine::GameObject* copy = Instantiate(chosen, transform())) {
            copy->name = chosen.name() + " (" + std::to_string(ObjectPoolIndex) + ")";
            copy->SetActive(false);
            slot = copy;
        }
    }
    return slot.get();
}

engine::GameObject* PoolHandler::UsePool(const engine::Vector3& Position,
                                         const engine::Quaternion& Rotation,
                                         engine::Transform* Parent) {
    engine::GameObject* go = Advance();
    if (go == nullptr) return nullptr;
    go->transform()->SetPositionAndRotation(Position, Rotation);
    go->transform()->SetParent(Parent != nullptr ? Parent : transform());
    go->SetActive(true);
    return go;
}

engine::GameObject* PoolHandler::UsePoolAsChild(engine::Transform* Parent) {
    engine::GameObject* go = Advance();
    if (go == nullptr) return nullptr;
    engine::Transform* t = go->transform();
    // The local pose and scale are reset below, so nothing from an earlier use or parent carries
    // over.
    t->SetParent(Parent != nullptr ? Parent : transform(), false);
    t->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3::one);
    go->SetActive(true);
    return go;
}
