#include "game/core/HudPlacement.h"

#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace hud {

namespace {
// The base's world-to-local matrix, as InverseTransformPoint builds it, kept for as long as the
// base's world matrix stays bit for bit the same: every marker of a frame maps through one base,
// and a 4x4 inverse per marker was most of a marker's cost. Keyed on the matrix itself, so no
// change of the base (or a new base in the same place in memory) can go unseen.
struct InverseCache {
    engine::Matrix4x4 world = engine::Matrix4x4::zero;
    engine::Matrix4x4 inverse = engine::Matrix4x4::zero;
    bool valid = false;
};

const engine::Matrix4x4& WorldToLocal(const engine::RectTransform* base) {
    thread_local InverseCache cache;
    const engine::Matrix4x4& world = base->localToWorldMatrix();
    if (!cache.valid || std::memcmp(world.m, cache.world.m, sizeof world.m) != 0) {
        cache.world = world;
        cache.inverse = world.inverse();
        cache.valid = true;
    }
    return cache.inverse;
}
}  // namespace

engine::Vector2 ProjectOnBase(const engine::Camera* camera, const engine::RectTransform* base,
                              const engine::Vector3& worldPoint) {
    if (camera == nullptr) return engine::Vector2(0.0f, 0.0f);
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    const engine::Vector2 pixels(screen.x, screen.y);
    if (base == nullptr) return pixels;
    // ScreenPointToLocalPointInRectangle, with the base's inverse kept between calls.
    engine::Vector3 world;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(base, pixels, world))
        return engine::Vector2(0.0f, 0.0f);
    const engine::Vector3 local = WorldToLocal(base).MultiplyPoint3x4(world);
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
