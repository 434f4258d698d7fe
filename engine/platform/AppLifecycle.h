#pragma once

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
};

}  // namespace engine
