/*
 * Puts the game in an SDL window: it turns mouse, touch and key events into the game's input,
 * steps the world, draws it and paces the frames. Open builds the window and then the renderer;
 * after that either Run owns the loop until the game ends, or an outside loop calls Present for
 * drawing and pacing alone. Both draw in the view that the shown banners leave. A pass of Run
 * polls events, steps the world, applies changes of quality and size, then draws. The recorder,
 * when set, is told of inputs and size changes in the order they are applied.
 */
#include "frontend/window/WindowFrontEnd.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <thread>
#include "engine/automation/UiAutomation.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/model/ModelFile.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/ModelTable.h"
#include "engine/ui/EventSystem.h"
#include "frontend/InputRecording.h"
#include "frontend/window/GlRenderer.h"
#include "frontend/window/GlWindow.h"
#include "frontend/window/WindowSound.h"
#include "frontend/window/WindowView.h"
#include "settings/QualityPreference.h"

// The environment of this process, passed on so the opener finds the same display and session
// settings. POSIX leaves its declaration to the program.
extern char** environ;

namespace frontend {

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system's time cannot make a measured span negative or
// huge.
double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Matches the letter the player's layout gives, not the key's position on the board. On false, out
// is left untouched, so a caller may read it only after true.
bool KeyFor(SDL_Keycode key, engine::KeyCode& out) {
    switch (key) {
        case SDLK_w:
            out = engine::KeyCode::W;
            return true;
        case SDLK_a:
            out = engine::KeyCode::A;
            return true;
        case SDLK_s:
            out = engine::KeyCode::S;
            return true;
        case SDLK_d:
            out = engine::KeyCode::D;
            return true;
        default:
            return false;
    }
}

// Hands an address to the desktop without a shell, and reaps the opener so no zombie stays.
void OpenOnDesktop(const std::string& address) {
    pid_t pid = 0;
    // The argument list of posix_spawnp wants pointers to writable characters, so the name and the
    // address are copied to local storage. The address is one argument of its own, whatever it
    // contains.
    char opener[] = "xdg-open";
    std::string copy = address;
    char* argv[] = {opener, copy.data(), nullptr};
    // posix_spawnp returns the error number itself, zero meaning started; it is not reported as
    // -1. Its "p" looks the opener up in PATH.
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        engine::Debug::LogWarning("[Window] cannot start xdg-open for ", address);
        return;
    }
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

// Only Low maps to Low; another level added to the preference would draw as High until it is given
// a case here.
GlRenderer::Quality ToRenderer(QualityPreference::Level level) {
    return level == QualityPreference::Level::Low ? GlRenderer::Quality::Low
                                                  : GlRenderer::Quality::High;
}

}  // namespace

// Run reads this once, at its start, so it has to be set before then. It holds back only the first
// load of the stored level.
bool WindowFrontEnd::qualityFromCommandLine = false;

// The scheme must be in lower case, and one space, control character, quote, backquote or
// backslash anywhere refuses the whole address. An empty string fails the scheme test.
bool IsOpenableAddress(const std::string& address) {
    if (!(address.starts_with("https://") || address.starts_with("http://"))) return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes of non-ASCII letters would be negative where char is signed and
        // count as control characters: 0xC3 would be -61, below the space's 32, instead of 195.
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '`' ||
               c == '\\';
    });
}

// Returns null when either part fails, with error passed to the call that failed. The window comes
// first because the renderer needs its GL context; a half-built object is cleaned up by the
// destructor, which copes with an empty pointer.
std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(std::string& error) {
    std::unique_ptr<WindowFrontEnd> f(new WindowFrontEnd());
    GlWindow::Options options;
    options.width = engine::Screen::width;
    options.height = engine::Screen::height;
    f->window_ = GlWindow::Open(options, error);
    if (!f->window_) return nullptr;
    f->renderer_ = GlRenderer::Create(error);
    if (!f->renderer_) return nullptr;
    return f;
}

// The reverse of the order in Open: the renderer has to go while the window's GL context still
// exists.
WindowFrontEnd::~WindowFrontEnd() {
    renderer_.reset();
    window_.reset();
}

// Sleeps until the next slot of a fixed schedule, so small delays do not add up. With 20 ms frames
// and a first call at 0, the slots are 20, 40, 60 and 80: a call at 30 sleeps until 40, one at 65
// returns at once, and one at 70 sleeps until 80. A call more than 80 ms behind its last slot
// starts a new schedule from now.
void WindowFrontEnd::Pace(double frameTime) {
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime));
    const Clock::time_point now = Clock::now();
    // Behind by more than a few frames (a stall): start counting again rather than rush.
    if (nextFrame_ == Clock::time_point{} || now - nextFrame_ > 4 * step) nextFrame_ = now;
    nextFrame_ += step;
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
}

// For a loop that steps the world itself. Events are drained so that the window stays responsive,
// but apart from quitting and F3 they are dropped and never reach the game. False means the player
// closed the window and the caller should stop.
bool WindowFrontEnd::Present(engine::DesktopPlatform* platform) {
    renderer_->SetPlatform(platform);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F3)
            renderer_->showOverlay = !renderer_->showOverlay;
    }
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    ShownBanners(banners_);
    renderer_->Render(ViewFor(w, h, banners_));
    window_->Swap();
    // A step of zero length, as before the first frame, would give no pause at all, so a sixtieth
    // of a second stands in.
    Pace(engine::Time::unscaledDeltaTime > 0 ? engine::Time::unscaledDeltaTime : 1.0 / 60.0);
    return true;
}

// Maps SDL's finger ids, which can be any large number, to small slots that serve as the game's
// pointer ids. A known finger keeps its slot while it is down; a new one gets the lowest free
// slot, and only on a press. With slots 0 and 1 taken and 0 released, the next finger becomes 0.
// The result is -1 when all slots are taken or when an unknown finger moves or lifts.
int WindowFrontEnd::FingerPointer(long long finger, bool down) {
    for (int i = 0; i < kFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) return i;
    if (!down) return -1;
    for (int i = 0; i < kFingers; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    return -1;
}

// Frees the slot for the next finger. An id without a slot changes nothing, so it may be called
// for a finger that was turned away.
void WindowFrontEnd::ReleaseFinger(long long finger) {
    for (int i = 0; i < kFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) fingerUsed_[i] = false;
}

int WindowFrontEnd::Run(engine::World& world, engine::DesktopPlatform* platform, int maxFrames) {
    renderer_->SetPlatform(platform);
    WindowSound sound(platform);
    // Set while the frame that processes the player's click runs: only then may an address
    // the game opens reach the desktop.
    bool playerClickInFrame = false;
    // The handler captures a local of this call by reference, so it must be taken off the platform
    // before Run returns. A set opener replaces the desktop's, but only after both checks have
    // passed.
    if (platform != nullptr)
        platform->urlHandler = [this, &playerClickInFrame](const std::string& address) {
            if (!playerClickInFrame)
                engine::Debug::Log("[Window] address not opened (no click of the player): ",
                                   address);
            else if (!IsOpenableAddress(address))
                engine::Debug::LogWarning("[Window] not opening ", address, ": not a web address");
            else
                (opener ? opener : OpenOnDesktop)(address);
        };

    // A simulated phone's notch and rounded corners (the profile's safe area) stay the same
    // share of the screen at any window size, so the safe-area panels can be seen at work.
    const float sw = static_cast<float>(std::max(1, engine::Screen::width));
    const float sh = static_cast<float>(std::max(1, engine::Screen::height));
    // Read before the first resize, which overwrites both the size and the safe area. On a screen
    // 2000 wide with a safe area from 100 to 1900, the left and right insets are 0.05 each; a
    // window 1000 wide then gets 50 on either side and 900 between.
    const engine::Rect safe = engine::Screen::safeArea;
    const float insetL = safe.x / sw, insetB = safe.y / sh;
    const float insetR = (sw - safe.xMax()) / sw, insetT = (sh - safe.yMax()) / sh;
    int w = 0, h = 0;
    WindowView view;
    // The game's screen is the window less the strips of the banners shown now; it follows a
    // new window size and a banner that comes or goes (a change of screens), and the recording
    // keeps every change, so a replay lays out as this run did.
    auto resize = [&](bool force) {
        window_->DrawableSize(w, h);
        ShownBanners(banners_);
        const WindowView next = ViewFor(w, h, banners_);
        if (!force && next == view) return;
        view = next;
        engine::Screen::SetResolution(w, view.viewHeight());
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        engine::Screen::safeArea =
            view.SafeArea(engine::Rect(insetL * fw, insetB * fh, fw * (1.0f - insetL - insetR),
                                       fh * (1.0f - insetB - insetT)));
        if (recorder != nullptr) {
            const engine::Rect& a = engine::Screen::safeArea;
            char area[96];
            // Nine significant digits are enough to read a float back exactly, so a replay gets
            // the same safe area to the last bit.
            std::snprintf(area, sizeof(area), "%.9g %.9g %.9g %.9g", a.x, a.y, a.width, a.height);
            recorder->Add('r', w, static_cast<float>(view.viewHeight()), 0, area);
        }
    };
    resize(true);
    // The player's stored choice, unless this run was started with its own; a choice made in
    // the settings screen during the run counts either way, from the next frame.
    if (!qualityFromCommandLine) renderer_->SetQuality(ToRenderer(QualityPreference::Load()));
    // Remembered so the loop can compare a counter each frame and load the preference only when it
    // has moved.
    uint32_t qualityChanges = QualityPreference::changes();
    // A scene whose models do not read must not play: the player would fight the invisible.
    // Each scene's models load as it arrives, before its first frame is drawn.
    std::string refusal;
    auto loadModels = [&refusal](engine::Scene& scene) {
        engine::content::ContentErrors errors;
        // The load stands first in the condition, so a scene's models are loaded even after an
        // earlier scene was refused; only the first refusal is kept for the message.
        if (engine::LoadSceneModels(scene, engine::ModelTable::Default(),
                                    engine::ModelLibrary::Default(), errors) ||
            !refusal.empty())
            return;
        const engine::content::ContentError& e = errors.all().front();
        refusal = "the scene \"" + scene.name() + "\" cannot start: " + e.file + ": " + e.reason;
    };
    // Scenes that are already loaded will not raise sceneLoaded again, so they are gone through by
    // hand before subscribing.
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i)) loadModels(*scene);
    const auto sceneToken =
        world.sceneLoaded.Add([&loadModels](engine::Scene* scene, engine::LoadSceneMode) {
            if (scene != nullptr) loadModels(*scene);
        });
    bool running = true;
    GlRenderer::FrameTimes times;
    Clock::time_point last = Clock::now();
    int frames = 0;
    // A negative maxFrames means no limit, and then frames is not counted. Otherwise each pass
    // counts, including those spent waiting without focus.
    while (running && !engine::Application::quitRequested() &&
           (maxFrames < 0 || frames++ < maxFrames)) {
        const Clock::time_point frameStart = Clock::now();
        bool clicked = false;
        // Fetched anew on every pass, since a change of scenes may replace it, and it may be null;
        // the cases below check for that before using it.
        engine::EventSystem* es = engine::EventSystem::current();
        SDL_Event e;
        auto toScreen = [&view](int x, int y) {
            return view.ToScreen(static_cast<float>(x), static_cast<float>(y));
        };
        // Window coordinates are in points; the drawable may have more pixels (scaled
        // displays).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_->window(), &ww, &wh);
        // Pixels per point. In a window 800 points wide with a drawable of 1600 pixels, px is 2
        // and a mouse at 100 becomes pixel 200. The max keeps a window of zero size from dividing
        // by zero.
        const float px = static_cast<float>(w) / static_cast<float>(std::max(1, ww));
        const float py = static_cast<float>(h) / static_cast<float>(std::max(1, wh));
        auto mouse = [&](int x, int y) {
            return toScreen(static_cast<int>(static_cast<float>(x) * px),
                            static_cast<int>(static_cast<float>(y) * py));
        };
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        resize(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
                        focused_ = false;
                        if (recorder != nullptr && platform != nullptr) recorder->Add('f', 0, 0);
                        if (platform != nullptr)
                            platform->Pause();
                        else
                            world.SetApplicationPause(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
                        focused_ = true;
                        if (recorder != nullptr && platform != nullptr) recorder->Add('f', 0, 1);
                        if (platform != nullptr)
                            platform->Resume();
                        else
                            world.SetApplicationPause(false);
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Fingers are pointers of their own, as on a phone: one looks while
                    // another holds the fire control. SDL's copies of them as mouse events
                    // are skipped below.
                    const float fy = e.tfinger.y * static_cast<float>(h);
                    const engine::Vector2 p(e.tfinger.x * static_cast<float>(w),
                                            static_cast<float>(h - view.bottom) - fy);
                    // A finger put down on a banner's strip touches the banner, not the game.
                    const bool onStrip = e.type == SDL_FINGERDOWN && !view.InView(fy);
                    // A finger that lands on a strip gets no slot, so its later moves and lift
                    // find none either and the whole gesture stays away from the game, even if it
                    // slides into the view.
                    const int id =
                        onStrip ? -1 : FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                    if (id < 0 || es == nullptr || renderer_->dialogShown()) {
                        // The slot is given back although the game is not told of the lift;
                        // otherwise it would stay taken and there would be one pointer fewer for
                        // later touches.
                        if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
                        break;
                    }
                    if (e.type == SDL_FINGERDOWN) {
                        engine::Input::TouchDown(id, p);
                        es->PointerDown(id, p);
                    } else if (e.type == SDL_FINGERMOTION) {
                        engine::Input::TouchMove(id, p);
                        es->PointerMove(id, p);
                    } else {
                        engine::Input::TouchUp(id, p);
                        es->PointerUp(id, p);
                        ReleaseFinger(e.tfinger.fingerId);
                        clicked = true;
                    }
                    break;
                }
                case SDL_MOUSEMOTION: {
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    const engine::Vector2 p = mouse(e.motion.x, e.motion.y);
                    engine::Input::SetMousePosition(p);
                    // While the right button is held, movement turns the viewer's look and the
                    // event system gets no moves. The vertical part is negated because SDL counts
                    // downwards.
                    if (rightHeld_) {
                        engine::Input::AddAxis(kViewerLookX, static_cast<float>(e.motion.xrel));
                        engine::Input::AddAxis(kViewerLookY, static_cast<float>(-e.motion.yrel));
                        if (recorder != nullptr) {
                            recorder->Add('p', 0, p.x, p.y);
                            recorder->Add('+', 0, static_cast<float>(e.motion.xrel), 0,
                                          kViewerLookX);
                            recorder->Add('+', 0, static_cast<float>(-e.motion.yrel), 0,
                                          kViewerLookY);
                        }
                    } else if (es != nullptr && !renderer_->dialogShown()) {
                        es->PointerMove(engine::EventSystem::kMouseLeft, p);
                        // 'm' marks a move the event system was given too; 'p' marks one that only
                        // set the mouse position.
                        if (recorder != nullptr) recorder->Add('m', 0, p.x, p.y);
                    } else if (recorder != nullptr) {
                        recorder->Add('p', 0, p.x, p.y);
                    }
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    const engine::Vector2 p = mouse(e.button.x, e.button.y);
                    engine::Input::SetMousePosition(p);
                    if (e.button.button == SDL_BUTTON_RIGHT) {
                        rightHeld_ = down;
                        if (recorder != nullptr) {
                            recorder->Add('p', 0, p.x, p.y);
                            recorder->Add('b', 1, down ? 1.0f : 0.0f);
                        }
                        if (down)
                            engine::Input::PressMouseButton(1);
                        else
                            engine::Input::ReleaseMouseButton(1);
                        break;
                    }
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    // The order of these checks is the order of layers: the advertisement, then
                    // the system dialog, then the banners' strips, then the game. The first that
                    // applies takes the click and the rest do not see it.
                    if (renderer_->coverShown()) {
                        // The advertisement has the screen: only its close control answers.
                        if (!down && platform != nullptr && renderer_->CoverCloseAt(p))
                            platform->PressCoverClose();
                        break;
                    }
                    if (renderer_->dialogShown()) {
                        // The system dialog is modal: the game sees nothing of this click.
                        const int button = renderer_->DialogButtonAt(p);
                        const auto* open = platform != nullptr ? platform->openDialog() : nullptr;
                        if (recorder != nullptr) recorder->Add('p', 0, p.x, p.y);
                        // The button answers on release. The flag is raised around the call
                        // because the dialog's answer may ask for an address at once, outside the
                        // world's step. The press is recorded first, while open is known to be
                        // valid.
                        if (!down && button >= 0 && open != nullptr) {
                            playerClickInFrame = true;
                            if (recorder != nullptr)
                                recorder->Add('q', open->id, static_cast<float>(button));
                            platform->PressDialogButton(open->id, button);
                            playerClickInFrame = false;
                        }
                        break;
                    }
                    // A press on a banner's strip is the banner's; a release there still
                    // ends a press the game has.
                    if (down && !view.InView(static_cast<float>(e.button.y) * py)) break;
                    if (down)
                        engine::Input::PressMouseButton(0);
                    else
                        engine::Input::ReleaseMouseButton(0);
                    // Without an event system there is no pointer to press, so the position and
                    // the button state are recorded separately instead of as one 'd' or 'u'.
                    if (es == nullptr) {
                        if (recorder != nullptr) {
                            recorder->Add('p', 0, p.x, p.y);
                            recorder->Add('b', 0, down ? 1.0f : 0.0f);
                        }
                        break;
                    }
                    if (recorder != nullptr) recorder->Add(down ? 'd' : 'u', 0, p.x, p.y);
                    if (down) {
                        es->PointerDown(engine::EventSystem::kMouseLeft, p);
                    } else {
                        es->PointerUp(engine::EventSystem::kMouseLeft, p);
                        clicked = true;
                    }
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    const bool down = e.type == SDL_KEYDOWN;
                    if (down && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F3) {
                        renderer_->showOverlay = !renderer_->showOverlay;
                        break;
                    }
                    // Escape clicks the game's own pause button, or the resume button if pause
                    // cannot be clicked, so it goes through the same path as a click of the
                    // player. When neither can be clicked nothing happens.
                    if (down && e.key.repeat == 0 && e.key.keysym.sym == SDLK_ESCAPE) {
                        if (engine::UiAutomation* ui = engine::UiAutomation::Get()) {
                            if (ui->CanClick(kPauseButton))
                                ui->Click(kPauseButton);
                            else if (ui->CanClick(kResumeButton))
                                ui->Click(kResumeButton);
                        }
                        break;
                    }
                    engine::KeyCode key;
                    // Repeats of a held key are skipped, so the game sees one press and one
                    // release however long it is held.
                    if (e.key.repeat == 0 && KeyFor(e.key.keysym.sym, key)) {
                        if (down)
                            engine::Input::PressKey(key);
                        else
                            engine::Input::ReleaseKey(key);
                        if (recorder != nullptr)
                            recorder->Add('k', static_cast<int>(key), down ? 1.0f : 0.0f);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (!running) break;
        if (!focused_) {
            // Paused as a phone in the background: no frames, little CPU.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }

        const Clock::time_point now = Clock::now();
        // A long stall (a dragged window, a debugger) must not become one huge game step.
        const double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        const Clock::time_point updateStart = Clock::now();
        // The flag covers exactly one step: the one that follows a left release or finger lift
        // passed to the event system in this poll.
        playerClickInFrame = clicked;
        if (recorder != nullptr) {
            // The simulated clock, so a replay steps the same frames; paced below.
            world.StepWith(world.config().frameTime);
            // Called after the step, so the inputs recorded during the poll above come before the
            // end of the frame that used them.
            recorder->FrameDone();
        } else {
            world.StepWith(dt);
        }
        playerClickInFrame = false;
        // A scene loaded during the step may just have been refused. Leaving here, before the
        // drawing, keeps it off the window.
        if (!refusal.empty()) break;
        times.updateMs = MsSince(updateStart);
        // The viewer's look is movement within one frame.
        engine::Input::SetAxis(kViewerLookX, 0.0f);
        engine::Input::SetAxis(kViewerLookY, 0.0f);

        if (QualityPreference::changes() != qualityChanges) {
            qualityChanges = QualityPreference::changes();
            renderer_->SetQuality(ToRenderer(QualityPreference::Load()));
        }
        // A screen that opened or closed this frame may have shown or hidden a banner.
        resize(false);
        const Clock::time_point drawStart = Clock::now();
        // The update time is this frame's, but the draw and frame times are those of the previous
        // pass, as this one has not been drawn yet. The frame time leaves out the sleep in Pace.
        renderer_->SetFrameTimes(times);
        renderer_->Render(view);
        window_->Swap();
        times.drawMs = MsSince(drawStart);
        times.frameMs = MsSince(frameStart);
        // A recorded run steps by a fixed time however fast it is drawn, so it is held to that
        // rate here to play at normal speed.
        if (recorder != nullptr) Pace(world.config().frameTime);
    }
    // The subscription and the handler refer to locals of this call and would dangle after the
    // return, so both are taken off on the one way out of the loop.
    world.sceneLoaded.Remove(sceneToken);
    if (platform != nullptr) platform->urlHandler = nullptr;
    renderer_->SetPlatform(nullptr);
    // A refused scene returns 2 with the reason on stderr, in place of the game's own exit code.
    // Closing the window is no error and returns that code.
    if (!refusal.empty()) {
        std::fprintf(stderr, "sniper: %s\n", refusal.c_str());
        return 2;
    }
    return engine::Application::exitCode();
}

}  // namespace frontend
