#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

// One hit of a screen point: the graphic, its object and where it sorts.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int depth = 0;  // draw order in its canvas; higher is on top
    Vector2 screenPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left, Right, Middle };

// What a pointer handler is told. Positions are screen pixels from the bottom left.
class PointerEventData {
public:
    int pointerId = 0;  // touches: 0, 1, ...; mouse buttons: -1 left, -2 right, -3 middle
    PointerButton button = PointerButton::Left;
    Vector2 position;        // now
    Vector2 delta;           // since the previous event of this pointer
    Vector2 pressPosition;   // where the press began
    int clickCount = 0;      // 1 for a single click, 2 for a double...
    float clickTime = 0.0f;  // unscaled time of the last click
    bool dragging = false;
    bool eligibleForClick = false;
    // A potential-drag handler may clear it to drag from the first pixel (sliders, touch pads).
    bool useDragThreshold = true;
    bool used = false;

    Ref<GameObject> pointerEnter;     // the object under the pointer that got enter
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // the object being dragged
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
