/*
 * Passes press and release on this object to the connected camera as true and false, or does
 * nothing without one.
 */
#include "meta/WeaponRotate_blocker_script.h"

#include "meta/CameraRotate.h"

void WeaponRotate_blocker_script::OnPointerDown(engine::PointerEventData&) {
    if (ConnectedCameraScript) ConnectedCameraScript->ToSetCanRotate(true);
}

void WeaponRotate_blocker_script::OnPointerUp(engine::PointerEventData&) {
    if (ConnectedCameraScript) ConnectedCameraScript->ToSetCanRotate(false);
}
