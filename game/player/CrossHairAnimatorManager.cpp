/*
 * Keeps one size value that firing and aim movement push up, and that LateUpdate eases back toward
 * MinSize before writing it out as the crosshair's scale.
 */
#include "game/player/CrossHairAnimatorManager.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "game/player/ControllerManager.h"

void CrossHairAnimatorManager::Awake() {
    if (instance == nullptr) instance = this;
    CurrentSize = MinSize;
}

void CrossHairAnimatorManager::IncreaseCrossHairSize_OnMove(float v) {
    IncreaseCrossHairSize = std::fabs(v) * IncreaseCrossHairSizeMultiplier;
    ControllerManager* c = ControllerManager::instance.get();
    if (c != nullptr && c->WeaponDrawn)
        CurrentSize += engine::Mathf::Min(IncreaseCrossHairSize, IncreaseCrossHairSizeLimit);
}

void CrossHairAnimatorManager::LateUpdate() {
    // Caps what a single move call can add. With the defaults that is 3 * 0.25 = 0.75, so a move
    // of 2 adds 0.5 and a move of 5 adds 0.75.
    IncreaseCrossHairSizeLimit = MaxSize * IncreaseCrossHairSizeMultiplier;
    CurrentSize =
        engine::Mathf::Lerp(CurrentSize, MinSize,
                            engine::Mathf::Clamp01(engine::Time::deltaTime * CurrentSizeLerpDely));
    // The size is a scale of the crosshair's authored rectangle.
    if (engine::RectTransform* r = AimBaseToAnim.get())
        r->SetLocalScale(engine::Vector3(CurrentSize, CurrentSize, 1.0f));
}
