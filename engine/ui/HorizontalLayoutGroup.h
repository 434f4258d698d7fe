#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children side by side from left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
