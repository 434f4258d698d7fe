#pragma once

namespace engine {

class RectTransform;

// The sizes layout reads from an object (axis 0 horizontal, 1 vertical): a LayoutElement's
// values where set, else a layout group's totals, else the content's own size (text estimate,
// sprite size), else 0.
struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
};

}  // namespace engine
