#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

// Null-tolerant setters for the interface elements game code writes every few frames; a scene
// that lacks an element simply shows nothing there.
namespace UiUtil {

void SetText(engine::Text* text, std::string value);
inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    SetText(text.get(), std::move(value));
}
void SetColor(engine::Graphic* graphic, const engine::Color& color);
// Looks the picture up in the sprite table; an unknown name leaves a named placeholder.
void SetSprite(engine::Image* image, std::string_view spriteName);
inline void SetSprite(const engine::Ref<engine::Image>& image, std::string_view spriteName) {
    SetSprite(image.get(), spriteName);
}
void SetFill(engine::Image* image, float amount);

}  // namespace UiUtil
