#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

// A named picture from content: its size in pixels and, when the image file exists under the
// content folder, that file for the renderer; otherwise the renderer draws a placeholder in a
// colour derived from the name, so a missing picture is visible but harmless. A copyable handle
// (copies share the data); a default-constructed sprite is none.
class Sprite {
public:
    Sprite() = default;

    // `texturePath` is the content-relative image file, or empty for a placeholder.
    static Sprite Create(std::string name, Vector2 size, std::string texturePath = "",
                         Vector4 border = Vector4(0, 0, 0, 0), float pixelsPerUnit = 100.0f);

    explicit operator bool() const { return data_ != nullptr; }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

    const std::string& name() const;
    // Pixels; (0, 0, width, height).
    Rect rect() const;
    Vector2 size() const { return data_ ? data_->size : Vector2(); }
    float pixelsPerUnit() const { return data_ ? data_->pixelsPerUnit : 100.0f; }
    // Slicing border in pixels: left, bottom, right, top.
    Vector4 border() const { return data_ ? data_->border : Vector4(0, 0, 0, 0); }
    const std::string& texturePath() const;
    bool hasTexture() const { return data_ && !data_->texturePath.empty(); }
    Color placeholderColor() const { return data_ ? data_->placeholder : Color::clear; }

    // The placeholder colour of a name: a stable hue from the name's hash.
    static Color PlaceholderColorFor(const std::string& name);

private:
    struct Data {
        std::string name;
        Vector2 size;
        std::string texturePath;
        Vector4 border;
        float pixelsPerUnit;
        Color placeholder;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
