#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Component;
class GameObject;
class Graphic;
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

// Switches the element's object on or off; activating an already active object is skipped so
// its OnEnable does not run again.
void Show(engine::GameObject* go, bool on);
inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    Show(go.get(), on);
}
void Show(engine::Component* component, bool on);
template <class T>
void Show(const engine::Ref<T>& component, bool on) {
    Show(static_cast<engine::Component*>(component.get()), on);
}

}  // namespace UiUtil
