/*
 * Turns look input into pitch and yaw on two separate pivots, each kept as a RotationLock with a
 * current angle, limits and a sensitivity. Start loads the pistol and sniper sensitivities,
 * repairs unusable ones and ties them to the settings sliders and step buttons.
 * SetRotationSensities then copies the one that fits the weapon and aim state into both locks,
 * where the rotate methods read it. While ResetWeaponCameraRotater is set, LateUpdate eases both
 * angles back to zero and clears the flag itself.
 */
#include "game/player/WeaponsCameraRotation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

using engine::PlayerPrefs;

void WeaponsCameraRotation::Awake() {
    if (instance == nullptr) instance = this;
}

namespace {
// A damaged stored sensitivity (NaN, infinite, negative) would turn every look step into NaN
// or backwards, and the aim would stay broken on every later launch: use the authored one. One
// past the slider's range (99, 1e30) flings the view past every target; the slider's nearest
// end is what the player could have chosen.
float StoredSensitvity(const char* key, float authored, const engine::Slider* slider) {
    // A missing key reads as the authored value. NaN fails isfinite, and infinity does too, so
    // both fall back to it before any clamping.
    const float stored = PlayerPrefs::GetFloat(key, authored);
    float sound = std::isfinite(stored) && stored >= 0.0f ? stored : authored;
    // std::clamp is undefined when the lower bound exceeds the upper, so a slider with reversed
    // limits is ignored. With limits 1 and 10, a stored 99 becomes 10.
    if (slider != nullptr && slider->minValue() <= slider->maxValue())
        sound = std::clamp(sound, slider->minValue(), slider->maxValue());
    // NaN compares unequal to everything, so a stored NaN is reported here as well.
    if (sound != stored)
        engine::Debug::LogWarning("[Aim] stored sensitivity ", key, " = ", stored,
                                  " is not a usable value; using ", sound);
    return sound;
}
}  // namespace

void WeaponsCameraRotation::Start() {
    // The first launch stores the authored values once; the check key keeps later launches from
    // overwriting the player's choice.
    if (PlayerPrefs::GetInt(kCheckKey, 0) == 0) {
        PlayerPrefs::SetInt(kCheckKey, 1);
        PlayerPrefs::SetFloat(kPistolKey, PistolSensitvity);
        PlayerPrefs::SetFloat(kSniperKey, SniperSensitvity);
    }
    // The field still holds the authored value when it is passed as the fallback. The setter then
    // replaces it and writes the result back, so a repaired value is also repaired in storage.
    SetPistolSensitvity(
        StoredSensitvity(kPistolKey, PistolSensitvity, PistolSensitvitySlider.get()));
    SetSniperSensitvity(
        StoredSensitvity(kSniperKey, SniperSensitvity, SniperSensitvitySlider.get()));
    if (engine::Slider* s = PistolSensitvitySlider.get()) {
        // The slider is placed silently and before the listener is added, since the value has just
        // been stored by the setter.
        s->SetValueWithoutNotify(PistolSensitvity);
        s->onValueChanged.AddListener(this, [this](float v) { SetPistolSensitvity(v); });
    }
    if (engine::Slider* s = SniperSensitvitySlider.get()) {
        s->SetValueWithoutNotify(SniperSensitvity);
        s->onValueChanged.AddListener(this, [this](float v) { SetSniperSensitvity(v); });
    }
    if (PistolSensitvitySliderPlusBtn)
        PistolSensitvitySliderPlusBtn->onClick.AddListener(
            this, [this] { SetPistolSensitvityByBtn(PistolSensitvitySliderIncBy); });
    if (PistolSensitvitySliderMinusBtn)
        PistolSensitvitySliderMinusBtn->onClick.AddListener(
            this, [this] { SetPistolSensitvityByBtn(PistolSensitvitySliderDecBy); });
    if (SniperSensitvitySliderPlusBtn)
        SniperSensitvitySliderPlusBtn->onClick.AddListener(
            this, [this] { SetSniperSensitvityByBtn(SniperSensitvitySliderIncBy); });
    if (SniperSensitvitySliderMinusBtn)
        SniperSensitvitySliderMinusBtn->onClick.AddListener(
            this, [this] { SetSniperSensitvityByBtn(SniperSensitvitySliderDecBy); });
}

void WeaponsCameraRotation::ApplyPivots() {
    if (UpDownRotateObject)
        UpDownRotateObject->SetLocalEulerAngles(
            engine::Vector3(RotationLocks.UpDownRotationLock.Current, 0, 0));
    if (LeftRotateObject)
        LeftRotateObject->SetLocalEulerAngles(
            engine::Vector3(0, RotationLocks.LeftRightRotationLock.Current, 0));
}

namespace {
// The range is tested before the step, so Current may end one step past a limit.
bool Step(RotationLock& lock, float v) {
    // A limit blocks only movement further outward. With Min -10, Current -9.9 and sensitivity
    // 0.5, an input of -2 moves to -10.9; the next negative input is refused, while a positive one
    // still turns back. Zero input returns false, and the pivot is left untouched.
    if (v < 0 && lock.Min < lock.Current) {
        lock.Current -= std::fabs(v) * lock.RotationSensitivity;
        return true;
    }
    if (v > 0 && lock.Max > lock.Current) {
        lock.Current += std::fabs(v) * lock.RotationSensitivity;
        return true;
    }
    return false;
}
}  // namespace

void WeaponsCameraRotation::RotateUpDown(float v) {
    if (Step(RotationLocks.UpDownRotationLock, v) && UpDownRotateObject)
        UpDownRotateObject->SetLocalEulerAngles(
            engine::Vector3(RotationLocks.UpDownRotationLock.Current, 0, 0));
}

void WeaponsCameraRotation::RotateLeftRight(float v) {
    if (Step(RotationLocks.LeftRightRotationLock, v) && LeftRotateObject)
        LeftRotateObject->SetLocalEulerAngles(
            engine::Vector3(0, RotationLocks.LeftRightRotationLock.Current, 0));
}

// Both axes share one value. A slider change alters only the stored sensitivity fields, so it
// affects turning from the next call of this method.
void WeaponsCameraRotation::SetRotationSensities(WeaponType weapon, bool IsInAim) {
    const float s = !IsInAim                       ? NormalSensitvity
                    : weapon == WeaponType::Sniper ? SniperSensitvity
                                                   : PistolSensitvity;
    RotationLocks.LeftRightRotationLock.RotationSensitivity = s;
    RotationLocks.UpDownRotationLock.RotationSensitivity = s;
}

void WeaponsCameraRotation::LateUpdate() {
    if (!ResetWeaponCameraRotater) return;
    // Clamped so that a long frame lands on zero rather than swinging past it. A product of 0.1
    // takes an angle of 10 to 9, then to 8.1.
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime * ResetLerpTimeDelay);
    RotationLock& ud = RotationLocks.UpDownRotationLock;
    RotationLock& lr = RotationLocks.LeftRightRotationLock;
    ud.Current = engine::Mathf::Lerp(ud.Current, 0.0f, t);
    lr.Current = engine::Mathf::Lerp(lr.Current, 0.0f, t);
    ApplyPivots();
    // Signed test, as authored: a negative value counts as done at once.
    if (ud.Current <= 0.1f && lr.Current <= 0.1f) {
        // Easing by a fraction only approaches zero, so the remainder is dropped in one step and
        // the pivots are written once more before the reset ends.
        ud.Current = lr.Current = 0.0f;
        ApplyPivots();
        ResetWeaponCameraRotater = false;
    }
}

// A step button is disabled once the value reaches the slider's end on its side: at the maximum
// plus goes dead and minus stays usable. Without a slider there are no limits to test, so the
// buttons are left as they are.
void WeaponsCameraRotation::UpdateStepButtons(engine::Slider* slider, engine::Button* plus,
                                              engine::Button* minus, float v) {
    if (slider == nullptr) return;
    if (plus) plus->interactable = v < slider->maxValue();
    if (minus) minus->interactable = v > slider->minValue();
}

void WeaponsCameraRotation::SetPistolSensitvity(float v) {
    PistolSensitvity = v;
    PlayerPrefs::SetFloat(kPistolKey, v);
    UpdateStepButtons(PistolSensitvitySlider.get(), PistolSensitvitySliderPlusBtn.get(),
                      PistolSensitvitySliderMinusBtn.get(), v);
}

void WeaponsCameraRotation::SetSniperSensitvity(float v) {
    SniperSensitvity = v;
    PlayerPrefs::SetFloat(kSniperKey, v);
    UpdateStepButtons(SniperSensitvitySlider.get(), SniperSensitvitySliderPlusBtn.get(),
                      SniperSensitvitySliderMinusBtn.get(), v);
}

void WeaponsCameraRotation::SetPistolSensitvityByBtn(float v) {
    // The step goes through the slider rather than straight to the setter, so the handle moves too
    // and the listener added in Start stores the value. The amount is added as it stands, so a
    // step down has to be negative.
    if (engine::Slider* s = PistolSensitvitySlider.get()) s->SetValue(s->value() + v);
}

void WeaponsCameraRotation::SetSniperSensitvityByBtn(float v) {
    if (engine::Slider* s = SniperSensitvitySlider.get()) s->SetValue(s->value() + v);
}
