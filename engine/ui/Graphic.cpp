/*
 * Looks up a graphic's layout rectangle and canvas afresh on each call, and mixes the colour it is
 * drawn with.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return TypeCast<RectTransform>(transform());
}

Canvas* Graphic::canvas() const {
    return Canvas::FindFor(gameObject());
}

Color Graphic::renderColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

void Graphic::InternalAwake() {
    // Only logs: the graphic stays alive with a null rectTransform(), so callers still have to
    // check for null.
    if (rectTransform() == nullptr)
        Debug::LogError(
            "[UI] graphic on '", name(),
            "' needs a layout rectangle: create it with GameObject::Create<RectTransform>");
}

}  // namespace engine
