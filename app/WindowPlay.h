#pragma once

#include <memory>
#include <string>

#include "app/Commands.h"

namespace app {

// Returned by PlayInWindow when no window could open (the reason is in `whyNot`, and nothing of
// the data folder was touched): the caller decides whether to play headless instead.
inline constexpr int kNoWindow = -1;

// Plays the game in a window until it closes; the game's exit code, or kNoWindow.
// With `record`, the player's input goes to that recording file (`sniper replay` plays it).
int PlayInWindow(const GlobalOptions& options, std::string& whyNot, const std::string& record = {});

// A window that shows a replay as it plays, at the game's pace; the player's input is not
// fed to the game (the recording's is).
class ReplayWindow {
public:
    // Null with the reason when no window can open.
    static std::unique_ptr<ReplayWindow> Open(std::string& whyNot);
    virtual ~ReplayWindow() = default;
    // Shows the frame just played; false once the window was closed.
    virtual bool Show() = 0;
};

// Whether the environment names a display a window could open on.
bool DisplayAvailable();

}  // namespace app
