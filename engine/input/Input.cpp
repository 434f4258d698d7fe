/*
 * Forwards the static input calls of game code to the current InputSystem and keeps no state of
 * its own. Queries look the system up afresh on each call and fall back to zero, false or an empty
 * value when there is none. Feeding calls go through a macro that first checks for a pause and
 * then obtains the system with Get() instead of Find(). ResetInputAxes stands apart, as it skips
 * the pause check.
 */
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Readers do not create the system: without one nothing was fed, so everything is idle.
const InputSystem* Reader() {
    return InputSystem::Find();
}
}  // namespace

float Input::GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}
float Input::GetAxisRaw(std::string_view name) {
    const InputSystem* s = Reader();
    return s ? s->GetAxisRaw(name) : 0.0f;
}
// The && tests the pointer first, so a missing system gives false without being dereferenced; the
// other bool queries rely on the same order.
bool Input::GetButton(std::string_view name) {
    const InputSystem* s = Reader();
    return s && s->GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    const InputSystem* s = Reader();
    return s && s->GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    const InputSystem* s = Reader();
    return s && s->GetButtonUp(name);
}
bool Input::GetKey(KeyCode key) {
    const InputSystem* s = Reader();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = Reader();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = Reader();
    return s && s->GetKeyUp(key);
}
bool Input::anyKey() {
    const InputSystem* s = Reader();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    const InputSystem* s = Reader();
    return s && s->anyKeyDown();
}
Vector3 Input::mousePosition() {
    const InputSystem* s = Reader();
    return s ? Vector3(s->mousePosition()) : Vector3();
}
Vector2 Input::mouseScrollDelta() {
    const InputSystem* s = Reader();
    return s ? s->mouseScrollDelta() : Vector2();
}
bool Input::GetMouseButton(int b) {
    const InputSystem* s = Reader();
    return s && s->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    const InputSystem* s = Reader();
    return s && s->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    const InputSystem* s = Reader();
    return s && s->GetMouseButtonUp(b);
}
int Input::touchCount() {
    const InputSystem* s = Reader();
    return s ? s->touchCount() : 0;
}
// Without a system every index yields a default Touch, so a caller can't tell that from a real
// touch here; touchCount() is 0 in that case.
Touch Input::GetTouch(int index) {
    const InputSystem* s = Reader();
    return s ? s->GetTouch(index) : Touch{};
}

// A paused app gets no input: another activity (a full-screen advertisement, the system) has
// the screen.
#define SNIPER_FEED(call)                              \
    do {                                               \
        if (Application::isPaused) break;              \
        if (InputSystem* s = InputSystem::Get()) call; \
    } while (0)

// The argument is pasted into the macro's if, so its s is the pointer declared there, already
// tested for null. The macro's break leaves only its own do-while.
void Input::SetAxis(std::string_view name, float value) {
    SNIPER_FEED(s->SetAxis(name, value));
}
void Input::AddAxis(std::string_view name, float delta) {
    SNIPER_FEED(s->AddAxis(name, delta));
}
void Input::PressButton(std::string_view name) {
    SNIPER_FEED(s->PressButton(name));
}
// Releases are dropped during a pause just as presses are, and nothing here queues them for later.
void Input::ReleaseButton(std::string_view name) {
    SNIPER_FEED(s->ReleaseButton(name));
}
void Input::PressKey(KeyCode key) {
    SNIPER_FEED(s->PressKey(key));
}
void Input::ReleaseKey(KeyCode key) {
    SNIPER_FEED(s->ReleaseKey(key));
}
void Input::SetMousePosition(Vector2 p) {
    SNIPER_FEED(s->SetMousePosition(p));
}
void Input::PressMouseButton(int b) {
    SNIPER_FEED(s->PressMouseButton(b));
}
void Input::ReleaseMouseButton(int b) {
    SNIPER_FEED(s->ReleaseMouseButton(b));
}
void Input::AddMouseScroll(Vector2 d) {
    SNIPER_FEED(s->AddMouseScroll(d));
}
// Here id names a finger, whereas GetTouch takes an index.
void Input::TouchDown(int id, Vector2 p) {
    SNIPER_FEED(s->TouchDown(id, p));
}
void Input::TouchMove(int id, Vector2 p) {
    SNIPER_FEED(s->TouchMove(id, p));
}
void Input::TouchUp(int id, Vector2 p) {
    SNIPER_FEED(s->TouchUp(id, p));
}
void Input::TouchCancel(int id) {
    SNIPER_FEED(s->TouchCancel(id));
}
// Written without the macro so that a reset also gets through while the application is paused.
void Input::ResetInputAxes() {
    if (InputSystem* s = InputSystem::Get()) s->ResetInputAxes();
}

#undef SNIPER_FEED

}  // namespace engine
