#pragma once

namespace engine {

// Where text sits in its rectangle, and where layout groups align their children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0, 0.5 or 1 along an axis (0: horizontal, from the left; 1: vertical, from the top).
constexpr float AlignmentOnAxis(TextAnchor a, int axis) {
    const int i = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

}  // namespace engine
