/*
 * Renders frames without showing them, by drawing into a framebuffer of the requested size under a
 * hidden window's OpenGL context, and moves RGBA pictures to and from image files. RenderToPng
 * calls Render, which calls Draw, which calls Resize; the first failure stops the chain and leaves
 * its reason in `error`. Open has to succeed first, since the later steps need its context and
 * renderer. Draw also changes the global engine::Screen, so the game's layout follows the picture
 * last drawn.
 */
#include "frontend/window/Offscreen.h"

#include <SDL_opengl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Screen.h"
#include "engine/ui/UiSystem.h"
#include "frontend/window/WindowView.h"

namespace frontend {

// The window only supplies the context, so its 64x64 size does not limit the pictures. It must
// open before GlRenderer::Create, which needs that context current.
std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Open(std::string& error) {
    std::unique_ptr<OffscreenRenderer> o(new OffscreenRenderer());
    GlWindow::Options options;
    options.title = "sniper (offscreen)";
    options.width = 64;
    options.height = 64;
    options.visible = false;
    o->window_ = GlWindow::Open(options, error);
    if (!o->window_) return nullptr;
    o->renderer_ = GlRenderer::Create(error);
    if (!o->renderer_) return nullptr;
    return o;
}

// The renderer goes first, while the context it needs still exists. When the window never opened
// there is no context and no GL object to delete, so Release is skipped.
OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset();
    if (window_) Release();
}

// Zeroing the names and the size makes a second call harmless and keeps Resize from taking its
// early return with deleted buffers.
void OffscreenRenderer::Release() {
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool OffscreenRenderer::Resize(int width, int height, std::string& error) {
    if (width == width_ && height == height_ && fbo_ != 0) return true;
    Release();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // With a driver limit of 16384, a request for 20000x720 stops here, before any buffer is
    // created.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside 1.." + std::to_string(maxSize);
        return false;
    }
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        return false;
    }
    // The size is recorded only once the framebuffer is complete, so a failed attempt is tried
    // again on the next call.
    width_ = width;
    height_ = height;
    return true;
}

bool OffscreenRenderer::Draw(int width, int height, std::string& error) {
    if (!Resize(width, height, error)) return false;
    // The picture is the window: the game gets what the shown banners' strips leave, as in
    // the window, and lays out for it before it is drawn.
    ShownBanners(banners_);
    const WindowView view = ViewFor(width, height, banners_);
    // The width is compared whole but the height against the view's: if banners leave 620 of 720
    // rows, the game is laid out for 620. An unchanged size skips the new layout.
    if (engine::Screen::width != width || engine::Screen::height != view.viewHeight()) {
        engine::Screen::SetResolution(width, view.viewHeight());
        if (engine::UiSystem* ui = engine::UiSystem::Get()) ui->Refresh();
    }
    viewHeight_ = view.viewHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    renderer_->Render(view);
    glFinish();
    // A picture with a thing left undrawn is not the picture asked for.
    if (!renderer_->modelError().empty()) {
        error = "a model does not read: " + renderer_->modelError();
        return false;
    }
    return true;
}

bool OffscreenRenderer::Render(int width, int height, std::vector<uint8_t>& rgba,
                               std::string& error) {
    if (!Draw(width, height, error)) return false;
    // Reads the framebuffer Draw left bound, so it has to come before the unbinding.
    GlRenderer::ReadPixels(width, height, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool OffscreenRenderer::RenderToPng(int width, int height, const std::string& path,
                                    std::string& error) {
    if (!Render(width, height, pixels_, error)) return false;
    return WritePng(path, width, height, pixels_, error);
}

// `rgba` must hold width * height * 4 bytes in rows without padding: a 64 pixel wide picture has a
// stride of 256 bytes.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
             std::string& error) {
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file stores; `channels` receives the file's
    // own count.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = "cannot read " + path + " as a picture";
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace frontend
