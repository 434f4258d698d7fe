#pragma once

#include "engine/core/MonoBehaviour.h"
#include "services/AdTypes.h"

namespace NorvaneMediation {

// Put on a screen object: sets the banners when the screen opens and when it closes.
class BannerHelperScript : public engine::MonoBehaviour {
public:
    BannerType OnEnableBannerType = BannerType::NONE;
    BannerPosition OnEnablebannerPosition = BannerPosition::BottomCenter;
    bool OnEnableCheck = true;
    BannerType OnDisableBannerType = BannerType::NONE;
    BannerPosition OnDisablebannerPosition = BannerPosition::BottomCenter;
    bool OnDisableCheck = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace NorvaneMediation
