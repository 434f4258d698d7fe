/*
 * Turns the camera about a pivot by x degrees each frame, easing x towards either the finger's
 * push or the idle spin.
 */
#include "meta/CameraRotate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

void CameraRotate::Awake() {
    IniCameraTransform = transform()->position();
    IniCameraRotation = transform()->rotation();
    IsReady = true;
}

void CameraRotate::ResetGunShowCamera() {
    // Before Awake the recorded pose is not yet the camera's own, so a reset would misplace it.
    if (!IsReady) return;
    transform()->SetPosition(IniCameraTransform);
    transform()->SetRotation(IniCameraRotation);
}

void CameraRotate::Update() {
    // At 60 frames a second this is 0.05; the clamp stops a long frame from overshooting the
    // target.
    const float k = std::clamp(3.0f * engine::Time::deltaTime, 0.0f, 1.0f);
    bool dragging = false;
    if (engine::Input::touchCount() == 1 && canrotate) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved) {
            dragging = true;
            const float push = std::clamp(touch.deltaPosition.x, -2.0f, 2.0f);
            x = engine::Mathf::Lerp(x, cameraRotateSpeed * push, k);
        }
    }
    // A finger held still counts as no drag, so x settles towards 5 * 0.02 = 0.1.
    if (!dragging && IsRotate) x = engine::Mathf::Lerp(x, simplerotate * 0.02f, k);
    if (vehicleRoot) transform()->RotateAround(vehicleRoot->position(), engine::Vector3::up, x);
}
