#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The application's life as the platform drives it: quit, the activity's pause and resume
// handlers (the world tells every behaviour), and the low-memory warning. Main thread only.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    virtual void Quit(int exitCode = 0) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void RaiseLowMemory() = 0;
    // Another activity covers the app, as a full-screen advertisement does on a phone: the app
    // is paused, and gets no input, until Uncover. `what` names the cover for the screen and the
    // log; `onClose` runs when the player presses its close control.
    virtual void Cover(std::string_view what, std::function<void()> onClose) = 0;
    virtual void Uncover() = 0;
};

}  // namespace engine
