/*
 * Advances the desktop platform once per frame, at frame start.
 */
#include "engine/platform/DesktopPlatformSystem.h"

#include "engine/platform/DesktopPlatform.h"

namespace engine {

void DesktopPlatformSystem::OnFrameStart() {
    platform_.Update();
}

}  // namespace engine
