/*
 * Gathers key, button, axis, mouse and touch events in pending fields, which Latch turns into the
 * values that the getters return. OnFrameStart drives this: it lets the event system run its
 * queued pointer events, then latches. Named axes and buttons share one list whose entries appear
 * when a name is first fed, while keys and mouse buttons sit in fixed arrays. Fingers are
 * longer-lived records from which Latch rebuilds the touch list. PendingAxis and IsFingerDown also
 * look at pending state, and ResetInputAxes clears both sides at once.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
constexpr uint64_t kHorizontal = HashName("Horizontal");
constexpr uint64_t kVertical = HashName("Vertical");
}  // namespace

// Null when there is no current world, so callers have to check even though the system itself is
// created on demand.
InputSystem* InputSystem::Get() {
    World* w = World::current();
    return w ? w->GetOrAddSystem<InputSystem>() : nullptr;
}

InputSystem* InputSystem::Find() {
    World* w = World::current();
    return w ? w->GetSystem<InputSystem>() : nullptr;
}

InputSystem::Named* InputSystem::FindNamed_(std::string_view name) {
    const uint64_t h = HashName(name);
    for (Named& n : named_)
        if (n.hash == h && n.name == name) return &n;
    return nullptr;
}

const InputSystem::Named* InputSystem::FindNamed_(std::string_view name) const {
    // The non-const overload only searches, so dropping const here modifies nothing.
    return const_cast<InputSystem*>(this)->FindNamed_(name);
}

// Adding an entry can reallocate named_, so the returned reference holds only until the next call
// that adds a name.
InputSystem::Named& InputSystem::Named_(std::string_view name) {
    if (Named* n = FindNamed_(name)) return *n;
    named_.push_back(Named{HashName(name), std::string(name), {}, 0.0f, 0.0f, false});
    return named_.back();
}

const InputSystem::Switch& InputSystem::key_(KeyCode key) const {
    // Shared all-false switch for codes outside the array, so such a key reads as neither held,
    // pressed nor released.
    static const Switch none;
    const size_t i = static_cast<size_t>(key);
    return i < keys_.size() ? keys_[i] : none;
}

// Opposite directions cancel: with D and LeftArrow held the result is 1 - 1 = 0. Two keys for the
// same direction count once, so D with RightArrow is still 1.
float InputSystem::KeyAxis_(uint64_t hash) const {
    auto held = [this](KeyCode a, KeyCode b) { return key_(a).held || key_(b).held; };
    if (hash == kHorizontal)
        return (held(KeyCode::RightArrow, KeyCode::D) ? 1.0f : 0.0f) -
               (held(KeyCode::LeftArrow, KeyCode::A) ? 1.0f : 0.0f);
    if (hash == kVertical)
        return (held(KeyCode::UpArrow, KeyCode::W) ? 1.0f : 0.0f) -
               (held(KeyCode::DownArrow, KeyCode::S) ? 1.0f : 0.0f);
    return 0.0f;
}

// A name without an entry is worked out from the latched keys, and gives 0 unless it is one of the
// two key axes.
float InputSystem::GetAxisRaw(std::string_view name) const {
    if (const Named* n = FindNamed_(name)) return n->value;
    return KeyAxis_(HashName(name));
}

// Asking for an unknown name gives false and adds no entry.
bool InputSystem::GetButton(std::string_view name) const {
    const Named* n = FindNamed_(name);
    return n && n->button.held;
}
bool InputSystem::GetButtonDown(std::string_view name) const {
    const Named* n = FindNamed_(name);
    return n && n->button.down;
}
bool InputSystem::GetButtonUp(std::string_view name) const {
    const Named* n = FindNamed_(name);
    return n && n->button.up;
}

bool InputSystem::anyKey() const {
    for (const Switch& s : keys_)
        if (s.held) return true;
    for (const Switch& s : mouseButtons_)
        if (s.held) return true;
    return false;
}

// Can be true while anyKey is false: a press and release between two latches leave down and up set
// but held clear.
bool InputSystem::anyKeyDown() const {
    for (const Switch& s : keys_)
        if (s.down) return true;
    for (const Switch& s : mouseButtons_)
        if (s.down) return true;
    return false;
}

bool InputSystem::GetMouseButton(int b) const {
    // The range test must come first, since it guards the index into the three-element array.
    return b >= 0 && b < 3 && mouseButtons_[b].held;
}
bool InputSystem::GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && mouseButtons_[b].down;
}
bool InputSystem::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && mouseButtons_[b].up;
}

Touch InputSystem::GetTouch(int index) const {
    // The default Touch has finger 0 and phase Began, so it looks like a real one; loop up to
    // touchCount() instead of testing the result.
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<size_t>(index)];
}

// Counts a finger fed since the last latch, and one whose end is pending still counts until the
// latch that reports it.
bool InputSystem::IsFingerDown(int fingerId) const {
    for (const Finger& f : fingers_)
        if (f.id == fingerId && !f.gone && (f.down || f.pendingBegan)) return true;
    return false;
}

// Must be asked before Latch, which clears pendingSet. On false, value is left untouched.
bool InputSystem::PendingAxis(std::string_view name, float& value) const {
    const Named* n = FindNamed_(name);
    if (n == nullptr || !n->pendingSet) return false;
    value = n->pending;
    return true;
}

void InputSystem::SetAxis(std::string_view name, float value) {
    Named& n = Named_(name);
    n.pending = value;
    // The flag marks the axis as fed, not the number, so feeding 0 still overrides the keys.
    n.pendingSet = true;
}

void InputSystem::AddAxis(std::string_view name, float delta) {
    Named& n = Named_(name);
    // Adds to whatever is pending, including a SetAxis: setting 0.5 and then adding 0.25 gives
    // 0.75. Latch zeroes pending, so each frame's sum starts afresh.
    n.pending += delta;
    n.pendingSet = true;
}

void InputSystem::PressButton(std::string_view name) {
    Named_(name).button.Press();
}
void InputSystem::ReleaseButton(std::string_view name) {
    Named_(name).button.Release();
}

void InputSystem::PressKey(KeyCode key) {
    const size_t i = static_cast<size_t>(key);
    // None is refused so that it can never make anyKey true.
    if (i < keys_.size() && key != KeyCode::None) keys_[i].Press();
}
void InputSystem::ReleaseKey(KeyCode key) {
    const size_t i = static_cast<size_t>(key);
    if (i < keys_.size() && key != KeyCode::None) keys_[i].Release();
}

void InputSystem::SetMousePosition(Vector2 p) {
    pendingMouse_ = p;
    if (!mouseKnown_) {
        mousePosition_ = p;  // no jump from the origin on the first report
        mouseKnown_ = true;
    }
}
void InputSystem::PressMouseButton(int b) {
    if (b >= 0 && b < 3) mouseButtons_[b].Press();
}
void InputSystem::ReleaseMouseButton(int b) {
    if (b >= 0 && b < 3) mouseButtons_[b].Release();
}
void InputSystem::AddMouseScroll(Vector2 d) {
    pendingScroll_ += d;
}

// Skips records marked gone, so an id reused right after its touch ended gets a fresh record. The
// push_back may move the others, so don't keep the reference across calls.
InputSystem::Finger& InputSystem::Finger_(int id) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.gone) return f;
    fingers_.push_back(Finger{});
    fingers_.back().id = id;
    return fingers_.back();
}

void InputSystem::TouchDown(int id, Vector2 p) {
    Finger& f = Finger_(id);
    if (f.down || f.pendingBegan) {
        if (!f.pendingEnded && !f.pendingCanceled) {
            f.pendingPosition = p;  // a second down without an up: the finger moved
            return;
        }
    }
    f.pendingBegan = true;
    f.pendingEnded = f.pendingCanceled = false;
    // start is not changed by later moves; Latch reports it as rawPosition.
    f.start = f.pendingPosition = p;
}

// Moves for unknown or already ended fingers are dropped. Only the last position before a latch
// counts: from x = 10, moves to 14 and then 17 give one delta of 7.
void InputSystem::TouchMove(int id, Vector2 p) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.gone && (f.down || f.pendingBegan) && !f.pendingEnded &&
            !f.pendingCanceled)
            f.pendingPosition = p;
}

void InputSystem::TouchUp(int id, Vector2 p) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.gone && (f.down || f.pendingBegan)) {
            f.pendingPosition = p;
            f.pendingEnded = true;
        }
}

// Takes no position, so the touch ends at the last one fed. If an up is pending as well, Latch
// picks Canceled.
void InputSystem::TouchCancel(int id) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.gone && (f.down || f.pendingBegan)) f.pendingCanceled = true;
}

// Acts immediately and drops pending events too, so no release is reported, and a key still held
// down reads as up until it is pressed again. Mouse position and fingers are left alone.
void InputSystem::ResetInputAxes() {
    for (Named& n : named_) {
        n.button = Switch{};
        n.value = n.pending = 0.0f;
        n.pendingSet = false;
    }
    for (Switch& s : keys_)
        s = Switch{};
    for (Switch& s : mouseButtons_)
        s = Switch{};
    pendingScroll_ = scroll_ = mouseDelta_ = Vector2::zero;
}

void InputSystem::Latch() {
    for (Named& n : named_) {
        n.button.Latch();
        n.value = n.pendingSet ? n.pending : KeyAxis_(n.hash);
        n.pending = 0.0f;
        n.pendingSet = false;
    }
    for (Switch& s : keys_)
        s.Latch();
    for (Switch& s : mouseButtons_)
        s.Latch();
    // The delta has to be taken before mousePosition_ is overwritten on the next line.
    mouseDelta_ = pendingMouse_ - mousePosition_;
    mousePosition_ = pendingMouse_;
    scroll_ = pendingScroll_;
    pendingScroll_ = Vector2::zero;

    // These fingers had their final phase shown by the previous latch, so their records can go
    // now.
    std::erase_if(fingers_, [](const Finger& f) { return f.gone; });
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.rawPosition = f.start;
        t.deltaTime = Time::unscaledDeltaTime;
        if (f.endNextFrame) {
            // Came down and went up within one frame: the end shows the frame after the start.
            t.phase = f.pendingCanceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.position = f.position;
            f.endNextFrame = false;
            f.gone = true;
            f.down = false;
        } else if (f.pendingBegan) {
            // Tested before the pending end so that a quick tap still shows Began. Down at x = 10
            // and up at x = 12 before one latch gives Began at 12 with rawPosition 10, then Ended
            // at 12 on the next latch.
            t.phase = TouchPhase::Began;
            f.position = f.pendingPosition;
            t.position = f.position;
            f.down = true;
            if (f.pendingEnded || f.pendingCanceled) {
                f.endNextFrame = true;
                f.pendingEnded = false;  // pendingCanceled stays to pick the end's phase
            }
        } else if (f.pendingEnded || f.pendingCanceled) {
            t.phase = f.pendingCanceled ? TouchPhase::Canceled : TouchPhase::Ended;
            // The lift position may differ from the last latched one, so the final touch carries
            // that last movement.
            t.deltaPosition = f.pendingPosition - f.position;
            f.position = f.pendingPosition;
            t.position = f.position;
            f.gone = true;
            f.down = false;
        } else if (f.down) {
            t.deltaPosition = f.pendingPosition - f.position;
            t.phase = t.deltaPosition.x != 0 || t.deltaPosition.y != 0 ? TouchPhase::Moved
                                                                       : TouchPhase::Stationary;
            f.position = f.pendingPosition;
            t.position = f.position;
        } else {
            continue;
        }
        f.pendingBegan = false;
        if (!f.endNextFrame) f.pendingEnded = f.pendingCanceled = false;
        touches_.push_back(t);
    }
}

void InputSystem::OnFrameStart() {
    // On-screen controls are fed by pointer events; let them land before the latch.
    if (World* w = World::current())
        if (EventSystem* es = w->GetSystem<EventSystem>()) es->ProcessQueuedEvents();
    Latch();
}

}  // namespace engine
