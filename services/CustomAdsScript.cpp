#include "services/CustomAdsScript.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

namespace NorvaneMediation {

namespace {
const char* kSessionKey = "SeasionNumber";
}

void CustomAdsScript::Awake() {
    // The newest facade takes the slot.
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void CustomAdsScript::Start() {
    engine::Application::targetFrameRate = 300;
}

int CustomAdsScript::SeassionNumber() const {
    return engine::PlayerPrefs::GetInt(kSessionKey, 0);
}
void CustomAdsScript::SetSeassionNumber(int value) {
    engine::PlayerPrefs::SetInt(kSessionKey, value);
}

void CustomAdsScript::StartMediationPlugin() {
    SetSeassionNumber(SeassionNumber() + 1);
    pluginStarted_ = true;
}

std::function<bool()> CustomAdsScript::IsPluginInitialized() const {
    engine::Ref<const CustomAdsScript> self = this;
    return [self] { return self != nullptr && self->pluginStarted_; };
}

void CustomAdsScript::GameStartEvent() {}
void CustomAdsScript::SendLevel_Start(int, const std::string&) {}
void CustomAdsScript::SendLevel_EndWin(const std::string&) {}
void CustomAdsScript::SendLevel_EndLose(const std::string&) {}
void CustomAdsScript::ShowBanner(BannerType, BannerPosition, bool) {}
void CustomAdsScript::ShowIntersitial(const std::string&, InterstitialType, bool, bool) {}

void CustomAdsScript::ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()>) {
    // No network yet: no video can be shown, so the reward is never granted.
    engine::Debug::Log("[Ads] No Video Available (", EventTextToSend, ")");
}

void CustomAdsScript::ShowNextBtnAds(const std::string& placement) {
    if (AD_ON_NEXT_BTN) ShowIntersitial(placement, InterstitialType::Mediation, true, true);
}

void CustomAdsScript::OpenLink_RateUs() {}
void CustomAdsScript::OpenLink_MoreGames() {}
void CustomAdsScript::OpenLink_PrivacyPolicy() {}

}  // namespace NorvaneMediation
