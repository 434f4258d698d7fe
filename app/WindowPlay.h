#pragma once

#include <string>

#include "app/Commands.h"

namespace app {

// Returned by PlayInWindow when no window could open (the reason is in `whyNot`, and nothing of
// the data folder was touched): the caller decides whether to play headless instead.
inline constexpr int kNoWindow = -1;

// Plays the game in a window until it closes; the game's exit code, or kNoWindow.
int PlayInWindow(const GlobalOptions& options, std::string& whyNot);

// Whether the environment names a display a window could open on.
bool DisplayAvailable();

}  // namespace app
