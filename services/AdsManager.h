#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace NorvaneMediation {

// Load state of one advertisement format on one network.
enum class AdCallBack { None = 0, Loaded = 1, Failed = 2, TimeOut = 3 };
enum class AdsType { Admob = 0, Mediation = 1 };

// The show gate of the advertisements. This build holds only what start-up needs from it: the
// interstitial pacing timer, the app-open load state and the network start calls; loading and
// showing come with the network adapters.
class AdsManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<AdsManager> Instance;

    AdCallBack AppOpenCallBack = AdCallBack::None;
    std::string InterstitialPlacement;
    std::string RewardedVideoPlacement;
    double AdTimeExtra = 0.0;  // seconds of game time until an interstitial may show again
    bool CanShowAdNow = true;

    void ResetAdTimer();
    void ResetTimerOnStartAdTime();
    void ShowAppOpen();

    // Start calls of the two networks; a network whose start never answers keeps its state
    // InProgress, which holds back ad loading and never the game.
    void InitializeAdmob();
    void InitializeMaxMediation();
    // Waits for both networks' start states; the loading strategies come with the adapters.
    engine::Coroutine StartLoadingAds();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace NorvaneMediation
