#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

struct AutoRotaterData {
    engine::Ref<engine::GameObject> ObjectToSpin;
    engine::Vector3 ObjectSpinSpeed;  // degrees per frame about the object's own x, y, z
    bool ScaledTime = false;          // multiply by the time scale (stands still while paused)
};

// Spins objects at a constant rate per frame.
class AutoRotater : public engine::MonoBehaviour {
public:
    std::vector<AutoRotaterData> RotateObjcets;

protected:
    void Update() override;
};
