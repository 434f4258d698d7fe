/*
 * Clamps an image's fill amount and fits its rectangle to its sprite.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float value) {
    fillAmount_ = Mathf::Clamp01(value);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || rt == nullptr) return;
    const float ppu = sprite.pixelsPerUnit() > 0 ? sprite.pixelsPerUnit() : 100.0f;
    const Vector2 size = sprite.size() * (100.0f / ppu);
    // With both anchors on one point the size delta is the whole size: 128 pixels at 50 per unit
    // give 256.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

}  // namespace engine
