/*
 * Writes text, colour, picture, fill and visibility to interface elements, skipping null ones so
 * that callers need no checks of their own. The Component form of Show passes its object on to the
 * GameObject form.
 */
#include "common/UiUtil.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"

namespace UiUtil {

void SetText(engine::Text* text, std::string value) {
    if (text != nullptr) text->text = std::move(value);
}

void SetColor(engine::Graphic* graphic, const engine::Color& color) {
    if (graphic != nullptr) graphic->color = color;
}

void SetSprite(engine::Image* image, std::string_view spriteName) {
    // An empty name keeps the current picture instead of clearing it.
    if (image == nullptr || spriteName.empty()) return;
    engine::Sprite sprite = engine::SpriteTable::Default().Find(spriteName);
    image->sprite =
        sprite ? sprite : engine::Sprite::Create(std::string(spriteName), engine::Vector2(64, 64));
}

void SetFill(engine::Image* image, float amount) {
    if (image != nullptr) image->SetFillAmount(amount);
}

void Show(engine::GameObject* go, bool on) {
    // This compares the object's own switch, so an element under an inactive parent can already
    // count as on.
    if (go != nullptr && go->activeSelf() != on) go->SetActive(on);
}

void Show(engine::Component* component, bool on) {
    if (component != nullptr) Show(component->gameObject(), on);
}

}  // namespace UiUtil
