#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeCast.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return TypeCast<RectTransform>(transform());
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) return Rect::zero;
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4x4 toView = v->worldToLocalMatrix();
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = toView.MultiplyPoint3x4(corners[i]);
        // Seeding from the first corner matters: starting at zero would stretch the box to the
        // viewport's origin, turning x 50..150 into 0..150.
        if (i == 0) {
            xmin = xmax = p.x;
            ymin = ymax = p.y;
        }
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* v = viewRect();
    if (v == nullptr || !content) return Vector2::zero;
    const Rect view = v->rect();
    const Rect bounds = contentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.size()[axis] - view.size()[axis];
        // Content that fits has nothing to scroll and would divide by zero or less, so the result
        // is only 0 or 1.
        if (hidden <= 0.0f) {
            out[axis] = view.min()[axis] > bounds.min()[axis] + 0.001f ? 1.0f : 0.0f;
        } else {
            out[axis] = (view.min()[axis] - bounds.min()[axis]) / hidden;
        }
    }
    return out;
}

// Each axis moves and notifies by itself, so one call can raise onValueChanged twice, the first
// time with only x moved.
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition_(0, value.x);
    SetNormalizedPosition_(1, value.y);
}

void ScrollRect::SetNormalizedPosition_(int axis, float value) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) return;
    const Rect view = v->rect();
    const Rect bounds = contentBounds();
    const float hidden = bounds.size()[axis] - view.size()[axis];
    // With a view of 0..100 and content 300 wide, hidden is 200; value 0.25 puts the content's
    // left edge at -50, which normalizedPosition reads back as 50 / 200.
    const float newMin = view.min()[axis] - value * hidden;
    const float offset = newMin - bounds.min()[axis];
    if (std::fabs(offset) < 1e-4f) return;
    Vector2 p = c->anchoredPosition();
    p[axis] += offset;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::ClampOffset_(Vector2 anchored) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr || movementType == MovementType::Unrestricted) return anchored;
    // Bounds as they would be at `anchored`.
    const Vector2 shift = anchored - c->anchoredPosition();
    Rect b = contentBounds();
    b.x += shift.x;
    b.y += shift.y;
    const Rect view = v->rect();
    Vector2 out = anchored;
    for (int axis = 0; axis < 2; ++axis) {
        float offset = 0.0f;
        const float bmin = b.min()[axis], bmax = b.max()[axis];
        const float vmin = view.min()[axis], vmax = view.max()[axis];
        // Content larger than the view can leave a gap on one side only, so a single offset per
        // axis is enough: bounds 20..320 in a view of 0..100 move by -20, bounds -220..80 by +20.
        if (b.size()[axis] <= view.size()[axis]) {
            // Smaller than the view: keep it where a top/left aligned list sits.
            offset = axis == 0 ? vmin - bmin : vmax - bmax;
        } else if (bmin > vmin) {
            offset = vmin - bmin;
        } else if (bmax < vmax) {
            offset = vmax - bmax;
        }
        out[axis] += offset;
    }
    return out;
}

void ScrollRect::SetContentPosition_(Vector2 anchored) {
    RectTransform* c = content.get();
    if (c == nullptr) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) anchored.x = current.x;
    if (!vertical) anchored.y = current.y;
    anchored = ClampOffset_(anchored);
    // No move means no event, as when a drag keeps pushing against an edge.
    if (anchored.x == current.x && anchored.y == current.y) return;
    c->SetAnchoredPosition(anchored);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local))
        return;
    // Viewport space stays put while the content moves, so the pointer's travel is not distorted
    // by the scrolling it causes.
    pointerStartLocal_ = local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local))
        return;
    // Working from the start rather than the last event keeps clamped travel from building up: the
    // content leaves an edge only once the pointer has come back over the excess.
    SetContentPosition_(contentStart_ + (local - pointerStartLocal_));
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    dragging_ = false;
}

}  // namespace engine
