#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children stacked from top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
