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

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
