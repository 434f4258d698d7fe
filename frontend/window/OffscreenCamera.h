#pragma once

#include <memory>
#include <string>

#include "frontend/ScenarioRunner.h"
#include "frontend/window/Offscreen.h"
#include "frontend/window/PrivateDisplay.h"

namespace frontend {

// The scripted run's screenshot steps, drawn offscreen at the screen's size. With no display it
// brings its own Xvfb server for the run and stops it afterwards.
class OffscreenCamera final : public ScenarioCamera {
public:
    // Null with the reason when neither a display nor Xvfb is there, or no OpenGL 3.3 context.
    static std::unique_ptr<ScenarioCamera> Open(std::string& error);
    ~OffscreenCamera() override;

    bool Shoot(const std::filesystem::path& file, bool overlay, std::string& error) override;

private:
    OffscreenCamera() = default;
    std::unique_ptr<PrivateDisplay> display_;  // declared first: it outlives the renderer
    std::unique_ptr<OffscreenRenderer> shots_;
};

}  // namespace frontend
