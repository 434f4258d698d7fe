#pragma once

#include "engine/core/WorldSystem.h"

namespace engine {

class DesktopPlatform;

// Runs the desktop platform's scripts (pauses, low-memory warnings, reachability) at the start
// of every frame, before input and behaviours see the frame. The app adds it to the world.
class DesktopPlatformSystem : public WorldSystem {
public:
    explicit DesktopPlatformSystem(DesktopPlatform& platform) : platform_(platform) {}
    void OnFrameStart() override;

private:
    DesktopPlatform& platform_;
};

}  // namespace engine
