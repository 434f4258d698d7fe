/*
 * Gives the game one entry point to advertisements, analytics, remote settings, the session count
 * and store links, and forwards the calls to managers that may be absent. Each forward looks up
 * its target at the moment of the call and checks it for null, so a missing manager costs a lost
 * event, a false answer or a toast instead of a crash. The setting fields serve both directions:
 * AddRemoteConfigDefaultValues publishes them as defaults, and GetServerValues overwrites them
 * with what the remote service returns. REVIEW_BOOL and AD_ON_NEXT_BTN, both among those settings,
 * then decide whether later advertisement calls go through.
 */
#include "services/CustomAdsScript.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/AdProvider.h"
#include "services/AnalyticsManager.h"
#include "services/FirebaseManager.h"
#include "services/GameLinks.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/SDKManager.h"
#include "services/ThreadDispatcher.h"

namespace NorvaneMediation {

namespace {
// The spelling is part of the saved data: under another key, existing players would count from 0
// again.
const char* kSessionKey = "SeasionNumber";
}

// The condition captures nothing and finds the services root anew on each evaluation, so it can be
// built before the root exists and simply yields false until then. It turns true only when the SDK
// start-up ended in Successfull and the app-open step on the main menu has been marked as done.
CustomAdsScript::CustomAdsScript()
    : pluginInitialized_([] {
          SDKManager* root = SDKManager::Instance.get();
          PluginsInitializerScript* states = root ? root->pluginsInitializerScript.get() : nullptr;
          return states != nullptr &&
                 states->AllSDKInitialized == InitializationProcess::Successfull &&
                 SDKManager::AppOpenShownOnMainMenu;
      }) {}

void CustomAdsScript::Awake() {
    // The newest facade takes the slot.
    Instance = this;
    // Instance must outlive scene changes, as the settings read from the server live in this
    // object's fields.
    DontDestroyOnLoad(gameObject());
    ThreadDispatcher::Initialize();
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

// Counts the session before looking for the root, so a launch without a services root is still
// counted. The first launch reads the default 0 and stores 1. A second call in the same run would
// count another session.
void CustomAdsScript::StartMediationPlugin() {
    SetSeassionNumber(SeassionNumber() + 1);
    if (SDKManager* root = SDKManager::Instance.get())
        root->StartMediationPlugin();
    else
        engine::Debug::LogError("[Services] StartMediationPlugin: no services root in the scene");
}

// Without a remote-config manager the result is a default-constructed value, which Reader::Apply
// handles like any other reply.
sdk::ConfigValue CustomAdsScript::Get(const std::string& Key) const {
    if (FirebaseManager* remote = FirebaseManager::Instance.get()) return remote->GetKey(Key);
    return {};
}

// Takes the fields as they are now, so it must run before GetServerValues if the built-in values
// are to be the defaults. The keys have to match those in GetServerValues exactly, since each name
// is written out in both places.
std::map<std::string, nlohmann::json> CustomAdsScript::AddRemoteConfigDefaultValues() const {
    return {
        {"Reviewbool", REVIEW_BOOL},
        {"ShowVerbose", SHOW_VERBOSE},
        {"StartAdTime", START_AD_TIME},
        {"AdTime", AD_TIME},
        {"AdType", static_cast<int64_t>(AD_TYPE)},
        {"DirectInGame", DIRECT_IN_GAME},
        {"MemoryAdvisor", MEMORY_ADVISOR},
        {"MemoryAdvisorValues", MEMORY_ADVISOR_VALUES},
        {"AdsLoadingStrategy", static_cast<int64_t>(ADS_LOADING_STRATEGY)},
        {"PlayBtnMod", PLAY_BTN_MOD},
        {"AdOnNextBtn", AD_ON_NEXT_BTN},
        {"FillerFreeFirst", FILLER_FREE_FIRST},
        {"BulletPerks", BULLET_PERKS},
        {"MainMenuTut", MAIN_MENU_TUT},
        {"RateUsLevel", RATE_US_LEVEL},
        {"ChestAndKeyShow", CHEST_AND_KEY_SHOW},
        {"WinScreenSpecialCase", WIN_SCREEN_SPECIAL_CASE},
        {"WinScreenAdShow", WIN_SCREEN_AD_SHOW},
        {"CashShopTypeRewarded", CASH_SHOP_TYPE_REWARDED},
        {"ShowAchievement", SHOW_ACHIEVEMENT},
        {"ShowDailyReward", SHOW_DAILY_REWARD},
    };
}

namespace {

// Copies remote values into the facade's fields and gathers key and value texts for a single log
// message. It holds a reference to the facade, so it must not outlive it.
struct Reader {
    const CustomAdsScript& facade;
    std::vector<std::string> line{Print::FirebaseTag};

    // `read` returns an optional: a value is cast to the field's type and stored, while an empty
    // one leaves the field alone and logs a warning. Either way the key and the field's resulting
    // value are appended, so the log shows what is in force even for a rejected reply.
    template <class T, class Read>
    void Apply(const char* key, T& field, Read read, const char* type) {
        const sdk::ConfigValue value = facade.Get(key);
        if (auto v = read(value)) {
            field = static_cast<T>(*v);
        } else {
            // An odd server value keeps the field as it was; say which key so it can be fixed.
            engine::Debug::LogWarning("[Services] remote value '", key, "' is not a ", type, " (",
                                      value.json().dump(), "); keeping ", Print::Text(field));
        }
        line.push_back(key);
        line.push_back(Print::Text(field));
    }
    void Bool(const char* key, bool& field) {
        Apply(
            key, field, [](const sdk::ConfigValue& v) { return v.BooleanValue(); }, "bool");
    }
    void Double(const char* key, double& field) {
        Apply(
            key, field, [](const sdk::ConfigValue& v) { return v.DoubleValue(); }, "number");
    }
    void Long(const char* key, long& field) {
        Apply(
            key, field, [](const sdk::ConfigValue& v) { return v.LongValue(); }, "whole number");
    }
    // 32-bit fields keep the low 32 bits of the service's 64-bit value.
    void Int(const char* key, int& field) {
        Apply(
            key, field,
            [](const sdk::ConfigValue& v) -> std::optional<int> {
                auto l = v.LongValue();
                if (!l) return std::nullopt;
                // Going through unsigned types makes the cut to 32 bits explicit: 4294967301 (2^32
                // + 5) becomes 5, and 4294967295 becomes -1.
                return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(*l)));
            },
            "whole number");
    }
    void String(const char* key, std::string& field) {
        Apply(
            key, field, [](const sdk::ConfigValue& v) { return v.StringValue(); }, "string");
    }
};

}  // namespace

// Each key is handled on its own, so one unusable reply does not stop the rest from being applied.
void CustomAdsScript::GetServerValues() {
    Reader r{*this};
    r.Bool("Reviewbool", REVIEW_BOOL);
    r.Bool("ShowVerbose", SHOW_VERBOSE);
    r.Double("StartAdTime", START_AD_TIME);
    r.Double("AdTime", AD_TIME);
    r.Long("AdType", AD_TYPE);
    r.Bool("DirectInGame", DIRECT_IN_GAME);
    r.Bool("MemoryAdvisor", MEMORY_ADVISOR);
    r.String("MemoryAdvisorValues", MEMORY_ADVISOR_VALUES);
    r.Long("AdsLoadingStrategy", ADS_LOADING_STRATEGY);
    r.Bool("AdOnNextBtn", AD_ON_NEXT_BTN);
    r.Bool("FillerFreeFirst", FILLER_FREE_FIRST);
    r.Int("PlayBtnMod", PLAY_BTN_MOD);
    r.Bool("BulletPerks", BULLET_PERKS);
    r.Bool("MainMenuTut", MAIN_MENU_TUT);
    r.Int("RateUsLevel", RATE_US_LEVEL);
    // The check runs on the 32-bit result, so a server value of 4294967295 arrives as -1 and also
    // ends as 0. The log line was filled by the read above and still shows the negative number.
    if (RATE_US_LEVEL < 0) {
        // Levels count from 1 and 0 already means never: a negative level is a server fault.
        engine::Debug::LogError("[Services] remote value 'RateUsLevel' is ", RATE_US_LEVEL,
                                ", below 0; the rating is not offered (0)");
        RATE_US_LEVEL = 0;
    }
    r.Bool("ChestAndKeyShow", CHEST_AND_KEY_SHOW);
    r.Int("WinScreenSpecialCase", WIN_SCREEN_SPECIAL_CASE);
    r.Bool("WinScreenAdShow", WIN_SCREEN_AD_SHOW);
    r.Bool("CashShopTypeRewarded", CASH_SHOP_TYPE_REWARDED);
    r.Bool("ShowAchievement", SHOW_ACHIEVEMENT);
    r.Bool("ShowDailyReward", SHOW_DAILY_REWARD);
    Print::Message(r.line);
}

// Nothing is queued here or in the level events below: an event sent while no analytics manager
// exists is dropped.
void CustomAdsScript::GameStartEvent() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get()) analytics->GameStartEvent();
}
void CustomAdsScript::SendLevel_Start(int levelno, const std::string& LevelType) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
        analytics->SendLevelStart(levelno, LevelType);
}
void CustomAdsScript::SendLevel_EndWin(const std::string& LevelType) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
        analytics->SendLevelEnd(MissionOverValue::Win, LevelType);
}
void CustomAdsScript::SendLevel_EndLose(const std::string& LevelType) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
        analytics->SendLevelEnd(MissionOverValue::lose, LevelType);
}
// Unlike the interstitial and rewarded calls, banners are not held back by REVIEW_BOOL.
void CustomAdsScript::ShowBanner(BannerType bannerType, BannerPosition adPosition,
                                 bool BannerOnBottomAndSqaureBannerOnTop) {
    if (AdProvider* provider = AdProvider::Current())
        provider->ShowBanner(bannerType, adPosition, BannerOnBottomAndSqaureBannerOnTop);
}
void CustomAdsScript::ShowIntersitial(const std::string& placement, InterstitialType type,
                                      bool WithTimer, bool ResetTimer) {
    if (REVIEW_BOOL) return;
    // Any other type is ignored before the provider sees it, so its pacing timer is not touched.
    if (type != InterstitialType::Mediation && type != InterstitialType::Admob) return;
    if (AdProvider* provider = AdProvider::Current())
        provider->ShowInterstitial(placement, type, WithTimer, ResetTimer);
}

bool CustomAdsScript::IsInterstitialLoaded() const {
    AdProvider* provider = AdProvider::Current();
    return provider != nullptr && provider->IsInterstitialReady();
}

// Reports the provider's state alone and is false when none is installed; REVIEW_BOOL plays no
// part in the answer.
bool CustomAdsScript::IsRewardedVideoLoaded() const {
    AdProvider* provider = AdProvider::Current();
    return provider != nullptr && provider->IsRewardedVideoReady();
}

void CustomAdsScript::ShowRewardedVideo(const std::string& EventTextToSend,
                                        std::function<void()> RewardCallBack) {
    // Returns without a toast, and RewardCallBack is discarded uncalled.
    if (REVIEW_BOOL) return;
    AdProvider* provider = AdProvider::Current();
    if (provider == nullptr) {
        engine::Debug::Log("[Ads] No Video Available (", EventTextToSend, ")");
        SDKManager::ShowToast("No Video Available");
        return;
    }
    // The show gate keeps the promises (the delay, at most one call, the newest request wins).
    provider->ShowRewardedVideo(EventTextToSend, std::move(RewardCallBack));
}

// Passes true for both timer flags, so this interstitial obeys the provider's pacing and also
// restarts it.
void CustomAdsScript::ShowNextBtnAds(const std::string& placement) {
    if (AD_ON_NEXT_BTN) ShowIntersitial(placement, InterstitialType::Mediation, true, true);
}

// Like the other links, does nothing until a GameLinks object exists.
void CustomAdsScript::OpenLink_RateUs() {
    if (GameLinks* links = GameLinks::Instance.get()) engine::Platform::ui().OpenURL(links->RateUs);
}
void CustomAdsScript::OpenLink_MoreGames() {
    if (GameLinks* links = GameLinks::Instance.get())
        engine::Platform::ui().OpenURL(links->MoreGames);
}
void CustomAdsScript::OpenLink_PrivacyPolicy() {
    if (GameLinks* links = GameLinks::Instance.get())
        engine::Platform::ui().OpenURL(links->PrivacyPolicy);
}

}  // namespace NorvaneMediation
