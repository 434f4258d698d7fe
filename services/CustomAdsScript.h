#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "sdk/RemoteConfigSdk.h"
#include "services/AdTypes.h"

namespace NorvaneMediation {

// The one component through which the game talks to the services layer. Game code reaches it
// through `Instance` and tests that it exists before every call.
// The remote values hold their defaults until remote configuration has applied the server's.
class CustomAdsScript : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CustomAdsScript> Instance;

    CustomAdsScript();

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
    // Polled once per frame by the starter: all services started and the opening app-open step
    // over. The same predicate object on every call.
    const std::function<bool()>& IsPluginInitialized() const { return pluginInitialized_; }

    sdk::ConfigValue Get(const std::string& Key) const;
    // Key -> default, from these fields' values at this moment.
    std::map<std::string, nlohmann::json> AddRemoteConfigDefaultValues() const;
    // Reads every remote key into its field; a value of the wrong type keeps the field.
    void GetServerValues();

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
    std::function<bool()> pluginInitialized_;
};

}  // namespace NorvaneMediation
