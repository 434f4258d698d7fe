/*
 * Keeps a rectangle's size and anchor reference cached against the parent's rectangle. Setters for
 * anchors, pivot and size store their value and call Resync_, which recomputes both caches, shifts
 * the local position where needed and passes changes on to child rectangles. Anchored position and
 * offsets are derived from the local position, so they follow code that moves the transform
 * directly.
 */
#include "engine/ui/RectTransform.h"
#include "engine/core/TypeCast.h"

#include <algorithm>

namespace engine {

namespace {
// Layout values are compared exactly: an approximate match would let tiny drifts pile up.
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 p = localPosition();
    return {p.x - anchorReference_.x, p.y - anchorReference_.y};
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector3 p = localPosition();
    return {p.x - anchorReference_.x, p.y - anchorReference_.y, p.z};
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2::one - pivot_);
}

Rect RectTransform::parentRect() const {
    if (auto* p = TypeCast<const RectTransform>(parent())) return p->rect();
    return Rect::zero;
}

Rect RectTransform::rect() const {
    return Rect(-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y);
}

Vector2 RectTransform::ComputeAnchorReference_(const Rect& pr) const {
    const Vector2 span = anchorMax_ - anchorMin_;
    // The pivot picks a point within the anchors' span: in a parent running from -400 to 400,
    // anchors 0 and 0.5 with pivot 0.25 give 0.125, so the reference is at -300.
    const Vector2 at = anchorMin_ + Mul(span, pivot_);
    return pr.min() + Mul(pr.size(), at);
}

void RectTransform::Resync_(bool keepWorld, bool ownPivotChanged) {
    const Rect pr = parentRect();
    const Vector2 span = anchorMax_ - anchorMin_;
    const Vector2 reference = ComputeAnchorReference_(pr);
    if (keepWorld) {
        // The transform already kept the world pose; keep the rectangle's size as well.
        sizeDelta_ = size_ - Mul(pr.size(), span);
        anchorReference_ = reference;
    } else if (!Same(reference, anchorReference_)) {
        const Vector3 p = localPosition();
        // Moving by the same shift keeps the anchored position. If the parent grows from 800 to
        // 1000 around a centred pivot, a left-anchored child's reference goes from -400 to -500
        // and its local x drops by 100.
        const Vector2 shift = reference - anchorReference_;
        anchorReference_ = reference;
        SetLocalPosition(Vector3(p.x + shift.x, p.y + shift.y, p.z));
    }
    const Vector2 size = Mul(pr.size(), span) + sizeDelta_;
    const bool sizeChanged = !Same(size, size_);
    size_ = size;
    // A new pivot moves rect()'s origin even at the same size, and child anchors are measured from
    // there. A child whose own size stays the same ends the recursion.
    if (sizeChanged || ownPivotChanged) NotifyChildren_();
}

void RectTransform::NotifyChildren_() {
    const int n = childCount();
    for (int i = 0; i < n; ++i)
        if (auto* rt = TypeCast<RectTransform>(GetChild(i))) rt->Resync_(false, false);
}

void RectTransform::OnTransformParentChanged_(bool worldPositionStays) {
    Resync_(worldPositionStays, false);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(v, anchorMin_)) return;
    anchorMin_ = v;
    Resync_(false, false);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(v, anchorMax_)) return;
    anchorMax_ = v;
    Resync_(false, false);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors change before one Resync_, so children never see a rectangle made of one old
    // and one new anchor.
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Resync_(false, false);
}

void RectTransform::SetPivot(Vector2 v) {
    if (Same(v, pivot_)) return;
    pivot_ = v;
    // The anchored position stays, so the rectangle itself moves: with coinciding anchors, going
    // from pivot 0.5 to 0 shifts a 100 wide one 50 to the right.
    Resync_(false, true);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(v, sizeDelta_)) return;
    sizeDelta_ = v;
    Resync_(false, false);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Vector3 p = localPosition();
    const Vector3 next(anchorReference_.x + v.x, anchorReference_.y + v.y, p.z);
    if (next.x == p.x && next.y == p.y) return;
    SetLocalPosition(next);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetLocalPosition(Vector3(anchorReference_.x + v.x, anchorReference_.y + v.y, v.z));
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    const Vector2 position = anchoredPosition();
    sizeDelta_ = sizeDelta_ - offset;
    Resync_(false, false);
    // Holds the upper-right corner still. With size 100, pivot 0.5 and position 0, raising the
    // minimum from -50 to -30 gives size 80 and position 10, so the maximum stays 50.
    SetAnchoredPosition(position + Mul(offset, Vector2::one - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    const Vector2 position = anchoredPosition();
    sizeDelta_ = sizeDelta_ + offset;
    Resync_(false, false);
    SetAnchoredPosition(position + Mul(offset, pivot_));
}

void RectTransform::Stretch() {
    SetAnchors(Vector2::zero, Vector2::one);
    SetSizeDelta(Vector2::zero);
    SetAnchoredPosition(Vector2::zero);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = parentRect().size();
    Vector2 sd = sizeDelta_;
    // Takes off what the anchors' span contributes: size 300 in an 800 wide parent with anchors 0
    // and 1 needs a sizeDelta of -500.
    sd[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_;
    amin[axis] = anchor;
    amax[axis] = anchor;
    SetAnchors(amin, amax);
    Vector2 sd = sizeDelta_;
    sd[axis] = size;
    SetSizeDelta(sd);
    Vector2 ap = anchoredPosition();
    // Inwards from the top or right is negative: inset 10, size 100 and pivot 0.5 give -60, which
    // leaves the near edge at -10.
    ap[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(ap);
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = m.MultiplyPoint3x4(corners[i]);
}

Rect RectTransform::GetScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // A rotated rectangle can have its extremes at any corner, so all four are compared.
    float xmin = c[0].x, xmax = c[0].x, ymin = c[0].y, ymax = c[0].y;
    for (int i = 1; i < 4; ++i) {
        xmin = std::min(xmin, c[i].x);
        xmax = std::max(xmax, c[i].x);
        ymin = std::min(ymin, c[i].y);
        ymax = std::max(ymax, c[i].y);
    }
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

Vector2 RectTransform::GetScreenCenter() const {
    // Uses the middle of the rectangle, not the pivot, which may lie elsewhere.
    const Rect r = rect();
    const Vector3 c = localToWorldMatrix().MultiplyPoint3x4(Vector3(r.center().x, r.center().y, 0));
    return {c.x, c.y};
}

}  // namespace engine
