#include "services/CustomAdsScript.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/AdProvider.h"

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
void CustomAdsScript::ShowIntersitial(const std::string& placement, InterstitialType type,
                                      bool WithTimer, bool ResetTimer) {
    if (REVIEW_BOOL) return;
    if (type != InterstitialType::Mediation && type != InterstitialType::Admob) return;
    if (AdProvider* provider = AdProvider::Current())
        provider->ShowInterstitial(placement, type, WithTimer, ResetTimer);
}

bool CustomAdsScript::IsInterstitialLoaded() const {
    AdProvider* provider = AdProvider::Current();
    return provider != nullptr && provider->IsInterstitialReady();
}

bool CustomAdsScript::IsRewardedVideoLoaded() const {
    AdProvider* provider = AdProvider::Current();
    return provider != nullptr && provider->IsRewardedVideoReady();
}

void CustomAdsScript::ShowRewardedVideo(const std::string& EventTextToSend,
                                        std::function<void()> RewardCallBack) {
    if (REVIEW_BOOL) return;
    AdProvider* provider = AdProvider::Current();
    if (provider == nullptr || !provider->IsRewardedVideoReady()) {
        engine::Debug::Log("[Ads] No Video Available (", EventTextToSend, ")");
        engine::Platform::ui().ShowToast("No Video Available");
        return;
    }
    // Only the newest request may pay: an older callback still waiting is dropped here.
    pendingReward_ = std::move(RewardCallBack);
    const int id = ++pendingRewardId_;
    engine::Ref<CustomAdsScript> self = this;
    provider->ShowRewardedVideo(EventTextToSend, [self, id] {
        CustomAdsScript* facade = self.get();
        if (facade == nullptr || facade->pendingRewardId_ != id || !facade->pendingReward_) return;
        // The game grants 0.5 s after the network reported the reward, in game time.
        facade->Invoke("RewardCallBack", 0.5f, [facade, id] {
            if (facade->pendingRewardId_ != id || !facade->pendingReward_) return;
            std::function<void()> reward = std::move(facade->pendingReward_);
            facade->pendingReward_ = nullptr;
            reward();
        });
    });
}

void CustomAdsScript::ShowNextBtnAds(const std::string& placement) {
    if (AD_ON_NEXT_BTN) ShowIntersitial(placement, InterstitialType::Mediation, true, true);
}

void CustomAdsScript::OpenLink_RateUs() {}
void CustomAdsScript::OpenLink_MoreGames() {}
void CustomAdsScript::OpenLink_PrivacyPolicy() {}

}  // namespace NorvaneMediation
