#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/math/Vector3.h"
#include "game/core/GameplayUiRefrecnces.h"

namespace engine {
class Camera;
}
class RewardsScrollerScript;
class WinScreenRewardsScript;

// The controller of one mission session: sets the mission up and releases the player into
// play, keeps the session counters, reacts to alerts, sets the time scale for pause, slow motion
// and explosions, owns the pause screen and decides the end of the mission.
class GameManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<GameManager> instance;

    // Wired by the Controller scene.
    GameplayUiRefrecnces AllGameplayUiRefrences;
    engine::Ref<engine::GameObject> CharacterInGameObject;
    engine::Ref<engine::GameObject> ControllerCanves;  // touch controls
    engine::Ref<engine::GameObject> PlayerHudCanves;   // counters and health
    engine::Ref<engine::GameObject> BodyShotShowObject;
    engine::Ref<engine::GameObject> HeadShotShowObject;
    engine::Ref<engine::GameObject> EnemiesAlertShowObject;
    engine::Ref<engine::GameObject> EnemiesAlertIconShowObject;
    engine::Ref<engine::GameObject> KillBossShowObject;
    engine::Ref<engine::GameObject> BossKilledShowObject;
    engine::Ref<engine::GameObject> VipIsRunningObject;
    engine::Ref<engine::GameObject> KillEnemyShowObjectTut;
    engine::Ref<RewardsScrollerScript> rewardsScrollerScript_Normal;
    engine::Ref<RewardsScrollerScript> rewardsScrollerScript_Special;
    engine::Ref<engine::Camera> myPlayerCamera;
    engine::Ref<engine::GameObject> ExtraGoldScreen;
    std::vector<engine::Ref<engine::Text>> ExtraGoldTextValues;
    engine::Ref<engine::Button> BtnExtraGoldCollect;
    engine::Ref<engine::Button> BtnExtraGoldCollectReward;
    engine::Ref<CoinAnimCostum> ExtraGoldScreenCoinsAnim_Gold;
    engine::Ref<CoinAnimCostum> ExtraGoldScreenCoinsAnim_MedKit;
    int ExtraGoldValue = 100;
    int ExtraMedKitValue = 5;
    float LevelMulti = -1.0f;
    float ExtraGoldValueInUse = 100.0f;
    engine::Ref<engine::GameObject> HardTargetPopupObject;
    engine::Ref<engine::GameObject> HardTargetPopupObjectLock;
    engine::Ref<CoinAnimCostum> HardTargetPopupCoinsAnim_MedKit;
    engine::Ref<engine::Button> HardTargetPopup_ClaimBtn;
    engine::Ref<engine::Button> HardTargetPopup_ClaimBtn_Free;
    engine::Ref<engine::Button> HardTargetPopup_NoThanks;
    engine::Ref<WinScreenRewardsScript> winScreenRewards;
    // The rate-us dialogue's CanActivate, wired by the scene when the dialogue exists.
    std::function<void()> RateUsCanActivate;

    // Session state; the value in the comment is the value before set-up.
    GameplayState gameplayState = GameplayState::OnGoing;
    MissionStyleType CurrentMissionType = MissionStyleType::Normal;
    bool EnemiesAlerted = false;
    int TotalEnemies = -1;  // soldier + VIP spawn points; boss and civilians not counted
    int TotalEnemiesKilled = -1;
    bool HasBoss = false;
    bool IsFirstMission = false;
    int TotalBossKilled = -1;
    int NumberOfHealthBox = -10;  // mirror of the store's med kits
    WeaponType ActiveWeapon = WeaponType::Pistol;
    int NumberOfBullets = 0;       // rounds left in the clip in hand
    int TotalNumberOfBullets = 0;  // clip size of the weapon in hand
    int TotalBulletFired = 0;
    int TotalBulletHit = 0;
    int TotalKills = 0;
    float TotalAccuracy = 0.0f;
    int TotalHeadShot = 0;
    float TotalHealthLeft = 0.0f;
    int TotalEarning = 0;
    int TotalEarning_Accuracy = 0;
    int TotalEarning_HeadShot = 0;
    int TotalEarning_Health = 0;
    bool IsWinScreenSpecialCase = false;

    // Hand-over points between the win routines, the popups and their buttons.
    static inline bool ExtraGoldScreenActive = false;
    static inline bool ShowWinScreenNow = false;
    static inline bool HardTargetCheck = false;

    void SetupEnemiesCount(int TotalEnemiesX);
    void BossSetup();
    void SetAmmoData(bool IsPistol, bool IsFirst);
    void DecreseBullets(int DecBullets);
    void ReloadComplete();
    void AiIsHit() { ++TotalBulletHit; }
    void AddKillToCounter(bool IsHeadShot, bool IsExplosiveShot, bool IsBossShot);
    bool IsLastAi(AiType AiCheckedIs) const;
    bool Check_DecreseHealthBox();
    bool GameEnd_Lose_Check();
    void AlertAll();
    bool BossLevelChecking() const { return HasBoss && gameplayState == GameplayState::Won; }
    void ChangeTime(float TimeValue);
    void ExplosiveBarrelTimeChange();
    engine::Coroutine ExplosiveBarrelTimeChangeRoutine();
    void SlowMotionBulletActive(bool Value, bool CanChangeTime);
    void SlowMotionKillCompleted();
    void ChestIsShot(const engine::Vector3& ShowKeyStartPos);

    // Mission end.
    void GameEnd_Won();
    void GameEnd_Lose();
    void GameEnd_Lose_Vip() { GameEnd_Lose(); }
    void OnBtnWin();
    void OnBtnWinClaim();
    void OnBtnLoseNext();
    void OnBtnLoseRevive();
    void OnBtnLoseSkip();
    void OnExtraGoldCollect();
    void OnExtraGoldCollect_Reward();
    void ShowHardTargetPopup();
    void CloseHardTargetPopup();
    static inline const char* kHardTargetFreeUsedKey = "^_HardTargetFreeUsed";
    // Claim, revive and skip need the network; refreshed while an end screen is up.
    void RefreshOnlineButtons();
    // The scroller of the win-screen variant shown.
    RewardsScrollerScript* ShownScroller() const;

    // Pause screen.
    void OnPauseBtn();
    void OnResume();
    void OnHomeBtn();
    void OnRestart();
    void GototMainMenu();

    void RefreshHealthBoxTexts();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartGamePlay();
    engine::Coroutine StartGamePlayProcess();
    void SetEnemiesCount(int EnemiesKilled, bool IsBoss);
    void UpdateBulletsText();
    void ComputeResults();
    engine::Coroutine WinSequence();
    engine::Coroutine CountUpWinLines();
    void RefreshHeader();
    void PayExtraGold(int goldPro);
    void GrantWinClaim();
    // Earnings are paid once: by Next, or by a completed claim, whichever comes first.
    bool PayEarnings();
    bool earningsPaid_ = false;
    bool claimPressed_ = false;
    bool extraGoldPaid_ = false;
    int lastOnline_ = -1;  // -1 until an end screen checked the network
    engine::Coroutine LoseSequence();
    engine::Coroutine LeaveToMainMenu();
    engine::Coroutine RestartMission();
    engine::Coroutine HardTargetGrant();
    int CurrentLevel() const;
    class WeaponData* WeaponInHand() const;
};
