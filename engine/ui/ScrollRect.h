#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A content rectangle moved inside a viewport by dragging. With Clamped (and Elastic, which
// here snaps like Clamped: there is no spring-back animation) the content never leaves a gap in
// the viewport. There is no inertia: the content stops where the finger leaves it.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // unset: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    UIEvent<Vector2> onValueChanged;  // the normalized position after a move

    // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition_(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition_(1, v); }
    bool isDragging() const { return dragging_; }

    RectTransform* viewRect() const;
    // The content's rectangle in the viewport's local space.
    Rect contentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    void SetNormalizedPosition_(int axis, float value);
    void SetContentPosition_(Vector2 anchored);
    Vector2 ClampOffset_(Vector2 anchored) const;

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStart_;
};

}  // namespace engine
