#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

enum class GlowIntervalSpeedType {
    ExtremlySlow = 0,
    Slow = 1,
    Normal = 2,
    Fast = 3,
    ExtremlyFast = 4
};

// A stream of glows rising from `origin`, drawn from a small pool so a running stream creates
// nothing.
class GlowFromScript : public engine::MonoBehaviour {
public:
    std::vector<engine::Prefab> GlowPrefab;
    GlowIntervalSpeedType GlowIntervalSpeedTypeIs = GlowIntervalSpeedType::Normal;
    float GlowMoveDurationRangeMin = 5.0f;  // seconds
    float GlowMoveDurationRangeMax = 5.0f;
    bool CanChangeSize = false;
    float StartSize = 0.1f;
    float EndSize = 1.5f;
    float spawnLength = 0.0f;  // horizontal spread of the spawn point
    bool CanRotate = false;
    float GlowRotDurationRangeMin = 5.0f;
    float GlowRotDurationRangeMax = 5.0f;
    engine::Ref<engine::Transform> origin;  // spawn origin and parent of the glows
    float travelRadius = 200.0f;
    engine::Color ColorToUse = engine::Color(1, 1, 1, 1);
    int TotalPoolObjects = 10;

    bool IsReady = false;
    std::vector<engine::Ref<engine::GameObject>> ListOfObjects;
    int IndexOfList = -1;
    engine::Vector3 StartSizeVector = engine::Vector3::zero;
    engine::Vector3 EndSizeVector = engine::Vector3::zero;
    engine::Vector3 EndRotate = engine::Vector3(0, 0, 360);  // degrees per cycle

    void MakePool();
    engine::Coroutine StartProcess();
    void SpawnPrefabGlow();
    engine::GameObject* UseFromPool();
    engine::Vector3 GetRandomPointInASemiCircle(engine::Vector3 originPos) const;
    void TurnOff(engine::GameObject* glow, engine::Tween tween);

protected:
    void Start() override;
    void OnEnable() override;
};
