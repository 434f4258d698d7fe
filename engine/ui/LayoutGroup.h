#pragma once

#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;
class UiSystem;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Arranges the active children of its object in a row or a column. Layouts are rebuilt before
// pointer events and before drawing each frame, or at once with
// LayoutRebuilder::ForceRebuildLayoutImmediate. Children are anchored to the top left corner and
// placed with their pivots, as the engine's groups do.
class LayoutGroup : public UIBehaviour {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;  // set children's widths from their layout sizes
    bool childControlHeight = false;
    bool childForceExpandWidth = true;  // share spare room among children
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    bool isVertical() const { return vertical_; }
    RectTransform* rectTransform() const;

    // Sizes this group asks for along an axis (0 horizontal, 1 vertical), padding included.
    float GetMinSize(int axis) const;
    float GetPreferredSize(int axis) const;
    float GetFlexibleSize(int axis) const;

    // Places the children now.
    void SetLayout();

    ~LayoutGroup() override;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}
    void InternalEnable() override;
    void InternalDisable() override;

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals ComputeTotals_(int axis) const;
    void SetChildrenAlongAxis_(int axis);
    float StartOffset_(int axis, float requiredWithoutPadding) const;

    bool vertical_;
    UiSystem* system_ = nullptr;
};

}  // namespace engine
