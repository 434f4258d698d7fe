#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// The orbit camera of a showcase: a finger on the spin area turns it about the model, and
// without one it drifts slowly round on its own.
class CameraRotate : public engine::MonoBehaviour {
public:
    float cameraRotateSpeed = 5.0f;
    float simplerotate = 5.0f;                   // idle spin
    engine::Ref<engine::Transform> vehicleRoot;  // the pivot
    float x = 0.0f;                              // degrees turned this frame
    bool IsRotate = true;                        // idle spin on
    bool canrotate = false;                      // a finger is on the spin area
    engine::Vector3 IniCameraTransform;          // pose recorded when created
    engine::Quaternion IniCameraRotation = engine::Quaternion::identity;
    bool IsReady = false;

    void ResetGunShowCamera();
    void ToSetCanRotate(bool value) { canrotate = value; }

protected:
    void Awake() override;
    void Update() override;
};
