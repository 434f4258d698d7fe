#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The input of the current frame, as the engine's Input class gives it: named axes and buttons
// of the touch-controls kit ("Mouse X", "Mouse Y", "Horizontal", "Vertical", "Fire1"...), keys,
// the mouse and touches. A press and a release fed within one frame are both seen that frame
// (GetButtonDown and GetButtonUp true, GetButton false). "Horizontal" and "Vertical" follow the
// arrow and WASD keys when nothing set them. Without a world everything reads as idle.
// The feeding calls are for front ends, scripts and on-screen controls (see InputSystem).
class Input {
public:
    // Same as GetAxisRaw: the kit delivers raw values and nothing here smooths them.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Pixels from the bottom left; z is 0.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }

    // Feeding.
    static void SetAxis(std::string_view name, float value);
    static void AddAxis(std::string_view name, float delta);
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void SetMousePosition(Vector2 position);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void AddMouseScroll(Vector2 delta);
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    static void ResetInputAxes();
};

}  // namespace engine
