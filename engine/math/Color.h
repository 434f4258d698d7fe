#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

// Linear RGBA, nominally 0..1 per channel; values outside are allowed (HDR, arithmetic).
struct Color {
    float r, g, b, a;

    // All zero (clear), as the engine.
    constexpr Color() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Both directions implicit, as the engine.
    constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return {r, g, b, a}; }

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4 && "Color index out of range");
        return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
    }
    constexpr const float& operator[](int index) const {
        assert(index >= 0 && index < 4 && "Color index out of range");
        return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
    }

    // Every operator works on alpha too, as the engine's.
    friend constexpr Color operator+(Color x, Color y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(Color x, Color y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float d) {
        return {x.r * d, x.g * d, x.b * d, x.a * d};
    }
    friend constexpr Color operator*(float d, Color x) { return x * d; }
    friend constexpr Color operator/(Color x, float d) {
        return {x.r / d, x.g / d, x.b / d, x.a / d};
    }
    constexpr Color& operator+=(Color y) { return *this = *this + y; }
    constexpr Color& operator-=(Color y) { return *this = *this - y; }
    constexpr Color& operator*=(Color y) { return *this = *this * y; }
    constexpr Color& operator*=(float d) { return *this = *this * d; }
    constexpr Color& operator/=(float d) { return *this = *this / d; }
    // Approximate, with the tolerance of Vector4, as the engine.
    friend constexpr bool operator==(Color x, Color y) {
        return static_cast<Vector4>(x) == static_cast<Vector4>(y);
    }

    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // Perceived brightness, with the engine's weights.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
};

// The engine's values; its yellow is not pure: (1, 0.92, 0.016) in its documentation, exactly
// (255, 235, 4) / 255.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// 8 bits per channel, for textures, vertex colours and saved settings. Equality is exact.
struct Color32 {
    std::uint8_t r, g, b, a;

    constexpr Color32() : r(0), g(0), b(0), a(0) {}
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Clamped to 0..1 and rounded to the nearest step, as the engine.
    Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend constexpr bool operator==(Color32 x, Color32 y) = default;

    // Truncates towards x, as the engine.
    static constexpr Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
        return {Blend(x.r, y.r, t), Blend(x.g, y.g, t), Blend(x.b, y.b, t), Blend(x.a, y.a, t)};
    }
    static constexpr Color32 Lerp(Color32 x, Color32 y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

private:
    static std::uint8_t ToByte(float channel) {
        const float scaled = channel * 255.0f;
        if (!(scaled > 0.0f)) return 0;  // also NaN
        if (scaled >= 255.0f) return 255;
        return static_cast<std::uint8_t>(Mathf::Round(scaled));
    }
    static constexpr std::uint8_t Blend(std::uint8_t x, std::uint8_t y, float t) {
        const float v = x + (y - x) * t;
        return v <= 0.0f ? 0 : (v >= 255.0f ? 255 : static_cast<std::uint8_t>(v));
    }
};

struct ColorUtility {
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case) and the
    // engine's colour names ("red", "lightblue", ...; HTML values, so "green" is #008000).
    // On bad input returns false and leaves color untouched.
    static bool TryParseHtmlString(std::string_view htmlString, Color& color);
    // "RRGGBB" / "RRGGBBAA" in upper case, no '#'. Short enough for the small-string buffer, so
    // no heap allocation.
    static std::string ToHtmlStringRGB(Color color);
    static std::string ToHtmlStringRGBA(Color color);
};

}  // namespace engine
