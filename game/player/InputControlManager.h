#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}

// Reads the touch-controls kit once per frame: two look axes turn the weapon view, the fire
// button drives draw-aim-fire, and the screen-edge zones keep turning while touched.
class InputControlManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<InputControlManager> instance;

    bool Horizontal_IsInverse = true;  // inverts the vertical look axis, despite its name
    engine::Ref<engine::CanvasGroup> LeftEdgeImage;
    engine::Ref<engine::CanvasGroup> RightEdgeImage;
    float ImageTransparenceInc = 0.3f;
    float ImageTransparenceDec = 0.01f;
    float Horizontal_RawValue = 0.0f;
    float Vertical_RawValue = 0.0f;
    bool FireButtonUp = false;
    bool FireButtonDown = false;
    bool FireButtonHold = false;
    bool IsTouchingEdge = false;
    float EdgeTouchValue = 0.0f;

    void OnUpDown_Cf2Move(float v);
    void OnLeftRight_Cf2Move(float v);
    void OnShootBtnDown_Cf2Move();
    void OnShootBtnHold_Cf2Move();
    void OnShootBtnUp_Cf2Move();
    void OnEnterEdge(float Value);
    void OnExitEdge();
    void OnEdgeTouch_Cf2Move(float v);
    void CheckIfEdgeTouched();

protected:
    void Awake() override;
    void Update() override;
};
