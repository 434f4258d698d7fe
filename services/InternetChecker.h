#pragma once

#include "engine/core/MonoBehaviour.h"

namespace NorvaneMediation {

// Shows the blocking "No Internet Connection" dialog while the device is offline, once start-up
// is over and at most every TimeCheckAterTime seconds.
class InternetChecker : public engine::MonoBehaviour {
public:
    float TimeCheckAterTime = 10.0f;  // seconds of game time between two checks
    float LastCheckedTime = 0.0f;
    bool DialogueIsOpened = false;

protected:
    void Start() override;
    void Update() override;

private:
    void Check();
};

}  // namespace NorvaneMediation
