#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// The crosshair widens on firing and on fast aim movement and settles back; it is visual only.
class CrossHairAnimatorManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CrossHairAnimatorManager> instance;

    engine::Ref<engine::RectTransform> AimBaseToAnim;
    float MaxSize = 3.0f;
    float MinSize = 1.0f;
    float CurrentSize = 1.0f;
    float CurrentSizeLerpDely = 2.0f;
    float OnFireIncreaseBy = 0.01f;
    float IncreaseCrossHairSizeMultiplier = 0.25f;
    float IncreaseCrossHairSizeLimit = 0.75f;
    float IncreaseCrossHairSize = 0.0f;

    void IncreaseCrossHairSize_OnFire() { CurrentSize += OnFireIncreaseBy; }
    void IncreaseCrossHairSize_OnMove(float v);

protected:
    void Awake() override;
    void LateUpdate() override;
};
