#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips the children of its object to its graphic, which is its rectangle here (no stencil
// shapes headless). `showMaskGraphic` false hides the mask's own graphic but keeps clipping.
class Mask : public UIBehaviour {
public:
    bool showMaskGraphic = true;

    uint32_t uiFlags_() const override { return kMask; }
};

}  // namespace engine
