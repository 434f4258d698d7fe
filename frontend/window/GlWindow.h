#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace frontend {

// An SDL window with an OpenGL 3.3 core context made current. Hidden windows serve offscreen
// rendering (screenshots, tests): they still need a display, but nothing shows.
class GlWindow {
public:
    struct Options {
        const char* title = "sniper";
        int width = 1280;
        int height = 720;
        bool visible = true;
    };

    // Null with the reason in `error` when there is no display or no OpenGL 3.3 context.
    static std::unique_ptr<GlWindow> Open(const Options& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // Size of the drawable surface in pixels (differs from the window size on scaled displays).
    void DrawableSize(int& width, int& height) const;
    void Swap();
    // The driver's own words for what it is ("llvmpipe ... 4.5 core").
    const std::string& description() const { return description_; }

private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string description_;
};

}  // namespace frontend
