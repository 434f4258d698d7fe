#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Turns the weapon view pivots toward an object while one is set: a pointer looks at it, and
// the pitch and yaw of the pointer's local orientation go to the up-down and the left pivot.
class AutoTargeterManager : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> ToLookAtObject;      // none: the pivots are left alone
    engine::Ref<engine::Transform> AutoTargeterObject;  // the pointer, beside the pivots
    engine::Ref<engine::Transform> UpDownRotateObject;
    engine::Ref<engine::Transform> LeftRotateObject;

    void SetToLookAtObject(engine::Transform* target) { ToLookAtObject = target; }
    void ClearToLookAtObject() { ToLookAtObject = nullptr; }

protected:
    void LateUpdate() override;
};
