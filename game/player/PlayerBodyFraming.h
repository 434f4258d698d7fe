#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Holds the player's own character in the view's lower left, over the shoulder of the camera,
// wherever the look turns: the character follows the look pivot's heading, so it can neither
// drift over the crosshair nor grow at the turn limits, and stands on the floor while the
// pivot's pitch bends its spine (and with it the head, arms and gun). Only the drawn character
// moves; the player's place in the level (the walking agent the enemies aim at, the camera the
// shots leave from) stays where play puts it. The pivot, not the camera, is followed so the far
// view and the kill camera's flight leave the character standing at its firing position.
//
// The pistol's zoom narrows the view, and screens differ in shape: the character stands back
// as the view narrows and out to the side as it widens, so it keeps its place and size on
// screen through a zoom and at every window shape.
class PlayerBodyFraming : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> LookPivot;
    engine::Ref<engine::Camera> ViewCamera;
    // In the pivot's frame for a 60° view at 16:9: left, down to the floor and ahead of the eye.
    engine::Vector3 Offset = engine::Vector3(-1.3f, -1.95f, 3.35f);
    // Looking down past LookDownFrom degrees the body steps aside, until at LookDownFull it
    // has gone this share of its distance to the side further out.
    float LookDownFrom = 5.0f;
    float LookDownFull = 25.0f;
    float LookDownStepAside = 1.8f;
    // The spine bends with the look's pitch up to this many degrees either way.
    float MaxSpineBend = 35.0f;

    // Puts the character at its place for the pivot's present pose and the camera's view, and
    // bends the spine of the character shown.
    void Frame();

protected:
    void LateUpdate() override { Frame(); }
};
