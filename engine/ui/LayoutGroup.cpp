/*
 * Measures the children of a row or column and places them, one axis at a time. Along the group's
 * own direction children share the room in sequence, while across it each child is fitted on its
 * own. Both cases take their numbers from SizesOf and write them through SetChildAlongAxis.
 * Between enable and disable the group is registered with the UiSystem, whose pointer it keeps for
 * unregistering.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeCast.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

bool TakesPart(const RectTransform* child) {
    // activeSelf() looks at the child alone, so a group below an inactive parent still measures
    // its children.
    if (child == nullptr || !child->gameObject()->activeSelf()) return false;
    if (auto* e = child->gameObject()->GetComponent<LayoutElement>();
        e && e->isActiveAndEnabled() && e->ignoreLayout)
        return false;
    return true;
}

// Calls fn(child) for every child that takes part, in arrangement order.
template <class F>
void ForEachChild(const RectTransform* rt, bool reverse, F&& fn) {
    // The count is read once, so fn must not add or remove children.
    const int n = rt->childCount();
    for (int k = 0; k < n; ++k) {
        const int i = reverse ? n - 1 - k : k;
        auto* child = TypeCast<RectTransform>(rt->GetChild(i));
        if (TakesPart(child)) fn(child);
    }
}

struct ChildSizes {
    float min, preferred, flexible;
};

ChildSizes SizesOf(const RectTransform* child, int axis, bool controlSize, bool forceExpand) {
    ChildSizes s{};
    if (!controlSize) {
        // An uncontrolled child counts with its sizeDelta, which is its real size only while its
        // anchors coincide on this axis, as SetChildAlongAxis leaves them.
        s.min = s.preferred = child->sizeDelta()[axis];
        s.flexible = 0.0f;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = std::max(s.min, LayoutUtility::GetPreferredSize(child, axis));
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // A weight of at least 1 gives even an uncontrolled child a growing cell; the child is then
    // aligned in it, not resized.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Anchors the child to the parent's top left and places it `pos` in from the left (axis 0) or
// the top (axis 1), optionally with a new size.
void SetChildAlongAxis(RectTransform* child, int axis, float pos, const float* size) {
    const Vector2 up(0.0f, 1.0f);
    child->SetAnchors(up, up);
    if (size != nullptr) {
        Vector2 sd = child->sizeDelta();
        sd[axis] = *size;
        child->SetSizeDelta(sd);
    }
    const float s = child->sizeDelta()[axis];
    Vector2 ap = child->anchoredPosition();
    // Y grows upwards from the top anchor, hence the negation. With pos 10, height 40 and pivot
    // 0.5, y is -10 - 20 = -30, which puts the top edge at -10.
    ap[axis] =
        axis == 0 ? pos + s * child->pivot()[axis] : -pos - s * (1.0f - child->pivot()[axis]);
    child->SetAnchoredPosition(ap);
}

}  // namespace

LayoutGroup::~LayoutGroup() {
    if (system_ != nullptr) system_->UnregisterLayoutGroup_(this);
}

void LayoutGroup::InternalEnable() {
    if (UiSystem* s = UiSystem::Get()) {
        system_ = s;
        s->RegisterLayoutGroup_(this);
    }
}

void LayoutGroup::InternalDisable() {
    // Goes through the stored pointer so that the system that registered the group also drops it;
    // clearing it keeps the destructor from unregistering twice.
    if (system_ != nullptr) system_->UnregisterLayoutGroup_(this);
    system_ = nullptr;
}

RectTransform* LayoutGroup::rectTransform() const {
    return TypeCast<RectTransform>(transform());
}

LayoutGroup::Totals LayoutGroup::ComputeTotals_(int axis) const {
    Totals t;
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return t;
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True across the group's direction: widths in a column, heights in a row.
    const bool alongOther = vertical_ != (axis == 1);
    t.min = t.preferred = pad;
    int n = 0;
    ForEachChild(rt, false, [&](const RectTransform* child) {
        const ChildSizes s = SizesOf(child, axis, control, expand);
        if (alongOther) {
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
        ++n;
    });
    // The loop added a gap after each child, one too many. Padding 10, spacing 5 and children of
    // 30 and 50 give 100, less 5 is 95.
    if (!alongOther && n > 0) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float LayoutGroup::GetMinSize(int axis) const {
    return ComputeTotals_(axis).min;
}
float LayoutGroup::GetPreferredSize(int axis) const {
    return ComputeTotals_(axis).preferred;
}
float LayoutGroup::GetFlexibleSize(int axis) const {
    return ComputeTotals_(axis).flexible;
}

float LayoutGroup::StartOffset_(int axis, float requiredWithoutPadding) const {
    const RectTransform* rt = rectTransform();
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float required = requiredWithoutPadding + pad;
    const float available = rt->rect().size()[axis];
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildrenAlongAxis_(int axis) {
    RectTransform* rt = rectTransform();
    const float size = rt->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(childAlignment, axis);
    const bool alongOther = vertical_ != (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    if (alongOther) {
        const float inner = size - pad;
        ForEachChild(rt, reverseArrangement, [&](RectTransform* child) {
            const ChildSizes s = SizesOf(child, axis, control, expand);
            // With inner 180, min 50 and preferred 120, the cell is 120, or 180 once the child is
            // flexible.
            const float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = StartOffset_(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, &required);
            } else {
                const float inCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + inCell, nullptr);
            }
        });
        return;
    }
    const Totals totals = ComputeTotals_(axis);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totals.preferred;
    if (surplus > 0) {
        if (totals.flexible == 0) {
            // No child takes the surplus, so the whole block is aligned. The padding is removed
            // because StartOffset_ adds it again.
            pos = StartOffset_(axis, totals.preferred - pad);
        } else {
            flexibleMultiplier = surplus / totals.flexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total, children shrink towards their minimums by the same fraction:
    // totals 100 and 200 with size 150 give 0.5, so a child of 20 to 60 gets 40. The test avoids
    // dividing by zero.
    if (totals.min != totals.preferred)
        minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
    ForEachChild(rt, reverseArrangement, [&](RectTransform* child) {
        const ChildSizes s = SizesOf(child, axis, control, expand);
        const float childSize =
            Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, &childSize);
        } else {
            const float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell, nullptr);
        }
        // Advances by the cell, not by the child's own size, which may differ when it is not
        // controlled.
        pos += childSize + spacing;
    });
}

void LayoutGroup::SetLayout() {
    if (rectTransform() == nullptr) return;
    // Widths go first, so that sizes read in the height pass see the final widths.
    SetChildrenAlongAxis_(0);
    SetChildrenAlongAxis_(1);
}

}  // namespace engine
