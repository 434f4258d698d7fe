/*
 * Tracks pointer hover and press and turns them, with the interactable switches, into a state and
 * a tint for the target graphic. The pointer handlers only update the counter and the flag; the
 * colour changes when UpdateTint_ next runs.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Effective(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a disabled widget reports Disabled even while it is held down.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    ++pointerInside_;
}

void Selectable::OnPointerExit(PointerEventData&) {
    // An exit can follow the reset in InternalDisable; a count of -1 would make the next enter
    // give 0 and no highlight.
    if (pointerInside_ > 0) --pointerInside_;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    if (IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Cleared without asking IsInteractable, so a widget switched off during a press does not stay
    // pressed.
    pointerDown_ = false;
}

void Selectable::UpdateTint_(bool groupsInteractable) {
    Graphic* g = targetGraphic.get();
    if (g == nullptr) return;
    if (transition != Transition::ColorTint) {
        g->SetTint_(Color::white);
        return;
    }
    SelectionState state = SelectionState::Normal;
    // Same priority as currentSelectionState, but with the caller's group result instead of
    // another CanvasGroup lookup.
    if (!interactable || !groupsInteractable) {
        state = SelectionState::Disabled;
    } else if (pointerDown_) {
        state = SelectionState::Pressed;
    } else if (pointerInside_ > 0) {
        state = SelectionState::Highlighted;
    }
    Color c;
    switch (state) {
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        default:
            c = colors.normalColor;
            break;
    }
    g->SetTint_(c * colors.colorMultiplier);
}

void Selectable::InternalAwake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Hover and press do not survive disabling, so the widget comes back without a stale highlight.
void Selectable::InternalDisable() {
    pointerInside_ = 0;
    pointerDown_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint_(Color::white);
}

}  // namespace engine
