#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A free-flying camera for looking round a level, driven by keyboard and mouse. It adds its own
// camera when it starts. Nothing moves unless the right mouse button is held; then:
//   - W / S (else the "Vertical" axis) fly along the view, D / A (else "Horizontal") sideways,
//     left Shift multiplies the speed by MoveSpeedMultipier;
//   - dragging the mouse turns the view: the turn follows the pointer's offset from where the
//     button went down, pitch from its vertical and yaw from its horizontal offset.
// What a front end feeds, through engine::Input: engine::Input::PressMouseButton(1) /
// ReleaseMouseButton(1) for the right button, SetMousePosition(pixels from the bottom left)
// every frame, PressKey / ReleaseKey for KeyCode::W, A, S, D and LeftShift (the key fields below
// say which keys), or the "Horizontal" and "Vertical" axes (-1..1) for an analogue stick.
//
// A drag turns the view from where it pointed when the button went down, so a second drag goes
// on from the first instead of swinging back to the level's axes.
class EnvirmentCameraTesterScript : public engine::MonoBehaviour {
public:
    float MoveSpeed = 2.0f;
    float MoveSpeedMultipier = 6.0f;
    float RotationSpeed = 1.0f;  // degrees per pixel of drag
    int MouseRightClick = 1;     // mouse button index: the right button
    engine::KeyCode ForwardMoveKey = engine::KeyCode::W;
    engine::KeyCode BackWardsMoveKey = engine::KeyCode::S;
    engine::KeyCode LeftMoveKey = engine::KeyCode::A;
    engine::KeyCode RightMoveKey = engine::KeyCode::D;
    engine::KeyCode SpeedMoveKey = engine::KeyCode::LeftShift;
    float MoveTimeVaue = 10.0f;
    float RotTimeVaue = 10.0f;

    bool IsMoveAble = false;
    float CurrentMoveSpeed = 0.0f;
    float MouseRotX = 0.0f;  // the drag's pitch target, degrees
    float MouseRotY = 0.0f;  // the drag's yaw target, degrees
    engine::Vector3 MouseIniPos;
    bool MouseIniPosSet = false;
    engine::Vector3 MouseCurrentPos;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Fly(const engine::Vector3& axis, float amount, float dt);
    engine::Quaternion dragStartRotation_ = engine::Quaternion::identity;
};
