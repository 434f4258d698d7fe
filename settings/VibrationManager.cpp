/*
 * Loads the stored vibration flag at start, defaulting it to on, and passes it to the platform
 * haptics, through which shots later ask for their pulse.
 */
#include "settings/VibrationManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
constexpr const char* kCanVibrate = "_$CanVibrate";
}

void VibrationManager::Awake() {
    if (instance) return;
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void VibrationManager::Start() {
    // Stored flags are 0 or 1, so -1 can only mean that nothing has been saved yet.
    if (engine::PlayerPrefs::GetInt(kCanVibrate, -1) == -1)
        engine::PlayerPrefs::SetInt(kCanVibrate, 1);
    SetHapticValue(engine::PlayerPrefs::GetInt(kCanVibrate, 1) != 0);
}

void VibrationManager::SetHapticValue(bool value) {
    CanVibrate = value;
    engine::Platform::haptics().SetHapticsActive(value);
}

// The library's own switch decides: a pulse asked for while haptics are off is dropped there.
void VibrationManager::VibrateOnFire() {
    engine::Platform::haptics().PlayPulse(engine::HapticPattern::MediumImpact);
}
