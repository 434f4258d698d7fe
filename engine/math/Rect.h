#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Axis-aligned rectangle from its min corner (x, y) with width and height. Equality is exact,
// as the engine's.
struct Rect {
    float x, y, width, height;

    constexpr Rect() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // The min setters keep the opposite edge where it is, as the engine's.
    constexpr void SetXMin(float value) {
        const float oldXMax = xMax();
        x = value;
        width = oldXMax - x;
    }
    constexpr void SetYMin(float value) {
        const float oldYMax = yMax();
        y = value;
        height = oldYMax - y;
    }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }

    // Half-open: the min edges are inside, the max edges outside, so tiled rects never both
    // claim a point. A rect with negative size contains nothing unless allowInverse.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    constexpr bool Contains(Vector2 point, bool allowInverse) const {
        return allowInverse ? OrderMinMax(*this).Contains(point) : Contains(point);
    }
    // Shared edges do not count as overlap.
    constexpr bool Overlaps(Rect other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }
    constexpr bool Overlaps(Rect other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return OrderMinMax(*this).Overlaps(OrderMinMax(other));
    }

    // Point at normalised coordinates (0..1 across the rect, clamped).
    constexpr Vector2 NormalizedToPoint(Vector2 normalized) const {
        return {Mathf::Lerp(x, xMax(), normalized.x), Mathf::Lerp(y, yMax(), normalized.y)};
    }
    constexpr Vector2 PointToNormalized(Vector2 point) const {
        return {Mathf::InverseLerp(x, xMax(), point.x), Mathf::InverseLerp(y, yMax(), point.y)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;

private:
    static constexpr Rect OrderMinMax(Rect r) {
        if (r.width < 0.0f) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
