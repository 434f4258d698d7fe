#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// A round-robin pool of one effect kind (impacts, puffs, blood), built when it starts so that
// shots make no objects.
class PoolHandler : public engine::MonoBehaviour {
public:
    std::vector<engine::Prefab> Impacts;  // one of them is picked for the whole pool
    int MaxPoolSize = 0;
    std::vector<engine::Ref<engine::GameObject>> ObjectPool;
    int ObjectPoolIndex = -1;  // last used slot

    // Takes the next object, places it and switches it on; every wrap of the cursor first
    // recalls the whole pool.
    engine::GameObject* UsePool(const engine::Vector3& Position, const engine::Quaternion& Rotation,
                                engine::Transform* Parent);
    engine::GameObject* UsePoolAsChild(engine::Transform* Parent);

protected:
    void Start() override;

private:
    engine::GameObject* Advance();
    int chosen_ = -1;  // the template the pool was built from
};
