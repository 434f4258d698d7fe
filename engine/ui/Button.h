#pragma once

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Raises `onClick` when clicked with the pointer (left button or a finger) or by Click().
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // What a finger's tap does: nothing while the button is inactive in the hierarchy, disabled,
    // not interactable or under a canvas group that is not interactable.
    void Click();

    // Whether a click would do anything: a button nobody listens to is a wiring fault, and
    // automation refuses to "click" one rather than report a tap that changed nothing.
    bool HasListeners() const { return onClick.GetListenerCount() > 0; }

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
