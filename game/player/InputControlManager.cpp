/*
 * Turns the look axes, the fire button and the screen-edge zones into calls on the cross-hair,
 * camera and controller singletons. Update polls the axes and button each frame, while OnEnterEdge
 * and OnExitEdge merely set state that Update acts on through CheckIfEdgeTouched. Each singleton
 * is looked up at the moment of use and skipped when absent, so a scene without one of them still
 * works.
 */
#include "game/player/InputControlManager.h"

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "game/player/ControllerManager.h"
#include "game/player/CrossHairAnimatorManager.h"
#include "game/player/WeaponsCameraRotation.h"

// The first object to wake claims the instance; a later one leaves it alone but still runs its own
// Update.
void InputControlManager::Awake() {
    if (instance == nullptr) instance = this;
}

void InputControlManager::Update() {
    Horizontal_RawValue = engine::Input::GetAxisRaw("Mouse X");
    Vertical_RawValue = engine::Input::GetAxisRaw("Mouse Y");
    OnUpDown_Cf2Move(Vertical_RawValue);
    OnLeftRight_Cf2Move(Horizontal_RawValue);
    CheckIfEdgeTouched();

    // On the frame of a press both the hold and the down calls go out, hold first, and the flags
    // end with FireButtonDown set. When no branch runs the flags keep their last values, so
    // FireButtonUp stays true after a release until the next press.
    if (engine::Input::GetButton("Fire1")) {
        OnShootBtnHold_Cf2Move();
        FireButtonUp = FireButtonDown = false;
        FireButtonHold = true;
    }
    // A press and a release in the same frame count as a release only.
    if (engine::Input::GetButtonUp("Fire1")) {
        OnShootBtnUp_Cf2Move();
        FireButtonUp = true;
        FireButtonDown = FireButtonHold = false;
    } else if (engine::Input::GetButtonDown("Fire1")) {
        OnShootBtnDown_Cf2Move();
        FireButtonDown = true;
        FireButtonUp = FireButtonHold = false;
    }
}

void InputControlManager::OnUpDown_Cf2Move(float v) {
    if (CrossHairAnimatorManager* c = CrossHairAnimatorManager::instance.get())
        c->IncreaseCrossHairSize_OnMove(v);
    // The cross-hair gets the raw value, since inversion concerns the camera alone: with the flag
    // set, 0.5 reaches it as -0.5.
    if (WeaponsCameraRotation* cam = WeaponsCameraRotation::instance.get())
        cam->RotateUpDown(Horizontal_IsInverse ? -v : v);
}

void InputControlManager::OnLeftRight_Cf2Move(float v) {
    if (CrossHairAnimatorManager* c = CrossHairAnimatorManager::instance.get())
        c->IncreaseCrossHairSize_OnMove(v);
    if (WeaponsCameraRotation* cam = WeaponsCameraRotation::instance.get()) cam->RotateLeftRight(v);
}

void InputControlManager::OnShootBtnDown_Cf2Move() {
    if (ControllerManager* c = ControllerManager::instance.get()) c->OnShootDownCall();
}

void InputControlManager::OnShootBtnHold_Cf2Move() {
    if (ControllerManager* c = ControllerManager::instance.get()) c->OnShootHoldCall();
}

void InputControlManager::OnShootBtnUp_Cf2Move() {
    if (ControllerManager* c = ControllerManager::instance.get()) c->OnShootUpCall();
}

// The sign of Value picks the side, positive for right and negative for left, and its size sets
// the turn passed on every frame until OnExitEdge.
void InputControlManager::OnEnterEdge(float Value) {
    EdgeTouchValue = Value;
    IsTouchingEdge = true;
}

void InputControlManager::OnExitEdge() {
    EdgeTouchValue = 0.0f;
    IsTouchingEdge = false;
}

void InputControlManager::CheckIfEdgeTouched() {
    if (IsTouchingEdge) {
        OnEdgeTouch_Cf2Move(EdgeTouchValue);
        return;
    }
    // Fading is per frame, not per second: at 0.01 a fully shown edge takes about 100 frames to
    // vanish. The return above keeps both images from fading out while a zone is touched.
    for (auto* edge : {LeftEdgeImage.get(), RightEdgeImage.get()})
        if (edge != nullptr && edge->alpha > 0.0f)
            edge->alpha = std::max(0.0f, edge->alpha - ImageTransparenceDec);
}

void InputControlManager::OnEdgeTouch_Cf2Move(float v) {
    if (CrossHairAnimatorManager* c = CrossHairAnimatorManager::instance.get())
        c->IncreaseCrossHairSize_OnMove(v);
    if (WeaponsCameraRotation* cam = WeaponsCameraRotation::instance.get()) cam->RotateLeftRight(v);
    // A zero value selects no image. At 0.3 per frame a hidden edge goes 0.3, 0.6, 0.9 and is then
    // capped at 1.
    engine::CanvasGroup* edge = v > 0   ? RightEdgeImage.get()
                                : v < 0 ? LeftEdgeImage.get()
                                        : nullptr;
    if (edge != nullptr && edge->alpha < 1.0f)
        edge->alpha = std::min(1.0f, edge->alpha + ImageTransparenceInc);
}
