/*
 * Turns pointer events into presses and releases of a named Input button, with pointerId_
 * remembering the one left-button pointer that owns the control until it lifts or the control is
 * disabled.
 */
#include "engine/input/TouchButton.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void TouchButton::OnPointerDown(PointerEventData& e) {
    if (pointerId_ != kNone || e.button != PointerButton::Left) return;
    pointerId_ = e.pointerId;
    Input::PressButton(buttonName);
}

void TouchButton::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNone;
    Input::ReleaseButton(buttonName);
}

void TouchButton::InternalDisable() {
    // A hidden control must not leave its button stuck down.
    if (pointerId_ == kNone) return;
    // Forgetting the owner makes its later pointer-up a no-op, so the release is fed once.
    pointerId_ = kNone;
    Input::ReleaseButton(buttonName);
}

}  // namespace engine
