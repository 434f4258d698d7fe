/*
 * Polls input in LateUpdate while the chosen mouse button is held, first flying the transform and
 * then turning it. The first held frame captures the pointer position and rotation that the rest
 * of the drag is measured from, and releasing the button drops that capture so the next press
 * takes a new one.
 */
#include "game/player/EnvirmentCameraTesterScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

using engine::Input;

void EnvirmentCameraTesterScript::Start() {
    if (gameObject()->GetComponent<engine::Camera>() == nullptr)
        gameObject()->AddComponent<engine::Camera>();
}

// Steps toward a target |amount| away along a unit axis, so one frame never covers more than that.
// The sign of amount picks the direction while fabs keeps the step length positive. At the default
// speed and a dt of 0.02, a full key press moves 2 * 10 * 0.02 = 0.4 units.
void EnvirmentCameraTesterScript::Fly(const engine::Vector3& axis, float amount, float dt) {
    engine::Transform* t = transform();
    const engine::Vector3 from = t->position();
    t->SetPosition(engine::Vector3::MoveTowards(
        from, from + axis * amount, CurrentMoveSpeed * MoveTimeVaue * dt * std::fabs(amount)));
}

void EnvirmentCameraTesterScript::LateUpdate() {
    IsMoveAble = Input::GetMouseButton(MouseRightClick);
    if (!IsMoveAble) {
        MouseIniPosSet = false;
        MouseIniPos = MouseCurrentPos = engine::Vector3::zero;
        MouseRotX = MouseRotY = 0.0f;
        return;
    }
    const float dt = engine::Time::deltaTime;
    engine::Transform* t = transform();
    CurrentMoveSpeed = MoveSpeed * (Input::GetKey(SpeedMoveKey) ? MoveSpeedMultipier : 1.0f);

    const float forward = Input::GetKey(ForwardMoveKey)     ? 1.0f
                          : Input::GetKey(BackWardsMoveKey) ? -1.0f
                                                            : Input::GetAxis("Vertical");
    if (forward != 0.0f) Fly(t->forward(), forward, dt);
    const float side = Input::GetKey(RightMoveKey)  ? 1.0f
                       : Input::GetKey(LeftMoveKey) ? -1.0f
                                                    : Input::GetAxis("Horizontal");
    if (side != 0.0f) Fly(t->right(), side, dt);

    MouseCurrentPos = Input::mousePosition();
    if (!MouseIniPosSet) {
        MouseIniPosSet = true;
        MouseIniPos = MouseCurrentPos;
        dragStartRotation_ = t->localRotation();
    }
    // Pixel offsets become degrees: 10 pixels up gives -10 pitch, 10 pixels right gives +10 yaw.
    MouseRotX = (MouseIniPos.y - MouseCurrentPos.y) * RotationSpeed;
    MouseRotY = -(MouseIniPos.x - MouseCurrentPos.x) * RotationSpeed;
    const engine::Vector3 start = dragStartRotation_.eulerAngles();
    const engine::Quaternion goal =
        engine::Quaternion::Euler(start.x + MouseRotX, start.y + MouseRotY, 0.0f);
    // The goal is rebuilt from the drag's starting rotation, so a resting pointer adds no further
    // turn.
    t->SetLocalRotation(engine::Quaternion::Slerp(t->localRotation(), goal, RotTimeVaue * dt));
}
