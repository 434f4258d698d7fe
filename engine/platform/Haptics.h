#pragma once

namespace engine {

// The pattern kinds of the haptics library.
enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};
const char* HapticPatternName(HapticPattern pattern);

// The haptics library: a global switch, and one-shot pulses that play only while it is on (no
// fallback to a plain vibration, no gamepad rumble). Main thread only.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void SetHapticsActive(bool active) = 0;
    virtual bool hapticsActive() const = 0;
    virtual void PlayPulse(HapticPattern pattern) = 0;
};

}  // namespace engine
