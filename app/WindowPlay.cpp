#include "app/WindowPlay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DeviceClock.h"
#include "frontend/window/WindowFrontEnd.h"

namespace app {

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

int PlayInWindow(const GlobalOptions& options) {
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    if (!session) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<frontend::WindowFrontEnd> window = frontend::WindowFrontEnd::Open(error);
    if (!window) {
        std::fprintf(stderr, "sniper: cannot play in a window: %s; playing headless instead.\n",
                     error.c_str());
        return kNoWindow;
    }
    std::printf("sniper: playing in a window, data in %s (F3: frame times, Esc: pause)\n",
                session->dataFolder().string().c_str());
    std::fflush(stdout);
    // A player at a window lives on the real calendar, unless the profile pins a date.
    if (!session->platform()->profile().device.dateTime) engine::DeviceClock::UseSystemClock();
    session->Start();
    return window->Run(session->world(), session->platform());
}

}  // namespace app
