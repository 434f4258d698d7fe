#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// The world's input state, latched once per frame in the input phase (OnFrameStart): whatever
// was fed before the frame is what the whole frame sees, and the per-frame parts (pressed and
// released this frame, axis values, deltas) are cleared at the next latch. Feeding is for the
// front end, scripts and on-screen controls; game code reads through Input.
//
// Pointer events queued for the event system are processed just before the latch, so an
// on-screen control pressed by a finger counts in the same frame as the finger.
class InputSystem : public WorldSystem {
public:
    static InputSystem* Get();   // created on first use
    static InputSystem* Find();  // if it exists

    // Reading (this frame).
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetKey(KeyCode key) const { return key_(key).held; }
    bool GetKeyDown(KeyCode key) const { return key_(key).down; }
    bool GetKeyUp(KeyCode key) const { return key_(key).up; }
    bool anyKey() const;
    bool anyKeyDown() const;
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    bool IsFingerDown(int fingerId) const;

    // Feeding (seen from the next latch on).
    void SetAxis(std::string_view name, float value);  // this frame's value, last one wins
    void AddAxis(std::string_view name, float delta);  // summed over the frame (drag deltas)
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void SetMousePosition(Vector2 position);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void AddMouseScroll(Vector2 delta);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // Releases everything held and zeroes the axes (focus lost, scene change).
    void ResetInputAxes();

    // The value fed to an axis since the last latch, if any: what a recording of the input
    // keeps of a script's SetAxis.
    bool PendingAxis(std::string_view name, float& value) const;

    void Latch();
    void OnFrameStart() override;
    void OnApplicationPause(bool paused) override {
        if (paused) ResetInputAxes();
    }

private:
    // A switch fed press/release events: `pending*` collects them in order until the latch.
    struct Switch {
        bool held = false, down = false, up = false;
        bool pendingHeld = false, pendingDown = false, pendingUp = false;
        void Press() {
            if (!pendingHeld) {
                pendingHeld = true;
                pendingDown = true;
            }
        }
        void Release() {
            if (pendingHeld) {
                pendingHeld = false;
                pendingUp = true;
            }
        }
        void Latch() {
            held = pendingHeld;
            down = pendingDown;
            up = pendingUp;
            pendingDown = pendingUp = false;
        }
    };
    struct Named {
        uint64_t hash;
        std::string name;
        Switch button;
        float value = 0.0f;
        float pending = 0.0f;
        bool pendingSet = false;
    };
    struct Finger {
        int id = 0;
        bool down = false;  // as last latched
        bool pendingBegan = false, pendingEnded = false, pendingCanceled = false;
        bool endNextFrame = false;  // began and ended in one frame: shown as two frames
        Vector2 pendingPosition, position, start;
        bool gone = false;
    };

    Named* FindNamed_(std::string_view name);
    const Named* FindNamed_(std::string_view name) const;
    Named& Named_(std::string_view name);
    Finger& Finger_(int id);
    const Switch& key_(KeyCode key) const;
    float KeyAxis_(uint64_t hash) const;

    std::vector<Named> named_;
    std::array<Switch, static_cast<size_t>(KeyCode::Count_)> keys_{};
    std::array<Switch, 3> mouseButtons_{};
    Vector2 pendingMouse_, mousePosition_, mouseDelta_, pendingScroll_, scroll_;
    bool mouseKnown_ = false;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

}  // namespace engine
