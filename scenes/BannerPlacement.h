#pragma once

#include "engine/core/GameObject.h"
#include "services/AdTypes.h"

namespace scenes {

// Where the banners go is scene data: a screen that carries one shows it while open and takes
// every banner down when it closes.
void PlaceBanner(engine::GameObject* screen, NorvaneMediation::BannerType type,
                 NorvaneMediation::BannerPosition position);

}  // namespace scenes
