#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips the children of its object to its rectangle: they are drawn only inside it and the
// pointer hits them only inside it (a scroll view's viewport).
class RectMask2D : public UIBehaviour {
public:
    uint32_t uiFlags_() const override { return kMask; }
};

}  // namespace engine
