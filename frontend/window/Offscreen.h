#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/window/GlRenderer.h"
#include "frontend/window/GlWindow.h"

namespace frontend {

// Renders the current world into pictures without showing anything: a hidden window for the
// OpenGL context, a framebuffer of the asked size, and the renderer. What a scripted run's
// screenshot step and `sniper screenshot` use:
//
//   std::string error;
//   auto shots = frontend::OffscreenRenderer::Open(error);
//   if (!shots || !shots->RenderToPng(1280, 720, "menu.png", error)) report(error);
//
// The picture is the window: Render sets engine::Screen to the picture's size less the strips
// of the banners shown (WindowView) and lays the canvases out again when that changes it.
class OffscreenRenderer {
public:
    // Null with the reason when there is no display or no OpenGL 3.3 context.
    static std::unique_ptr<OffscreenRenderer> Open(std::string& error);
    ~OffscreenRenderer();

    // Draws a frame into the offscreen framebuffer and waits for it, without reading it back.
    bool Draw(int width, int height, std::string& error);
    // RGBA, top row first.
    bool Render(int width, int height, std::vector<uint8_t>& rgba, std::string& error);
    bool RenderToPng(int width, int height, const std::string& path, std::string& error);

    GlRenderer& renderer() { return *renderer_; }

    // The picture size that shows the game's screen as it stands: the last picture's when
    // the screen is still the view that picture left it (its banners' strips aside), else the
    // screen's own.
    void PictureSizeFor(int& width, int& height) const {
        if (width == width_ && height == viewHeight_) height = height_;
    }

private:
    OffscreenRenderer() = default;
    bool Resize(int width, int height, std::string& error);
    void Release();

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    int viewHeight_ = 0;  // the game's screen the last picture left
    std::vector<uint8_t> pixels_;
    std::vector<sdk::sim::ShownBanner> banners_;
};

// Writes RGBA pixels (top row first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);
// Reads a PNG file as RGBA (top row first): what checks of written pictures look at.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error);

}  // namespace frontend
