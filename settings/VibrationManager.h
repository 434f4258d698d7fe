#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/Haptics.h"

// The application-wide haptics switch and the one place game events ask for a pulse. Only a
// shot pulses; the other hooks are kept so callers need not know which events feel like what.
class VibrationManager : public engine::MonoBehaviour {
public:
    // The first manager created; later ones leave it in place.
    static inline engine::Ref<VibrationManager> instance;

    bool CanVibrate = true;

    void SetHapticValue(bool value);

    void VibrateOnFire();
    void VibrateOnEnemyKilled() {}
    void VibrateOnPlayerHurt() {}
    void VibrateOnExplotion() {}
    void VibrateOnMultiplier() {}
    void VibrateOnCounting() {}
    void VibrationOnClick(engine::HapticPattern pattern) { (void)pattern; }

protected:
    void Awake() override;
    void Start() override;
};
