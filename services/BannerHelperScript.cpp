/*
 * Asks the facade for one banner setup when the component is enabled and another when it is
 * disabled, each behind its own switch and skipped when no facade exists.
 */
#include "services/BannerHelperScript.h"

#include "services/CustomAdsScript.h"

namespace NorvaneMediation {

void BannerHelperScript::OnEnable() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (OnEnableCheck && facade != nullptr)
        facade->ShowBanner(OnEnableBannerType, OnEnablebannerPosition, true);
}

void BannerHelperScript::OnDisable() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (OnDisableCheck && facade != nullptr)
        facade->ShowBanner(OnDisableBannerType, OnDisablebannerPosition, true);
}

}  // namespace NorvaneMediation
