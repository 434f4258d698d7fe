/*
 * Quit only records a flag and an exit code to be polled; resetting also drops the listeners of
 * all three events.
 */
#include "engine/core/Application.h"

namespace engine {

void Application::Quit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Application::Reset_() {
    targetFrameRate = -1;
    isPaused = false;
    quitRequested_ = false;
    exitCode_ = 0;
    pauseChanged.Clear();
    quitting.Clear();
    lowMemory.Clear();
}

}  // namespace engine
