/*
 * Declares the analytics component that the facade calls for game start, level start and level
 * end, and that the consent handler calls with the user's answer. Callers reach it through the
 * static Instance and test that for null first, except for error events, which are static and need
 * no instance. Two revenue entry points take the same ad format but different records: integer
 * micro-units for one source, a mediation record for the other.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "services/AdTypes.h"
#include "services/AdjustCustomEvents.h"
#include "services/AdsManager.h"
#include "services/AppmetricaAnalytics.h"

namespace NorvaneMediation {

enum class MissionOverValue { Win = 0, lose = 1 };
// The advertisement formats as the ad gate numbers them.
enum class AdFormat {
    // AppmetricaAnalytics::AdFormat numbers the same formats differently, so convert by name and
    // not by cast: Interstitial is 3 here, and 3 there is Rewarded.
    AppOpen = 0,
    Banner = 1,
    SqaureBanner = 2,
    Interstitial = 3,
    Rewarded = 4,
    NativeAd = 5
};

// Fans the game's events out to the progression-analytics, revenue-analytics, attribution and
// remote-configuration analytics services.
class AnalyticsManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<AnalyticsManager> Instance;
    static inline bool LevelStartEventIsSent = false;

    int currentLevel = 0;
    bool GameContainsDifferentModes = false;
    bool UsingAdjustEvents = false;
    AdjustCustomEvents AdjustEvents;
    int ISGDPRAPPLIES = 0;
    // Starts as the null character, which is neither the '1' nor the '0' that the consent handler
    // derives.
    char ISPERSONALIZEDADS = '\0';

    void GameStartEvent();
    void SendLevelStart(int levelno, const std::string& Mode);
    void SendLevelEnd(MissionOverValue value, const std::string& Mode);
    void ResetLevelEventValues();
    void MissionStart_Game_Analytic_calls(int MissionNumber, const std::string& mode);
    void MissionWin_Game_Analytic_calls(int MissionNumber, const std::string& mode);
    void MissionLose_Game_Analytic_calls(int MissionNumber, const std::string& mode);

    void GAInterstitialEvent(AdsType adsType);
    void GARewardedVideoEvent(const std::string& adsounrce, const std::string& type);
    void AdjustPaidEventAdmob(int64_t valueMicros, AdFormat format);
    void AdjustPaidEventMediation(const MediationAdInfo& record, AdFormat format);
    void TrackAdjustEvents(const std::string& EventName);
    // Not guarded further: an error event must never raise another.
    static void SendErrorsEvent(const std::string& error);

    static std::string AdFormatValue(AdFormat format);
    static std::string GetValue(MissionOverValue value);

    void SetConsentParameters(int gdpr_region, char personalized_ads);
    void ConsentCallBack();
    void AdjustConsentEvent(const std::string& isEurArea, char is_personalized_ads);

    static int ConsentWasGatheredAndSent();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace NorvaneMediation
