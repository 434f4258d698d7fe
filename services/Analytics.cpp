/*
 * Turns game, ad, error and consent events into calls on the revenue, progression, attribution and
 * remote config SDKs. Progression calls and the level event for remote config wait until
 * PluginsInitializerScript marks that SDK Successfull; revenue and attribution calls go out
 * without such a check. Level events work as a pair: SendLevelStart stores the level and raises a
 * flag, SendLevelEnd reports that level and lowers it. SetConsentParameters has to run before
 * ConsentCallBack, which sends the stored values and then records that in PlayerPrefs.
 */
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/Sdks.h"
#include "services/AnalyticsManager.h"
#include "services/CustomAdsScript.h"
#include "services/FirebaseManager.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

namespace {

const char* kConsentSentKey = "ConsentWasGatheredAndSent";
const char* kErrorPrefix = "all_try_catch_erros";

// Null when the root or its initializer is absent; the two checks below then answer false, so
// events are skipped rather than sent too early.
PluginsInitializerScript* States() {
    SDKManager* root = SDKManager::Instance.get();
    return root ? root->pluginsInitializerScript.get() : nullptr;
}

bool ProgressionStarted() {
    PluginsInitializerScript* s = States();
    return s != nullptr && s->GameAnalyticsInitialization == InitializationProcess::Successfull;
}

bool RemoteConfigStarted() {
    PluginsInitializerScript* s = States();
    return s != nullptr && s->FirebaseInitialized == InitializationProcess::Successfull;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// ---------------------------------------------------------------- AdjustCustomEvents

std::string AdjustCustomEvents::GetValue(const std::string& Name) const {
    for (const Events& e : EventsNameAndTokkens)
        if (e.EventName == Name) return e.TokkenID;
    // TrackAdjustEvents compares with this marker to tell that a name has no token.
    return "N/A";
}

// Replaces the first entry with this name. An unknown name changes nothing; no entry is added.
void AdjustCustomEvents::SetValue(const std::string& Name, const std::string& Value) {
    for (Events& e : EventsNameAndTokkens) {
        if (e.EventName != Name) continue;
        e = Events{Name, Value};
        return;
    }
}

// ---------------------------------------------------------------- AppmetricaAnalytics

const char* AnalyticsTypeName(AnalyticsType type) {
    return type == AnalyticsType::Extras ? "Extras" : "GameData";
}

// 2500000 micros become 2.5. A float keeps about seven significant digits, so large amounts are
// rounded.
float AppmetricaAnalytics::MicrosToAmount(int64_t valueMicros) {
    return static_cast<float>(valueMicros) / 1000000.0f;
}

// Nests the parts, each one the key of the next: "Easy", "Level_3", "Start" give
// {"Easy":{"Level_3":"Start"}}. A single part gives a bare JSON string with no braces.
std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
    // Each part goes through the JSON writer, so quotes, backslashes, control characters and
    // broken UTF-8 all come out as a valid string.
    auto quoted = [](const std::string& s) {
        return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Without this return, back() on an empty vector would be undefined and size() - 1 below would
    // wrap to a huge count.
    if (data.empty()) return "\"\"";
    std::string text;
    // Every part but the last opens an object and becomes its key.
    for (size_t i = 0; i + 1 < data.size(); ++i)
        text += "{" + quoted(data[i]) + ":";
    text += quoted(data.back());
    // Closes as many objects as the loop opened: three parts need two braces.
    text.append(data.size() - 1, '}');
    return text;
}

sdk::RevenueAdType AppmetricaAnalytics::GetAdType(AppmetricaAnalytics::AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return sdk::RevenueAdType::Banner;
        case AdFormat::MREC:
            return sdk::RevenueAdType::Mrec;
        case AdFormat::Interstitial:
            return sdk::RevenueAdType::Interstitial;
        case AdFormat::Rewarded:
            return sdk::RevenueAdType::Rewarded;
        case AdFormat::NativeAd:
            return sdk::RevenueAdType::Native;
        case AdFormat::AppOpen:
            return sdk::RevenueAdType::Other;
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return sdk::RevenueAdType::Other;
}

// Only these two formats carry a placement into the revenue record; for the others a given name is
// dropped.
bool AppmetricaAnalytics::isValidPlacementName(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

void AppmetricaAnalytics::ReportRevenue_Admob(int64_t valueMicros, AdFormat format,
                                              const std::string& adUnit,
                                              const std::string& PlacementName) {
    sdk::RevenueRecord r;
    r.amount = MicrosToAmount(valueMicros);
    r.currency = "USD";
    r.adType = GetAdType(format);
    r.adNetwork = "Admob_Native";
    r.adUnitId = adUnit;
    if (!PlacementName.empty() && isValidPlacementName(format))
        r.adPlacementName = Lower(PlacementName);
    sdk::Sdks::revenue().ReportAdRevenue(r);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const MediationAdInfo& record, AdFormat format,
                                                 const std::string& PlacementName) {
    sdk::RevenueRecord r;
    // Revenue is already in whole currency units here, so it is not divided by a million as in the
    // Admob variant.
    r.amount = record.Revenue;
    r.currency = "USD";
    r.adType = GetAdType(format);
    r.adNetwork = record.NetworkName;
    r.adUnitId = record.AdUnitIdentifier;
    if (!PlacementName.empty() && isValidPlacementName(format))
        r.adPlacementName = Lower(PlacementName);
    sdk::Sdks::revenue().ReportAdRevenue(r);
}

// The type's name becomes the event name and the nested JSON its payload, so both kinds of event
// share one call.
void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type,
                                            const std::vector<std::string>& data) {
    if (data.empty()) return;
    const std::string json = GetJsonFromParams(data);
    sdk::Sdks::revenue().ReportEvent(AnalyticsTypeName(type), json);
    Print::Message(Print::AnalyticsCall, "AppMetrica Call", json);
}

// ---------------------------------------------------------------- AnalyticsManager

void AnalyticsManager::Start() {
    LevelStartEventIsSent = false;
    // A second manager destroys its own game object and returns before it can take over Instance.
    // The check against this lets the registered one pass.
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
}

// The flag is ignored, so the buffer is flushed on resume as well as on pause.
void AnalyticsManager::OnApplicationPause(bool) {
    sdk::Sdks::revenue().SendEventsBuffer();
}

void AnalyticsManager::OnApplicationQuit() {
    sdk::Sdks::revenue().SendEventsBuffer();
}

void AnalyticsManager::GameStartEvent() {
    if (ProgressionStarted()) sdk::Sdks::progression().AddDesignEvent("Game_Started");
}

void AnalyticsManager::SendLevelStart(int levelno, const std::string& Mode) {
    // A repeated start before the matching end is ignored, and currentLevel keeps the level first
    // reported.
    if (LevelStartEventIsSent) return;
    currentLevel = levelno;
    MissionStart_Game_Analytic_calls(levelno, Mode);
    LevelStartEventIsSent = true;
    Print::Message(Print::AnalyticsCall, "Level_Started", levelno, "Mode", Mode);
}

void AnalyticsManager::SendLevelEnd(MissionOverValue value, const std::string& Mode) {
    // An end without an open start is dropped, so calling this twice reports one result.
    if (!LevelStartEventIsSent) return;
    if (value == MissionOverValue::Win)
        MissionWin_Game_Analytic_calls(currentLevel, Mode);
    else
        MissionLose_Game_Analytic_calls(currentLevel, Mode);
    // Only a win is logged here; a loss reaches just the two SDKs behind the mission calls.
    if (value == MissionOverValue::Win && RemoteConfigStarted())
        sdk::Sdks::remoteConfig().Analytics().LogEvent(
            "Level_Finished", {{"Complete", nlohmann::json(static_cast<int64_t>(currentLevel))}});
    currentLevel = 0;
    // Lowering the flag lets the next SendLevelStart through. It comes after the reports, which
    // still need currentLevel.
    LevelStartEventIsSent = false;
    Print::Message(Print::AnalyticsCall, "Level_Finished",
                   value == MissionOverValue::Win ? "Win" : "lose", "Mode", Mode);
}

// Abandons an open level without reporting a result; a later SendLevelEnd is ignored until a new
// start.
void AnalyticsManager::ResetLevelEventValues() {
    currentLevel = 0;
    LevelStartEventIsSent = false;
}

namespace {
// The order of the parts sets the nesting in the JSON. Level 3 won in mode "Easy" gives Easy,
// Level_3, Complete; without modes the list starts at Level_3.
std::vector<std::string> LevelParts(bool withMode, const std::string& mode, int level,
                                    const char* what) {
    std::vector<std::string> parts;
    if (withMode) parts.push_back(mode);
    parts.push_back("Level_" + std::to_string(level));
    parts.push_back(what);
    return parts;
}
}  // namespace

// The custom event goes out even when the progression SDK has not started. The progression name
// includes the mode whatever GameContainsDifferentModes says: level 3 in "Easy" gives
// Start_Level_3_Easy.
void AnalyticsManager::MissionStart_Game_Analytic_calls(int MissionNumber,
                                                        const std::string& mode) {
    AppmetricaAnalytics::ReportCustomEvent(
        AnalyticsType::GameData,
        LevelParts(GameContainsDifferentModes, mode, MissionNumber, "Start"));
    if (ProgressionStarted())
        sdk::Sdks::progression().AddProgressionEvent(
            sdk::ProgressionStatus::Start,
            "Start_Level_" + std::to_string(MissionNumber) + "_" + mode);
}

// Level 3 in "Easy" is sent as Win_Level_3_Easy with status Complete. The number comes from
// SendLevelStart, not from the code that ends the level.
void AnalyticsManager::MissionWin_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
    AppmetricaAnalytics::ReportCustomEvent(
        AnalyticsType::GameData,
        LevelParts(GameContainsDifferentModes, mode, MissionNumber, "Complete"));
    if (ProgressionStarted())
        sdk::Sdks::progression().AddProgressionEvent(
            sdk::ProgressionStatus::Complete,
            "Win_Level_" + std::to_string(MissionNumber) + "_" + mode);
}

// SendLevelEnd comes here for every value other than Win. Level 3 in "Easy" is sent as
// Lose_Level_3_Easy with status Fail.
void AnalyticsManager::MissionLose_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
    AppmetricaAnalytics::ReportCustomEvent(
        AnalyticsType::GameData,
        LevelParts(GameContainsDifferentModes, mode, MissionNumber, "Fail"));
    if (ProgressionStarted())
        sdk::Sdks::progression().AddProgressionEvent(
            sdk::ProgressionStatus::Fail,
            "Lose_Level_" + std::to_string(MissionNumber) + "_" + mode);
}

void AnalyticsManager::GAInterstitialEvent(AdsType adsType) {
    if (!ProgressionStarted()) return;
    // The placement is read from the ads manager at the time of the event; without a manager it is
    // sent as an empty string.
    AdsManager* ads = AdsManager::Instance.get();
    sdk::Sdks::progression().AddAdEvent(sdk::AdAction::Show, sdk::AdType::Interstitial,
                                        adsType == AdsType::Mediation ? "max" : "admob",
                                        ads ? ads->InterstitialPlacement : std::string());
}

void AnalyticsManager::GARewardedVideoEvent(const std::string& adsounrce, const std::string& type) {
    if (!ProgressionStarted()) return;
    sdk::Sdks::progression().AddAdEvent(sdk::AdAction::RewardReceived, sdk::AdType::RewardedVideo,
                                        adsounrce, type);
}

// The format is left unnamed because the record carries only source, amount and currency.
void AnalyticsManager::AdjustPaidEventAdmob(int64_t valueMicros, AdFormat) {
    sdk::AttributionAdRevenue r;
    r.source = "admob_sdk";
    r.amount = AppmetricaAnalytics::MicrosToAmount(valueMicros);
    r.currency = "USD";
    sdk::Sdks::attribution().TrackAdRevenue(r);
}

void AnalyticsManager::AdjustPaidEventMediation(const MediationAdInfo& record, AdFormat format) {
    sdk::AttributionAdRevenue r;
    r.source = "applovin_max_sdk";
    r.amount = record.Revenue;
    r.currency = "USD";
    r.network = record.NetworkName;
    // The format is put before the id, so unit "u1" shown as a rewarded video is tracked as
    // "Rewarded_u1".
    r.unit = AdFormatValue(format) + "_" + record.AdUnitIdentifier;
    sdk::Sdks::attribution().TrackAdRevenue(r);
}

void AnalyticsManager::TrackAdjustEvents(const std::string& EventName) {
    if (!UsingAdjustEvents) return;
    const std::string token = AdjustEvents.GetValue(EventName);
    // An unknown name sends nothing, but the message below still prints it with N/A as its token.
    if (token != "N/A") sdk::Sdks::attribution().TrackEvent(token);
    Print::Message(Print::AnalyticsCall, "EventName", EventName, "TokkenID", token);
}

// The prefix is joined without a separator: "GiveReward_Admob : bad" is sent as
// "all_try_catch_errosGiveReward_Admob : bad".
void AnalyticsManager::SendErrorsEvent(const std::string& error) {
    if (ProgressionStarted())
        sdk::Sdks::progression().AddErrorEvent(sdk::ErrorSeverity::Critical, kErrorPrefix + error);
    // A one-element list makes the payload a plain JSON string, not an object.
    AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::Extras, {kErrorPrefix + error});
    Print::Message(Print::AnalyticsCall, "All Try Catch Errors", "Mediation_Plugin_Error" + error);
}

std::string AnalyticsManager::AdFormatValue(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "AppOpen";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::SqaureBanner:
            return "SqaureBanner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::NativeAd:
            return "NativeAd";
    }
    return "null";
}

std::string AnalyticsManager::GetValue(MissionOverValue value) {
    switch (value) {
        case MissionOverValue::Win:
            return "win";
        case MissionOverValue::lose:
            return "lose";
    }
    // Stands for any value other than the two named ones.
    return "leave";
}

// Only stores the values; nothing is sent until ConsentCallBack runs. personalized_ads is a
// character, and '1', not the number 1, means yes.
void AnalyticsManager::SetConsentParameters(int gdpr_region, char personalized_ads) {
    ISGDPRAPPLIES = gdpr_region;
    ISPERSONALIZEDADS = personalized_ads;
}

// The default 0 means not sent yet; ConsentCallBack stores 1.
int AnalyticsManager::ConsentWasGatheredAndSent() {
    return engine::PlayerPrefs::GetInt(kConsentSentKey, 0);
}

void AnalyticsManager::ConsentCallBack() {
    PluginsInitializerScript* s = States();
    // Returning here leaves the stored key untouched, so a later call, after the GDPR step has
    // succeeded, can still send.
    if (s == nullptr || s->GDPRInitialization != InitializationProcess::Successfull) return;
    Print::Message(Print::SDKTag, "ConsentWasGatheredAndSent", ConsentWasGatheredAndSent());
    // The key is kept in PlayerPrefs, so the details are not sent again in later sessions.
    if (ConsentWasGatheredAndSent() == 1) return;
    if (FirebaseManager* remote = FirebaseManager::Instance.get())
        remote->SendFirebaseConsentDetail(ISPERSONALIZEDADS);
    AdjustConsentEvent(std::to_string(ISGDPRAPPLIES), ISPERSONALIZEDADS);
    sdk::Sdks::mediation().SetHasUserConsent(true);
    // Written after the calls above, so an exception in one of them leaves the key unset and the
    // next call starts over.
    engine::PlayerPrefs::SetInt(kConsentSentKey, 1);
    Print::Message(Print::SDKTag, "Consent Has Been Sent", "ISGDPRAPPLIES", ISGDPRAPPLIES,
                   "ISPERSONALIZEDADS", ISPERSONALIZEDADS);
}

void AnalyticsManager::AdjustConsentEvent(const std::string& isEurArea, char is_personalized_ads) {
    // Any character other than '1' counts as no, including '0' and an unset zero byte.
    const std::string personalised = is_personalized_ads == '1' ? "1" : "0";
    sdk::AttributionThirdPartySharing sharing;
    // One answer fills both ad settings, while the region number goes out as text: region 1 with
    // '1' gives eea "1" and "1" for the other two.
    sharing.partnerSharingSettings["google_dma"] = {
        {"eea", isEurArea}, {"ad_personalization", personalised}, {"ad_user_data", personalised}};
    sdk::Sdks::attribution().TrackThirdPartySharing(sharing);
}

}  // namespace NorvaneMediation
