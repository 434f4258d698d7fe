#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/platform/Haptics.h"

// A per-button haptics hook. Buttons do not pulse in this game; the hook stays so that authored
// buttons keep their pattern for when they do.
class VibrationOnClick : public engine::MonoBehaviour {
public:
    engine::HapticPattern VibrationTypeIs = engine::HapticPattern::Selection;

protected:
    void Start() override;
};
