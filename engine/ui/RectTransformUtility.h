#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

// Screen-point helpers for screen-overlay canvases, whose world space is the screen in pixels
// (origin bottom left). Points are cast along the view axis onto the rectangle's plane, so
// rotated and scaled rectangles work.
struct RectTransformUtility {
    // The point in the rectangle's local space; false when the rectangle's plane is edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    // Half-open, as Rect::Contains: the max edges are outside.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
};

}  // namespace engine
