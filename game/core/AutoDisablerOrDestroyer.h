#pragma once

#include "engine/core/MonoBehaviour.h"

// Switches its object off (or destroys it) a while after each time it is switched on; suits
// short-lived banners, markers and pooled sounds.
class AutoDisablerOrDestroyer : public engine::MonoBehaviour {
public:
    bool IsToDestroy = false;
    float DelayToCheck = 1.0f;  // seconds of game time

protected:
    void OnEnable() override;

private:
    void CheckNow();
};
