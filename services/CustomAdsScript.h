#pragma once

#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "services/AdTypes.h"

namespace NorvaneMediation {

// The one component through which the game talks to the services layer. Game code reaches it
// through `Instance` and tests that it exists before every call.
//
// The services behind it (ad networks, analytics, remote configuration) are not wired yet: the
// operations below keep their contract towards the game (a reward callback is never called
// without a shown video, start-up reports ready) and do nothing else.
class CustomAdsScript : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CustomAdsScript> Instance;

    // Remote values with their built-in defaults.
    bool REVIEW_BOOL = false;
    bool SHOW_VERBOSE = false;
    double START_AD_TIME = -1.0;
    double AD_TIME = 20.0;
    long AD_TYPE = 1;
    bool DIRECT_IN_GAME = false;
    bool MEMORY_ADVISOR = true;
    std::string MEMORY_ADVISOR_VALUES = "0.1,256,0.12,512";
    long ADS_LOADING_STRATEGY = 0;
    int PLAY_BTN_MOD = 0;
    bool AD_ON_NEXT_BTN = false;
    bool FILLER_FREE_FIRST = false;
    bool BULLET_PERKS = false;
    bool MAIN_MENU_TUT = false;
    int RATE_US_LEVEL = 0;
    bool CHEST_AND_KEY_SHOW = false;
    int WIN_SCREEN_SPECIAL_CASE = 0;
    bool WIN_SCREEN_AD_SHOW = false;
    bool CASH_SHOP_TYPE_REWARDED = false;
    bool SHOW_ACHIEVEMENT = false;
    bool SHOW_DAILY_REWARD = false;

    int SeassionNumber() const;
    void SetSeassionNumber(int value);

    void StartMediationPlugin();
    // Polled once per frame by the starter.
    std::function<bool()> IsPluginInitialized() const;

    void GameStartEvent();
    void SendLevel_Start(int levelno, const std::string& LevelType);
    void SendLevel_EndWin(const std::string& LevelType);
    void SendLevel_EndLose(const std::string& LevelType);

    void ShowBanner(BannerType bannerType, BannerPosition adPosition,
                    bool BannerOnBottomAndSqaureBannerOnTop);
    void ShowIntersitial(const std::string& placement, InterstitialType type, bool WithTimer,
                         bool ResetTimer);
    void ShowRewardedVideo(const std::string& EventTextToSend,
                           std::function<void()> RewardCallBack);
    void ShowNextBtnAds(const std::string& placement);
    bool IsInterstitialLoaded() const;
    bool IsRewardedVideoLoaded() const;

    void OpenLink_RateUs();
    void OpenLink_MoreGames();
    void OpenLink_PrivacyPolicy();

protected:
    void Awake() override;
    void Start() override;

private:
    bool pluginStarted_ = false;

    // The reward callback waiting for its delay; a newer request replaces it, so its id moves.
    std::function<void()> pendingReward_;
    int pendingRewardId_ = 0;
};

}  // namespace NorvaneMediation
