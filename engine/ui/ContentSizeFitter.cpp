/*
 * Resizes its rectangle to the minimum or preferred size of its content, axis by axis. It
 * registers with the UiSystem while enabled and remembers that system so that disabling or
 * destruction can unregister it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/TypeCast.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ContentSizeFitter::~ContentSizeFitter() {
    if (system_ != nullptr) system_->UnregisterSizeFitter_(this);
}

void ContentSizeFitter::InternalEnable() {
    if (UiSystem* s = UiSystem::Get()) {
        system_ = s;
        s->RegisterSizeFitter_(this);
    }
}

void ContentSizeFitter::InternalDisable() {
    if (system_ != nullptr) system_->UnregisterSizeFitter_(this);
    system_ = nullptr;
}

void ContentSizeFitter::SetLayout() {
    auto* rt = TypeCast<RectTransform>(transform());
    if (rt == nullptr) return;
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Axis 0 is horizontal and 1 vertical. The width is set before the height is measured, so a
    // height that depends on the width sees the new one.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        const float size = modes[axis] == FitMode::MinSize
                               ? LayoutUtility::GetMinSize(rt, axis)
                               : LayoutUtility::GetPreferredSize(rt, axis);
        rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
    }
}

}  // namespace engine
