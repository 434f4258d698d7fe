/*
 * Integer 3D vector arithmetic for grid cells, computed component by component and usable at
 * compile time except where a float root or float rounding is involved. Values are passed and
 * returned by copy; the compound operators go through the binary ones, and Distance goes through
 * subtraction and magnitude. Float vectors enter through the three rounding functions and leave
 * through the implicit conversion to Vector3. Arithmetic stays in int, so callers must keep
 * results within its range.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"

namespace engine {

// Grid coordinates. Equality is exact, unlike the float vectors.
struct Vector3Int {
    int x, y, z;

    constexpr Vector3Int() : x(0), y(0), z(0) {}
    // Leaving out the third argument gives a cell in the z = 0 plane.
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    // Widening is implicit, narrowing to 2D explicit, as the engine.
    constexpr operator Vector3() const {
        // A float holds integers exactly up to 16777216, so larger coordinates may be rounded:
        // 16777217 becomes 16777216.
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    explicit constexpr operator Vector2Int() const { return {x, y}; }

    // Declared const here and defined after the struct, because a constexpr member of this type
    // would need the type to be complete already.
    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    constexpr int& operator[](int index) {
        assert(index >= 0 && index < 3 && "Vector3Int index out of range");
        // Returns a reference to the member itself, so writing through it changes the vector. With
        // asserts compiled out, an index other than 0 or 1 ends up at z.
        return index == 0 ? x : (index == 1 ? y : z);
    }
    constexpr const int& operator[](int index) const {
        assert(index >= 0 && index < 3 && "Vector3Int index out of range");
        return index == 0 ? x : (index == 1 ? y : z);
    }

    // The sum must fit in int. With 32 bits and three equal components the limit is 26754, whose
    // sum is 2147329548; 26755 already exceeds 2147483647. magnitude() and Distance() have the
    // same limit, since they convert to float after this sum.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3Int operator*(Vector3Int a, int d) {
        return {a.x * d, a.y * d, a.z * d};
    }
    friend constexpr Vector3Int operator*(int d, Vector3Int a) { return a * d; }
    friend constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    constexpr Vector3Int& operator+=(Vector3Int b) { return *this = *this + b; }
    constexpr Vector3Int& operator-=(Vector3Int b) { return *this = *this - b; }
    // The defaulted comparison checks x, y and z in turn, and != is derived from it.
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) = default;

    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return a * b; }
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    // How a value halfway between two integers is resolved is left to Mathf::RoundToInt.
    static Vector3Int RoundToInt(Vector3 v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

}  // namespace engine
