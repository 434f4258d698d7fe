#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// An on-screen button of the touch-controls kit: held while a finger presses its widget, fed
// to Input as the named button ("Fire1"). The first finger owns it until it lifts; a finger that
// slides off keeps it held, as on the device. Put it on an object with a raycast target.
class TouchButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName = "Fire1";

    bool isPressed() const { return pointerId_ != kNone; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void InternalDisable() override;

private:
    static constexpr int kNone = -1000;
    int pointerId_ = kNone;
};

}  // namespace engine
