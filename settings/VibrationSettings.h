#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The vibration on/off buttons of a settings screen. Only the button that would change something
// can be pressed; with ShouldTurnOffObject the other one is hidden as well.
class VibrationSettings : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> OnBtn;
    engine::Ref<engine::Button> OffBtn;
    bool ShouldTurnOffObject = false;
    bool CanVibrate = true;

    void OnBtnClick();
    void OffBtnClick();
    void SetCanVibrationValue(bool value);
    bool GetCanVibrationValue() const;
    void SetBtnValue();

protected:
    void Start() override;
    void OnEnable() override;
};
