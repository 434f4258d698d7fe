/*
 * Maps a pointer position to a value and the value to the placement of the fill and handle. Value
 * changes from code, dragging and range setters all pass through Set_, which clamps, stores,
 * redraws and then notifies; only InternalEnable writes the value directly, without an event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::ClampValue_(float v) const {
    float lo = minValue_, hi = maxValue_;
    // The minimum may exceed the maximum, which makes the slider run backwards; clamping needs the
    // bounds in order.
    if (lo > hi) std::swap(lo, hi);
    float c = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) c = Mathf::Round(c);
    return c;
}

void Slider::Set_(float v, bool notify) {
    const float c = ClampValue_(v);
    if (c == value_) {
        // The same value can still need a new placement: with value 5, raising the maximum from 10
        // to 20 moves the handle from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    // Stored and drawn before the event, so a listener sees the new state, and one that sets the
    // same value again ends at the check above.
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set_(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set_(v, false);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // The value is clamped after each range call: taking 0..1 at 0.5 to 5..10, minimum first,
    // gives 1 and then 5, with an event for each.
    Set_(value_, true);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set_(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set_(value_, true);
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::UpdateVisuals() {
    const int axis = axis_();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->gameObject()->GetComponent<Image>();
        if (image != nullptr && image->type == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else {
            Vector2 amin = Vector2::zero, amax = Vector2::one;
            // At n = 0.25 a reversed fill spans anchors 0.75..1, and the handle sits at 0.75.
            if (reversed_()) {
                amin[axis] = 1.0f - n;
            } else {
                amax[axis] = n;
            }
            fill->SetAnchors(amin, amax);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin = Vector2::zero, amax = Vector2::one;
        amin[axis] = amax[axis] = reversed_() ? 1.0f - n : n;
        handle->SetAnchors(amin, amax);
    }
}

// Checked on each event, so a slider disabled in the middle of a drag stops following the pointer.
bool Slider::MayDrag_(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerButton::Left;
}

void Slider::UpdateDrag_(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rectangle, so measuring there puts the handle under
    // the pointer.
    if (RectTransform* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (area == nullptr)
        if (RectTransform* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (area == nullptr) area = dynamic_cast<RectTransform*>(transform());
    if (area == nullptr) return;
    const int axis = axis_();
    const Rect r = area->rect();
    if (r.size()[axis] <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
    // For an area starting at -80 and 160 wide, local 40 gives 120 / 160 = 0.75, or 0.25 when
    // reversed.
    const float t = Mathf::Clamp01((local[axis] - r.position()[axis]) / r.size()[axis]);
    SetNormalizedValue(reversed_() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!MayDrag_(e)) return;
    UpdateDrag_(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (!MayDrag_(e)) return;
    UpdateDrag_(e);
}

void Slider::InternalEnable() {
    value_ = ClampValue_(value_);
    UpdateVisuals();
}

}  // namespace engine
