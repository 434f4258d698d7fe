/*
 * Switches an on/off value, by code or by a left click, and updates the check mark before
 * listeners are told; SetIsOn with the present value does nothing, not even a notification.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic_();
}

void Toggle::SetIsOn(bool value) {
    if (isOn_ == value) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::ShowGraphic_() {
    if (Graphic* g = graphic.get()) g->gameObject()->SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
