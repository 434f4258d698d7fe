#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    if (rect == nullptr) return false;
    const Vector3 normal = rect->forward();
    const Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    const float denom = normal.z;  // the view axis is +z
    if (std::fabs(denom) < 1e-6f) return false;
    const float t = Vector3::Dot(rect->position() - origin, normal) / denom;
    worldPoint = Vector3(origin.x, origin.y, origin.z + t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint) {
    if (rect == nullptr) return false;
    // The rectangle seen along the view axis is a parallelogram; solving for the point's
    // coordinates along its edges avoids inverting the transform (hit tests run per widget).
    Vector3 c[4];
    rect->GetWorldCorners(c);
    const float ux = c[3].x - c[0].x, uy = c[3].y - c[0].y;  // along the bottom edge
    const float vx = c[1].x - c[0].x, vy = c[1].y - c[0].y;  // up the left edge
    const float det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-12f) return false;
    const float px = screenPoint.x - c[0].x, py = screenPoint.y - c[0].y;
    const float a = (px * vy - py * vx) / det;
    const float b = (ux * py - uy * px) / det;
    return a >= 0.0f && a < 1.0f && b >= 0.0f && b < 1.0f;
}

}  // namespace engine
