/*
 * Builds immutable sprite data behind a shared pointer and derives a placeholder colour from the
 * name. Equality compares that pointer, so two Create calls with equal arguments give different
 * sprites.
 */
#include "engine/ui/Sprite.h"

#include <cmath>
#include <cstdint>

namespace engine {

Sprite Sprite::Create(std::string name, Vector2 size, std::string texturePath, Vector4 border,
                      float pixelsPerUnit) {
    Sprite s;
    // Has to come before the name is moved into Data below.
    Color placeholder = PlaceholderColorFor(name);
    s.data_ = std::make_shared<const Data>(
        Data{std::move(name), size, std::move(texturePath), border, pixelsPerUnit, placeholder});
    return s;
}

const std::string& Sprite::name() const {
    static const std::string empty;
    return data_ ? data_->name : empty;
}

const std::string& Sprite::texturePath() const {
    static const std::string empty;
    return data_ ? data_->texturePath : empty;
}

Rect Sprite::rect() const {
    return data_ ? Rect(0, 0, data_->size.x, data_->size.y) : Rect::zero;
}

Color Sprite::PlaceholderColorFor(const std::string& name) {
    // Muted, fully opaque colours, distinct enough to tell neighbouring placeholders apart.
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (char ch : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms.
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    // Hue runs from 0 to just under 6, one unit per colour sector. A remainder of 90 gives 1.5, so
    // x is half of c and the result is about (0.62, 0.85, 0.38).
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    const float s = 0.55f, v = 0.85f;
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const float m = v - c;
    return Color(r + m, g + m, b + m, 1.0f);
}

}  // namespace engine
