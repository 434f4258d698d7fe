#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// Faces a target every frame and optionally grows with distance, so that a far health bar
// keeps a readable size on screen.
class LookAtObject : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> ToLookAtObject;
    bool CanChangeSize = false;
    float offsetMultiplier = 0.0f;
    float MinLimit = 0.0f;
    float MaxLimit = 0.0f;
    float CurrentDistance = 0.0f;
    float MultiplierValue = 0.0f;
    engine::Vector3 IniScale;  // local scale at start

protected:
    void Start() override;
    void Update() override;

private:
    // What the last look was made from and gave: with the same target, place and parent turn
    // it would give the same rotation again, and most bars hang on bodies standing still.
    bool looked_ = false;
    engine::Vector3 lookedAt_;
    engine::Vector3 lookedFrom_;
    engine::Quaternion lookedParent_;
    engine::Quaternion lookedResult_;
};
