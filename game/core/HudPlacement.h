#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// Where a world point shows on the HUD: the camera projects it to screen pixels, which are then
// carried through the canvas (its scaling included) into the HUD base's own rectangle, origin at
// its lower-left corner. Markers and pop-ups are clamped and placed in those units.
namespace hud {

engine::Vector2 ProjectOnBase(const engine::Camera* camera, const engine::RectTransform* base,
                              const engine::Vector3& worldPoint);
// Keeps p within x in [X.x, W + X.y] and y in [Y.x, H + Y.y].
engine::Vector2 ClampToMargins(engine::Vector2 p, engine::Vector2 clamps, engine::Vector2 xOffset,
                               engine::Vector2 yOffset);
// Puts an element (a child of the base) with its pivot at p of the base's rectangle.
void PlaceOnBase(engine::RectTransform* element, engine::Vector2 p);

}  // namespace hud
