#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The layout rectangle of a user-interface object. Create UI objects with
// `GameObject::Create<RectTransform>(name, parent)`.
//
// The rectangle is placed against the parent's rectangle (a parent without one counts as an empty
// rectangle at its origin): the anchors are fractions of the parent rectangle, the pivot is a
// fraction of this rectangle, `anchoredPosition` is the pivot's offset from the anchor reference
// point, `sizeDelta` is the size beyond the anchors' span. Under a screen-overlay canvas, world
// coordinates are screen pixels (origin bottom left), so moving a widget's world position moves
// it on screen.
//
// The local position stays the stored value, as the engine has it: setting it (or the world
// position) moves the anchored position, and a change of the parent's rectangle moves the local
// position so that the anchored position stays.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    ~RectTransform() override = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches over the whole parent with no margin.
    void Stretch();

    // The rectangle in local space: (−pivot × size, size).
    Rect rect() const;
    // The parent's rectangle in the parent's local space (empty when it has none).
    Rect parentRect() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Puts the rectangle `inset` from one edge of the parent with the given size along that axis
    // (the anchors move to that edge), as layout groups place their children.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in local / world space: bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // Axis-aligned bounds of the world corners; screen pixels under an overlay canvas.
    Rect GetScreenRect() const;
    Vector2 GetScreenCenter() const;

    // Engine use: re-places this rectangle after the parent's rectangle changed.
    void ParentRectChanged_() { Resync_(false, false); }

protected:
    void OnTransformParentChanged_(bool worldPositionStays) override;

private:
    // Recomputes the anchor reference point and size from the parent. `keepWorld`: the local
    // position already keeps the world pose (a re-parent with world position kept), so adopt it
    // instead of keeping the anchored position, and keep the rectangle's size.
    void Resync_(bool keepWorld, bool ownPivotChanged);
    Vector2 ComputeAnchorReference_(const Rect& parent) const;
    void NotifyChildren_();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchorReference_{0.0f, 0.0f};  // in the parent's local space, as last synced
    Vector2 size_{100.0f, 100.0f};         // rect size, as last synced
};

}  // namespace engine
