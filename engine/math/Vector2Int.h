/*
 * Gives exact 2D integer arithmetic, with a way into floats and back. Going to Vector2 is
 * implicit; coming back takes a named floor, ceiling or round call, so the choice of rounding
 * shows at the call site. Lengths are summed as integers and become float only for the square
 * root.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Grid and pixel coordinates. Equality is exact, unlike the float vectors.
struct Vector2Int {
    int x, y;

    constexpr Vector2Int() : x(0), y(0) {}
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // Widening is implicit and exact enough for grid sizes, as the engine.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    constexpr int& operator[](int index) {
        assert(index >= 0 && index < 2 && "Vector2Int index out of range");
        return index == 0 ? x : y;
    }
    // Returns a reference into this object, so it must not outlive it.
    constexpr const int& operator[](int index) const {
        assert(index >= 0 && index < 2 && "Vector2Int index out of range");
        return index == 0 ? x : y;
    }

    // The sum must fit in int. Components within -32767..32767 always do; 32768 in both already
    // reaches 2^31, and signed overflow is undefined.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
    // d is an int, so a float factor is truncated before the product: v * 0.5f multiplies by 0.
    // Convert to Vector2 first to scale by a fraction.
    friend constexpr Vector2Int operator*(Vector2Int a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, Vector2Int a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) {
        return {a.x * b.x, a.y * b.y};
    }
    constexpr Vector2Int& operator+=(Vector2Int b) { return *this = *this + b; }
    constexpr Vector2Int& operator-=(Vector2Int b) { return *this = *this - b; }
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) = default;

    // Inherits the range limit of sqrMagnitude, applied to the difference: (0, 0) to (3, 4) gives
    // 25, then 5.
    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return a * b; }
    // Goes through Mathf because a plain cast truncates towards zero, which would put -0.5 and 0.5
    // in the same cell.
    static Vector2Int FloorToInt(Vector2 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
    }
    static Vector2Int CeilToInt(Vector2 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
    }
    static Vector2Int RoundToInt(Vector2 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
    }
};

// Defined after the class, where the type is complete; inline lets several source files include
// the header without duplicate definitions.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

}  // namespace engine
