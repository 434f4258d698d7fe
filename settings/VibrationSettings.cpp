/*
 * Keeps the stored flag, this screen's CanVibrate and the live haptics manager in step. A press
 * goes through SetCanVibrationValue, which updates all three, and SetBtnValue then redraws both
 * buttons from CanVibrate. Start and OnEnable go the other way, reading the stored flag back.
 */
#include "settings/VibrationSettings.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "settings/VibrationManager.h"

namespace {
constexpr const char* kCanVibrate = "_$CanVibrate";

void Show(engine::Button* button, bool pressable, bool hide) {
    if (button == nullptr) return;
    button->interactable = pressable;
    if (hide) button->gameObject()->SetActive(pressable);
}
}  // namespace

void VibrationSettings::Start() {
    if (engine::PlayerPrefs::GetInt(kCanVibrate, -1) == -1) SetCanVibrationValue(true);
    CanVibrate = GetCanVibrationValue();
    SetBtnValue();
    if (engine::Button* on = OnBtn.get()) on->onClick.AddListener(this, [this] { OnBtnClick(); });
    if (engine::Button* off = OffBtn.get())
        off->onClick.AddListener(this, [this] { OffBtnClick(); });
}

// Another screen may have changed the setting while this one was hidden.
void VibrationSettings::OnEnable() {
    // With nothing saved yet, the default is left to Start, which writes it and sets the buttons.
    if (engine::PlayerPrefs::GetInt(kCanVibrate, -1) == -1) return;
    CanVibrate = GetCanVibrationValue();
    SetBtnValue();
}

void VibrationSettings::OnBtnClick() {
    SetCanVibrationValue(true);
    SetBtnValue();
}

void VibrationSettings::OffBtnClick() {
    SetCanVibrationValue(false);
    SetBtnValue();
}

void VibrationSettings::SetCanVibrationValue(bool value) {
    CanVibrate = value;
    engine::PlayerPrefs::SetInt(kCanVibrate, value ? 1 : 0);
    // Without a manager the choice is still saved, and a manager's Start applies it later.
    if (VibrationManager* manager = VibrationManager::instance.get())
        manager->SetHapticValue(value);
}

bool VibrationSettings::GetCanVibrationValue() const {
    return engine::PlayerPrefs::GetInt(kCanVibrate, 1) != 0;
}

void VibrationSettings::SetBtnValue() {
    // With CanVibrate true, OnBtn gets false and OffBtn true, so vibration can only be turned off.
    Show(OnBtn.get(), !CanVibrate, ShouldTurnOffObject);
    Show(OffBtn.get(), CanVibrate, ShouldTurnOffObject);
}
