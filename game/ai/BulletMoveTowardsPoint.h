#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

// A visible bullet flying straight at a point. Pooled bullets are switched on when fired and
// switch themselves off on arrival, so the pool keeps every entry for reuse.
class BulletMoveTowardsPoint : public engine::MonoBehaviour {
public:
    engine::Vector3 targetTransform;
    engine::Vector3 IniTransform;
    float speed = 200.0f;         // units per second
    float MaxBulletRage = 20.0f;  // longest flight from the start
    bool Isreached = false;
    bool BulletStarted = false;

    void SetupBullet(const engine::Vector3& targetTransformX);
    void DestroyBullet();

protected:
    void Update() override;
};
