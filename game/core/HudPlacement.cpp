#include "game/core/HudPlacement.h"

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace hud {

engine::Vector2 ProjectOnBase(const engine::Camera* camera, const engine::RectTransform* base,
                              const engine::Vector3& worldPoint) {
    if (camera == nullptr) return engine::Vector2(0.0f, 0.0f);
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    const engine::Vector2 pixels(screen.x, screen.y);
    if (base == nullptr) return pixels;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(base, pixels, local))
        return engine::Vector2(0.0f, 0.0f);
    const engine::Rect r = base->rect();
    return engine::Vector2(local.x - r.x, local.y - r.y);
}

engine::Vector2 ClampToMargins(engine::Vector2 p, engine::Vector2 clamps, engine::Vector2 xOffset,
                               engine::Vector2 yOffset) {
    p.x = engine::Mathf::Clamp(p.x, xOffset.x, clamps.x + xOffset.y);
    p.y = engine::Mathf::Clamp(p.y, yOffset.x, clamps.y + yOffset.y);
    return p;
}

void PlaceOnBase(engine::RectTransform* element, engine::Vector2 p) {
    if (element == nullptr) return;
    const engine::Vector2 corner(0.0f, 0.0f);
    if (element->anchorMin() != corner || element->anchorMax() != corner)
        element->SetAnchors(corner, corner);
    element->SetAnchoredPosition(p);
}

}  // namespace hud
