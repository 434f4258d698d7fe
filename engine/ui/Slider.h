#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A value between `minValue` and `maxValue`, set by pressing or dragging along it. The fill
// rectangle's anchors (or a filled image's fill amount) and the handle's anchors follow the
// value. The pointer is measured along the handle's parent rectangle, else the fill's parent,
// else the slider's own.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    // Re-applies the fill and handle placement (after rewiring fillRect or handleRect).
    void UpdateVisuals();

protected:
    void InternalEnable() override;

private:
    void Set_(float v, bool notify);
    float ClampValue_(float v) const;
    bool MayDrag_(const PointerEventData& e) const;
    void UpdateDrag_(const PointerEventData& e);
    int axis_() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed_() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
