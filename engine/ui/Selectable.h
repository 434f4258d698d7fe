#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Tint colours of a selectable's target graphic by state.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 0.5f};
    float colorMultiplier = 1.0f;
};

// Base of the widgets a pointer operates (buttons, toggles, sliders). It answers the pointer
// only while active, enabled and interactable, where interactable means its own switch and
// every canvas group above it.
class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by state; the graphic on the same object when left unset.
    Ref<Graphic> targetGraphic;

    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_ > 0; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Engine use: applies the colour tint of the current state to the target graphic;
    // `groupsInteractable` is what the canvas groups above allow (the drawing walk knows it).
    void UpdateTint_(bool groupsInteractable);

    uint32_t uiFlags_() const override { return kSelectable; }

protected:
    void InternalAwake() override;
    void InternalDisable() override;

private:
    int pointerInside_ = 0;  // pointers over it (several fingers may be)
    bool pointerDown_ = false;
};

}  // namespace engine
