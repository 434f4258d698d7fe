#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class Animator;
}

// Twinkling stars: while enabled, restarts one star's animation at a time, at random.
class GlowStarsEffect : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Animator>> GlowStarsObjects;
    float MinDelayRange = 0.8f;  // seconds between stars
    float MaxDelayRange = 1.0f;
    float MinAnimatorRange = 0.25f;  // animation speed range
    float MaxAnimatorRange = 1.0f;
    bool CanShow = false;

    engine::Coroutine StarLoopProcess();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
