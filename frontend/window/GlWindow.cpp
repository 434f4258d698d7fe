#include "frontend/window/GlWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>

namespace frontend {

std::unique_ptr<GlWindow> GlWindow::Open(const Options& options, std::string& error) {
    // Only the desktop's own display systems, in the order the session names them: probing
    // the others (Wayland on an X session, KMS) prints their own complaints and finds nothing.
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER,
                    wayland != nullptr && *wayland != '\0' ? "wayland,x11" : "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // With the named display unreachable SDL falls back to drivers that show nothing
    // (offscreen, KMS on a server); a window there would play unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (options.visible && name != "x11" && name != "wayland") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (only the \"" + name + "\" video driver started)";
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN) : SDL_WINDOW_HIDDEN;
    int width = options.width, height = options.height;
    SDL_Rect usable;
    if (options.visible && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (width > usable.w || height > usable.h)) {
        // A phone-sized simulated screen on a smaller monitor: same shape, fits the desk.
        const float fit =
            std::min(0.9f * static_cast<float>(usable.w) / static_cast<float>(width),
                     0.9f * static_cast<float>(usable.h) / static_cast<float>(height));
        width = static_cast<int>(static_cast<float>(width) * fit);
        height = static_cast<int>(static_cast<float>(height) * fit);
    }
    w->window_ = SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (w->window_ == nullptr) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        error = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->description_ =
        std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
    if (major * 10 + minor < 33) {
        error = "no OpenGL 3.3 context (the driver offers " + w->description_ + ")";
        return nullptr;
    }
    // Vsync when the driver allows it; a failure only means frames are not paced.
    SDL_GL_SetSwapInterval(options.visible ? 1 : 0);
    return w;
}

GlWindow::~GlWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace frontend
