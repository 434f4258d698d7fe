#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {

// Base of the widget components. The flags let the widget tree walks (hit tests, drawing,
// automation) classify an object's components with one cast each instead of one per kind.
class UIBehaviour : public Behaviour {
public:
    enum Flags : uint32_t {
        kCanvas = 1u << 0,
        kCanvasGroup = 1u << 1,
        kGraphic = 1u << 2,
        kMask = 1u << 3,  // clips its children (RectMask2D, Mask)
        kSelectable = 1u << 4,
    };
    virtual uint32_t uiFlags_() const { return 0; }
};

}  // namespace engine
