#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// Shows a slider's value as a number beside it. It watches the value rather than the slider's
// change event, since settings put stored values on sliders without notifying.
class SliderValueText : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Slider> ValueSlider;
    engine::Ref<engine::Text> ValueText;
    int Decimals = 2;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(float value);
    float shown_ = -1.0f;
    bool hasShown_ = false;
};
