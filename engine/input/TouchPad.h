#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Axis units per pixel of the look pads the game's controls put on screen: a swipe of n pixels
// turns the view as n times this on the look axes. A look input that does not come from the pad
// (the bot's) gives whole pixels through the same factor.
inline constexpr float kLookPadSensitivity = 0.5f;

// An on-screen swipe area of the touch-controls kit: the movement of the finger on it, in
// pixels times `sensitivity`, is added to the named axes each frame ("Mouse X" and "Mouse Y");
// a finger resting still gives 0. Only the first finger on the pad counts. It follows from the
// first pixel (no drag threshold).
class TouchPad : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler {
public:
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";
    bool useHorizontal = true;
    bool useVertical = true;
    float sensitivity = 0.1f;  // axis units per pixel

    bool isTouched() const { return pointerId_ != kNone; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void InternalDisable() override { pointerId_ = kNone; }

private:
    static constexpr int kNone = -1000;
    int pointerId_ = kNone;
};

}  // namespace engine
