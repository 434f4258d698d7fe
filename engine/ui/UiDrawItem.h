#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Graphic;

// One graphic to draw, in draw order: what a window front end needs besides the graphic's own
// fields (sprite, fill, text, font size, alignment: read them from the graphic).
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const GameObject* gameObject = nullptr;
    Vector3 corners[4];  // screen pixels: bottom left, top left, top right, bottom right
    Color color;         // colour with the selectable tint and the canvas groups' alpha
    bool hasClip = false;
    Rect clip;  // screen rectangle the graphic is clipped to (masks above it)
    int sortingOrder = 0;
};

}  // namespace engine
