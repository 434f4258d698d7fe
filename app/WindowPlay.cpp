#include "app/WindowPlay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "frontend/window/PrivateDisplay.h"
#include "frontend/window/WindowFrontEnd.h"

namespace app {

bool DisplayAvailable() {
    return frontend::DisplayNamed();
}

int PlayInWindow(const GlobalOptions& options, std::string& whyNot) {
    if (!DisplayAvailable()) {
        whyNot = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return kNoWindow;
    }
    // The window first: a run that cannot show itself must not have opened the player's store.
    std::string error;
    std::unique_ptr<frontend::WindowFrontEnd> window = frontend::WindowFrontEnd::Open(error);
    if (!window) {
        whyNot = error;
        return kNoWindow;
    }
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    if (!session) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    std::printf("sniper: playing in a window, data in %s (F3: frame times, Esc: pause)\n",
                session->dataFolder().string().c_str());
    std::fflush(stdout);
    session->Start();
    return window->Run(session->world(), session->platform());
}

}  // namespace app
