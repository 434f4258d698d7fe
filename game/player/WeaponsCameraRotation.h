/*
 * Holds the limits, angle and sensitivity of two separate pivots, one for up/down and one for
 * left/right. Rotation input arrives through one method per axis, while tuning arrives either as a
 * value or as a step from a button.
 */
#pragma once

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Slider;
class Transform;
}  // namespace engine

// One axis of turning. With the defaults the range spans 60 degrees around zero, where Current
// starts, and 10 units of input at sensitivity 0.4 amount to 4 degrees.
struct RotationLock {
    float Min = -30.0f;
    float Max = 30.0f;
    float Current = 0.0f;              // degrees
    float RotationSensitivity = 0.4f;  // degrees per input unit
};

struct RotationLocksData {
    RotationLock LeftRightRotationLock;
    RotationLock UpDownRotationLock;
};

// The look pivots of the weapon camera: turned by touch within limits, at a sensitivity that
// depends on the weapon and on aiming, which the player can tune (kept in the store).
class WeaponsCameraRotation : public engine::MonoBehaviour {
public:
    static inline engine::Ref<WeaponsCameraRotation> instance;

    RotationLocksData RotationLocks;
    engine::Ref<engine::Transform> UpDownRotateObject;
    engine::Ref<engine::Transform> LeftRotateObject;
    float ResetLerpTimeDelay = 3.0f;
    bool ResetWeaponCameraRotater = false;
    float NormalSensitvity = 0.4f;
    float PistolSensitvity = 0.4f;
    float SniperSensitvity = 0.4f;
    engine::Ref<engine::Slider> PistolSensitvitySlider;
    engine::Ref<engine::Slider> SniperSensitvitySlider;
    engine::Ref<engine::Button> PistolSensitvitySliderPlusBtn;
    engine::Ref<engine::Button> PistolSensitvitySliderMinusBtn;
    engine::Ref<engine::Button> SniperSensitvitySliderPlusBtn;
    engine::Ref<engine::Button> SniperSensitvitySliderMinusBtn;
    float PistolSensitvitySliderIncBy = 0.1f;
    // The step is already negative, so it must be added, not subtracted: 0.4 + -0.1 gives 0.3.
    float PistolSensitvitySliderDecBy = -0.1f;
    float SniperSensitvitySliderIncBy = 0.1f;
    float SniperSensitvitySliderDecBy = -0.1f;
    WeaponType ActiveWeaponSensitvity = WeaponType::Pistol;

    static inline const char* kCheckKey = "$$_SensitvityCheck";
    static inline const char* kPistolKey = "$$_SensitvityPistol";
    static inline const char* kSniperKey = "$$_SensitvitySniper";

    void RotateUpDown(float v);
    void RotateLeftRight(float v);
    void SetRotationSensities(WeaponType weapon, bool IsInAim);
    // Only raises a flag. No pivot moves inside this call, so a caller must not expect the pose to
    // have changed on return.
    void ResetPivots() { ResetWeaponCameraRotater = true; }
    void SetPistolSensitvity(float v);
    void SetSniperSensitvity(float v);
    void SetPistolSensitvityByBtn(float v);
    void SetSniperSensitvityByBtn(float v);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void ApplyPivots();
    void UpdateStepButtons(engine::Slider* slider, engine::Button* plus, engine::Button* minus,
                           float v);
};
