#pragma once

#include <memory>

namespace engine {
class DesktopPlatform;
}

namespace frontend {

class SdlAudioOutput;

// What the window adds to the simulated sound and haptics while it runs: the mix goes to the
// sound device, and haptic pulses rumble a connected game controller. Without a device the game
// plays silent after one message; without a controller a pulse is only its event-log line.
class WindowSound {
public:
    explicit WindowSound(engine::DesktopPlatform* platform);
    ~WindowSound();
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    bool audible() const { return output_ != nullptr; }

private:
    void Rumble();

    engine::DesktopPlatform* platform_;
    std::unique_ptr<SdlAudioOutput> output_;
    void* controller_ = nullptr;  // SDL_GameController*
    bool controllersUp_ = false;
};

}  // namespace frontend
