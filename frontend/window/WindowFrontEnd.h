#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/sim/SimAds.h"

namespace engine {
class DesktopPlatform;
class World;
}  // namespace engine

namespace frontend {

class GlRenderer;
class GlWindow;
class InputRecorder;

// Names of what the window feeds for a level-viewing camera: W/A/S/D arrive as keys (and so as
// the "Horizontal" and "Vertical" axes), the right mouse button as mouse button 1, and while it
// is held the mouse's movement in pixels goes to these axes instead of the touch controls.
inline constexpr const char* kViewerLookX = "Viewer Look X";
inline constexpr const char* kViewerLookY = "Viewer Look Y";

// Plays the game in a resizable window: the mouse is a pointer on the interface (so the touch
// controls' pads and buttons work as under a finger), Escape presses the pause button, F3 shows
// frame times, losing focus pauses the application as a phone does, and the platform's dialogs
// and toasts appear on screen. Addresses the game opens go to the desktop (`xdg-open`) only when
// the player's click opened them.
class WindowFrontEnd {
public:
    // Null with a reason when no window can open (no display, no OpenGL 3.3).
    static std::unique_ptr<WindowFrontEnd> Open(std::string& error);
    ~WindowFrontEnd();

    // Runs frames on the real clock until the window closes or the game quits (or, for tests,
    // `maxFrames` frames have run); returns the application's exit code.
    int Run(engine::World& world, engine::DesktopPlatform* platform, int maxFrames = -1);

    // Replays: shows the frame just played and waits out the rest of its frame time, so the
    // game runs at its own pace; the player's input is read only for closing the window (and F3).
    // False once the window was closed.
    bool Present(engine::DesktopPlatform* platform);

    GlRenderer& renderer() { return *renderer_; }

    // Set when `--quality` chose this run's picture quality: Run keeps it instead of the
    // player's stored one (which it does not change).
    static bool qualityFromCommandLine;

    // Set before Run: every input the window feeds the game goes to the recording too, and
    // frames step on the simulated clock (paced to the wall clock), so a replay repeats them.
    InputRecorder* recorder = nullptr;

    // What hands a clicked address to the desktop; `xdg-open` unless replaced (tests).
    std::function<void(const std::string& address)> opener;

    // The pause button's path; Escape clicks it (or the pause screen's resume when paused).
    static constexpr const char* kPauseButton = "MissionCanvas/MissionUi/PauseBtn";
    static constexpr const char* kResumeButton =
        "MissionCanvas/MissionUi/PauseScreen/PauseScreenResumeBtn";

private:
    WindowFrontEnd() = default;

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    bool focused_ = true;
    bool rightHeld_ = false;
    std::chrono::steady_clock::time_point nextFrame_{};
    void Pace(double frameTime);
    // SDL's finger ids (large, per device) as the small pointer ids the event system and
    // Input's touches use; -1 when all ten are taken.
    int FingerPointer(long long finger, bool down);
    void ReleaseFinger(long long finger);
    static constexpr int kFingers = 10;
    long long fingers_[kFingers] = {};
    bool fingerUsed_[kFingers] = {};
    std::vector<sdk::sim::ShownBanner> banners_;  // scratch, kept so a frame allocates nothing
};

// Whether an address may go to the desktop's opener: web addresses only, nothing a shell
// would read specially.
bool IsOpenableAddress(const std::string& address);

}  // namespace frontend
