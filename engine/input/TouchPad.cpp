/*
 * Adds the drag movement of the one pointer that owns the pad to two named Input axes. Ownership
 * is taken on a left-button press and given up on release.
 */
#include "engine/input/TouchPad.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void TouchPad::OnPointerDown(PointerEventData& e) {
    if (pointerId_ == kNone && e.button == PointerButton::Left) pointerId_ = e.pointerId;
}

void TouchPad::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointerId_) pointerId_ = kNone;
}

void TouchPad::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void TouchPad::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    // A drag of 12 pixels at sensitivity 0.1 adds 1.2, and several drag events in one frame sum
    // up.
    if (useHorizontal) Input::AddAxis(horizontalAxisName, e.delta.x * sensitivity);
    if (useVertical) Input::AddAxis(verticalAxisName, e.delta.y * sensitivity);
}

}  // namespace engine
