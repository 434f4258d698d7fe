#include "common/PoolHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void PoolHandler::Start() {
    ObjectPool.clear();
    ObjectPoolIndex = -1;
    if (Impacts.empty() || MaxPoolSize <= 0) return;
    const engine::Prefab& chosen =
        Impacts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Impacts.size())))];
    ObjectPool.reserve(static_cast<size_t>(MaxPoolSize));
    for (int i = 0; i < MaxPoolSize; ++i) {
        engine::GameObject* copy = Instantiate(chosen, transform());
        if (copy == nullptr) continue;
        copy->name = chosen.name() + " (" + std::to_string(i) + ")";
        copy->SetActive(false);
        ObjectPool.emplace_back(copy);
    }
}

engine::GameObject* PoolHandler::Advance() {
    if (ObjectPool.empty()) return nullptr;
    ++ObjectPoolIndex;
    if (ObjectPoolIndex >= static_cast<int>(ObjectPool.size())) {
        ObjectPoolIndex = 0;
        for (auto& ref : ObjectPool) {
            if (engine::GameObject* go = ref.get()) {
                go->SetActive(false);
                go->transform()->SetParent(transform());
            }
        }
    }
    return ObjectPool[static_cast<size_t>(ObjectPoolIndex)].get();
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
    t->SetParent(Parent != nullptr ? Parent : transform(), false);
    t->SetLocalPositionAndRotation(engine::Vector3::zero, engine::Quaternion::identity);
    t->SetLocalScale(engine::Vector3::one);
    go->SetActive(true);
    return go;
}
