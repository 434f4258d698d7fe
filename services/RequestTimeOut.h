#pragma once

#include <functional>
#include <vector>

#include "engine/core/MonoBehaviour.h"

namespace NorvaneMediation {

// A one-shot count-down in game time (a paused game pauses it). It cannot be cancelled:
// callers make their callback harmless when what they waited for has already come.
class RequestTimeOut : public engine::MonoBehaviour {
public:
    float TimeOut = 0.0f;  // seconds left
    bool StartTime = false;
    std::vector<std::function<void()>> TimerFinished;

    void StartTimer(int seconds, std::function<void()> onFinished);
    void DestroyThisTimer();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace NorvaneMediation
