/*
 * Turns a screenshot step into one PNG: Open secures a display before creating the renderer that
 * needs it, and Shoot sizes each picture from the game's current screen.
 */
#include "frontend/window/OffscreenCamera.h"

#include "engine/core/Screen.h"

namespace frontend {

std::unique_ptr<ScenarioCamera> OffscreenCamera::Open(std::string& error) {
    std::unique_ptr<OffscreenCamera> camera(new OffscreenCamera());
    if (!DisplayNamed()) {
        camera->display_ = PrivateDisplay::Start(error);
        if (!camera->display_) return nullptr;
    }
    camera->shots_ = OffscreenRenderer::Open(error);
    if (!camera->shots_) return nullptr;
    return camera;
}

OffscreenCamera::~OffscreenCamera() {
    shots_.reset();
    display_.reset();
}

bool OffscreenCamera::Shoot(const std::filesystem::path& file, bool overlay, std::string& error) {
    shots_->renderer().showOverlay = overlay;
    int width = engine::Screen::width, height = engine::Screen::height;
    // After a picture with banner strips the screen is left shorter than that picture. This gives
    // back the full height, so repeated shots do not shrink.
    shots_->PictureSizeFor(width, height);
    return shots_->RenderToPng(width, height, file.string(), error);
}

}  // namespace frontend
