/*
 * Adds a helper component to a screen object and records on it the banner and place for enabling
 * and NONE for disabling; a null screen gets nothing.
 */
#include "scenes/BannerPlacement.h"

#include "services/BannerHelperScript.h"

namespace scenes {

void PlaceBanner(engine::GameObject* screen, NorvaneMediation::BannerType type,
                 NorvaneMediation::BannerPosition position) {
    if (screen == nullptr) return;  // the layout's lookup already failed the load
    auto* helper = screen->AddComponent<NorvaneMediation::BannerHelperScript>();
    helper->OnEnableBannerType = type;
    helper->OnEnablebannerPosition = position;
    helper->OnDisableBannerType = NorvaneMediation::BannerType::NONE;
}

}  // namespace scenes
