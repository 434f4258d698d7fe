/*
 * Runs the game in a window for a player, or opens one in which a replay is shown. Playing opens
 * the window, then the session, then the recorder if one is asked for, and gives control to the
 * window's loop until it ends. Window and automation hook both hold a plain pointer to the
 * recorder, so both links are cut before the recording is finished.
 */
#include "app/WindowPlay.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DeviceClock.h"
#include "frontend/InputRecording.h"
#include "frontend/window/PrivateDisplay.h"
#include "frontend/window/WindowFrontEnd.h"

namespace app {

bool DisplayAvailable() {
    return frontend::DisplayNamed();
}

namespace {

// Keeps the front end's type out of the header: callers hold a ReplayWindow, and the window is
// destroyed with it.
class ShownReplay final : public ReplayWindow {
public:
    explicit ShownReplay(std::unique_ptr<frontend::WindowFrontEnd> window)
        : window_(std::move(window)) {}
    bool Show() override { return window_->Present(nullptr); }

private:
    std::unique_ptr<frontend::WindowFrontEnd> window_;
};

}  // namespace

std::unique_ptr<ReplayWindow> ReplayWindow::Open(std::string& whyNot) {
    if (!DisplayAvailable()) {
        whyNot = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    std::unique_ptr<frontend::WindowFrontEnd> window = frontend::WindowFrontEnd::Open(whyNot);
    if (!window) return nullptr;
    return std::make_unique<ShownReplay>(std::move(window));
}

int PlayInWindow(const GlobalOptions& options, std::string& whyNot, const std::string& record) {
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
    // Declared after the window and before the recorder, so on return the recorder is destroyed
    // first, then the session, then the window.
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    // Not kNoWindow: that code invites the caller to play headless, and the session has already
    // failed for another reason.
    if (!session) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<frontend::InputRecorder> recorder;
    if (!record.empty()) {
        // A null start leaves the recorder null as well, so one test below reports both kinds of
        // failure.
        const nlohmann::json start =
            frontend::RecordingStart(options.seed, session->world().config().frameTime,
                                     options.profile, session->platform(), error);
        if (!start.is_null()) recorder = frontend::InputRecorder::Open(record, start, error);
        if (!recorder) {
            std::fprintf(stderr, "sniper: %s\n", error.c_str());
            return 2;
        }
        // Escape taps the pause button through the automation path: recorded there.
        engine::UiAutomation::Get()->onFeed = [r = recorder.get()](char kind, int id,
                                                                   engine::Vector2 p) {
            r->Add(kind, id, p.x, p.y);
        };
        window->recorder = recorder.get();
    }
    std::printf("sniper: playing in a window, data in %s (F3: frame times, Esc: pause)%s\n",
                session->dataFolder().string().c_str(),
                record.empty() ? "" : ("; recording to " + record).c_str());
    // When stdout is a pipe or a file, the line would otherwise stay in the buffer while the game
    // plays.
    std::fflush(stdout);
    // A player at a window lives on the real calendar, unless the profile pins a date or the
    // play is recorded (a replay must see the same days, and recordings keep no calendar).
    if (!session->platform()->profile().device.dateTime && record.empty())
        engine::DeviceClock::UseSystemClock();
    session->Start();
    const int code = window->Run(session->world(), session->platform());
    if (recorder) {
        engine::UiAutomation::Get()->onFeed = nullptr;
        window->recorder = nullptr;
        if (!recorder->Finish(error)) {
            std::fprintf(stderr, "sniper: %s: %s\n", record.c_str(), error.c_str());
            // A game that ended well but whose recording could not be finished gives 3; a non-zero
            // code from the game itself is kept.
            return code == 0 ? 3 : code;
        }
        std::printf("sniper: recorded %d frames to %s (game hash %016llx)\n",
                    recorder->fingerprint().frames(), record.c_str(),
                    static_cast<unsigned long long>(recorder->hash()));
    }
    return code;
}

}  // namespace app
