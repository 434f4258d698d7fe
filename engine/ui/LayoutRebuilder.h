#pragma once

namespace engine {

class RectTransform;

struct LayoutRebuilder {
    // Rebuilds the layout groups and size fitters at and below `rect` now, so that positions
    // read right after adding children are final.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace engine
