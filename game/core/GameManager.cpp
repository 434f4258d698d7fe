/*
 * Runs one mission from the start of its scene to the load of the main menu. Start wires the
 * buttons, and StartGamePlay fills the HUD and launches StartGamePlayProcess, which plays the
 * intro popups in turn before it hands play to the ControllerManager. During play other scripts
 * report kills, shots, alarms and med kit use here, and the counters they raise feed the result
 * screen. GameEnd_Won and GameEnd_Lose act only while gameplayState is OnGoing, so the first of
 * them decides the mission and starts its own screen sequence. Rewards reach the store only
 * through the screen buttons, behind paid-once flags, and leaving goes through GototMainMenu or
 * RestartMission.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/GameDataHandler.h"
#include "common/LoadingScreen.h"
#include "common/MissionDataManager.h"
#include "common/UiUtil.h"
#include "common/YieldWaitSecondsScript.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RewardsScrollerScript.h"
#include "game/core/WinScreenRewardsScript.h"
#include "game/player/AimControllerManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/WeaponData.h"
#include "game/player/WeaponsCameraRotation.h"
#include "meta/ChestAndKeyManager.h"
#include "meta/CoinAnimCostum.h"
#include "meta/HeaderManager.h"
#include "services/CustomAdsScript.h"
#include "settings/Audio_Manager.h"

using NorvaneMediation::CustomAdsScript;
using NorvaneMediation::InterstitialType;

namespace {
using UiUtil::Show;
// The listener goes with its owner, so a button that outlives the manager never calls into it.
void OnClick(const engine::Object* owner, const engine::Ref<engine::Button>& b,
             std::function<void()> fn) {
    // A button missing from the scene is skipped, so Start can wire every slot without testing it.
    if (b) b->onClick.AddListener(owner, std::move(fn));
}

bool Online() {
    return engine::Platform::network().internetReachability() !=
           engine::NetworkReachability::NotReachable;
}

// Restarts a coin burst: its object on and the component enabled anew.
void PlayCoins(const engine::Ref<CoinAnimCostum>& coins) {
    CoinAnimCostum* c = coins.get();
    if (c == nullptr) return;
    // Enabling a component that is already on changes nothing, so a burst still showing is
    // switched off first to make the last call a real switch-on.
    if (c->gameObject()->activeSelf() && c->enabled()) c->SetEnabled(false);
    c->gameObject()->SetActive(true);
    c->SetEnabled(true);
}

// The sound is a component on the text's own object. Nothing plays while that object or one of its
// parents is off, so counting behind a hidden screen stays silent.
void PlayTextSound(engine::Text* text) {
    if (text == nullptr || !text->gameObject()->activeInHierarchy()) return;
    if (auto* sound = text->gameObject()->GetComponent<engine::AudioSource>()) sound->Play();
}

// Rounds to the nearest whole number for display, while ComputeResults cuts fractions off: an
// accuracy of 66.67 reads 67% but earns 33 gold.
std::string Percent(float value) {
    return std::to_string(std::lround(value)) + "%";
}

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}

// The boss bonus grows with the level, which comes from the store: a damaged level makes an
// offer no int holds, and converting that float to int is undefined (in practice the lowest
// int, paid as a huge debt). Whole amounts beyond an int stop at its edge.
int WholeAmount(float offer, int times) {
    // The fraction is dropped before multiplying, so a doubled offer is exactly twice the single
    // one: 58.75 gives 58 once and 116 twice, not 117. The work is done in double because it holds
    // both int limits exactly, which float does not.
    const double v = std::trunc(static_cast<double>(offer)) * times;
    // Only NaN differs from itself. It would pass through the clamp unchanged and make the cast
    // undefined, so it pays nothing.
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}
}  // namespace

// The first manager to wake keeps the static slot; a later one does not replace it while the first
// is there.
void GameManager::Awake() {
    if (instance == nullptr) instance = this;
}

// Without a store the level counts as 1, which lets the scene run on its own. After GameEnd_Won
// has advanced the store, this returns the level after the one just won.
int GameManager::CurrentLevel() const {
    GameDataHandler* store = GameDataHandler::instance.get();
    return store ? store->GetCurrentLevel() : 1;
}

// Follows ActiveWeapon, so that field must be set before the call. The result is null without a
// controller or when the slot is empty, and callers test for it.
WeaponData* GameManager::WeaponInHand() const {
    ControllerManager* c = ControllerManager::instance.get();
    if (c == nullptr) return nullptr;
    return ActiveWeapon == WeaponType::Pistol ? c->PistolInUseData.get() : c->SniperInUseData.get();
}

void GameManager::Start() {
    // Boss state is cleared here, so BossSetup has to come after Start; an earlier call would be
    // wiped.
    HasBoss = false;
    TotalBossKilled = 0;
    auto& ui = AllGameplayUiRefrences;
    OnClick(this, ui.PauseBtn, [this] { OnPauseBtn(); });
    OnClick(this, ui.PauseScreenResumeBtn, [this] { OnResume(); });
    OnClick(this, ui.PauseScreenHomeBtn, [this] { OnHomeBtn(); });
    OnClick(this, ui.PauseScreenRestartBtn, [this] { OnRestart(); });
    OnClick(this, ui.BtnWinNext, [this] { OnBtnWin(); });
    // Both claim buttons share one handler, which works out the pressed one from
    // IsWinScreenSpecialCase.
    OnClick(this, ui.BtnWinClaimNext_Normal, [this] { OnBtnWinClaim(); });
    OnClick(this, ui.BtnWinClaimNext_Special, [this] { OnBtnWinClaim(); });
    OnClick(this, ui.BtnLoseNextNormal, [this] { OnBtnLoseNext(); });
    OnClick(this, ui.BtnLoseNextVip, [this] { OnBtnLoseNext(); });
    OnClick(this, ui.BtnLoseRevive, [this] { OnBtnLoseRevive(); });
    OnClick(this, ui.BtnLoseSkip, [this] { OnBtnLoseSkip(); });
    OnClick(this, BtnExtraGoldCollect, [this] { OnExtraGoldCollect(); });
    OnClick(this, BtnExtraGoldCollectReward, [this] { OnExtraGoldCollect_Reward(); });
    // The delay gives other objects half a second to start and register, BossSetup among them,
    // before the intro reads HasBoss.
    Invoke("StartGamePlay", 0.5f, &GameManager::StartGamePlay);
}

void GameManager::StartGamePlay() {
    if (Audio_Manager* audio = Audio_Manager::instance.get())
        audio->SetBackGround(BackGroundType::Factory);
    ControllerManager* controller = ControllerManager::instance.get();
    // The controller is set up while the loading screen still covers the scene.
    if (controller != nullptr) controller->SetupController();
    LoadingScreen::SetActive(false, 0.0f);

    if (MissionDataManager* missions = MissionDataManager::instance.get()) {
        UiUtil::SetSprite(AllGameplayUiRefrences.EnemyShowImage, missions->Get_InGame_EnemyImage());
        UiUtil::SetSprite(AllGameplayUiRefrences.VipShowImage,
                          missions->Get_MissionScreen_EnemyImage());
        UiUtil::SetSprite(AllGameplayUiRefrences.LoseFailedIcon_Vip,
                          missions->Get_MissionScreen_EnemyImage());
        if (controller) controller->DontTakeDamage = false;
    } else if (controller) {
        // The session scene played on its own: nothing to lose.
        controller->DontTakeDamage = true;
    }

    GameDataHandler* store = GameDataHandler::instance.get();
    // The count shown is a copy of the store's stock. Without a store the mission gets three kits
    // of its own, which Check_DecreseHealthBox then counts down.
    NumberOfHealthBox = store ? store->GetHealthKitValue() : 3;
    RefreshHealthBoxTexts();
    Show(CharacterInGameObject, true);
    // CurrentLevel also gives 1 when there is no store, so the store is tested too; otherwise a
    // scene run on its own would play the first-mission tutorial.
    if (store && CurrentLevel() <= 1) {
        IsFirstMission = true;
        Show(KillEnemyShowObjectTut, true);
    }
    StartCoroutine(StartGamePlayProcess());
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        facade->SendLevel_Start(CurrentLevel(), "normal");
}

// Each stage waits for the one before it, and stages that do not apply cost no time. A plain
// mission waits 0.5 s, a VIP mission 3.5 s, and a hard boss mission waits for its popup and then
// 2.5 s. The first mission adds 2 s to any of these.
engine::Coroutine GameManager::StartGamePlayProcess() {
    MissionDataManager* missions = MissionDataManager::instance.get();
    const MissionStyleType style = missions && missions->CurrentMissionSet
                                       ? missions->CurrentMissionSet->LevelData.MissionIs
                                       : MissionStyleType::Normal;
    auto& ui = AllGameplayUiRefrences;

    if (style == MissionStyleType::Hard || style == MissionStyleType::BossHard) {
        // The flag is shared beyond this object, so an old true would skip the wait. It is cleared
        // before the popup call because that call sets it at once when there is no popup object;
        // clearing it afterwards would leave the wait without an end.
        HardTargetCheck = false;
        ShowHardTargetPopup();
        co_await engine::WaitUntil([] { return HardTargetCheck; });
    }
    if (style == MissionStyleType::VIP) {
        if (missions)
            UiUtil::SetSprite(ui.ShowSpeicalTargetShowImage, missions->Get_InGame_EnemyImage());
        Show(ui.ShowSpeicalTargetShowImage, true);
        Show(ui.VipShowBase, true);
        co_await YieldWaitSecondsScript::waitForSeconds3;
        Show(ui.VipShowBase, false);
    }
    if (HasBoss) {
        Show(KillBossShowObject, true);
        co_await YieldWaitSecondsScript::waitForSeconds2;
    }
    if (IsFirstMission) co_await YieldWaitSecondsScript::waitForSeconds2;
    Show(ui.PlayerHud, true);
    Show(ui.PauseBtn, true);
    co_await YieldWaitSecondsScript::waitForSeconds0_5;

    // StartUpGamePlay needs a chosen player model. The controller is looked up again on every
    // check, so one that registers late is still found.
    co_await engine::WaitUntil([] {
        return ControllerManager::instance && ControllerManager::instance->SelectedPlayerGfx;
    });

    // AlertAll chooses its banner by this type, so it is set before the controller is told to
    // start play.
    CurrentMissionType = missions ? style : MissionStyleType::Normal;
    const bool vip = CurrentMissionType == MissionStyleType::VIP;
    // The lose screen is arranged in advance, as its buttons depend only on the mission type: a
    // VIP mission offers a skip to the next level, any other mission a revive.
    Show(ui.BtnLoseRevive, !vip);
    Show(ui.BtnLoseNextNormal, !vip);
    Show(ui.LoseText_Died, !vip);
    Show(ui.LoseFailedIcon_Normal, !vip);
    Show(ui.BtnLoseSkip, vip);
    Show(ui.BtnLoseNextVip, vip);
    Show(ui.LoseText_Vip, vip);
    Show(ui.LoseFailedIcon_Vip, vip);

    if (ControllerManager* controller = ControllerManager::instance.get())
        controller->StartUpGamePlay(CurrentMissionType);
}

void GameManager::ShowHardTargetPopup() {
    // Old listeners go first, because a second showing would otherwise stack handlers and one
    // press would grant several kits.
    if (HardTargetPopup_ClaimBtn) HardTargetPopup_ClaimBtn->onClick.RemoveAllListeners();
    if (HardTargetPopup_ClaimBtn_Free) HardTargetPopup_ClaimBtn_Free->onClick.RemoveAllListeners();
    if (HardTargetPopup_NoThanks) HardTargetPopup_NoThanks->onClick.RemoveAllListeners();
    OnClick(this, HardTargetPopup_ClaimBtn, [this] {
        // The video may end after this manager is gone, so the callback holds a Ref and tests it
        // instead of keeping the bare pointer.
        engine::Ref<GameManager> self = this;
        if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
            facade->ShowRewardedVideo("Hard Target Med Kit", [self] {
                if (self) self->StartCoroutine(self->HardTargetGrant());
            });
    });
    OnClick(this, HardTargetPopup_ClaimBtn_Free, [this] { StartCoroutine(HardTargetGrant()); });
    OnClick(this, HardTargetPopup_NoThanks, [this] { CloseHardTargetPopup(); });
    // The first popup ever shown offers only the free kit, with no way to decline. Once the stored
    // flag is set, later popups offer the video and the refusal instead.
    const bool freeUsed = engine::PlayerPrefs::GetInt(kHardTargetFreeUsedKey, 0) != 0;
    Show(HardTargetPopup_ClaimBtn_Free, !freeUsed);
    Show(HardTargetPopup_ClaimBtn, freeUsed);
    Show(HardTargetPopup_NoThanks, freeUsed);
    // HardTargetGrant leaves the lock on, so each showing has to start by clearing it.
    Show(HardTargetPopupObjectLock, false);
    Show(HardTargetPopupObject, true);
    // Without the popup there is nothing to wait for.
    if (!HardTargetPopupObject) HardTargetCheck = true;
}

engine::Coroutine GameManager::HardTargetGrant() {
    // Set by both ways of getting the kit. For the video it changes nothing, since that button
    // shows only when the flag is already set.
    engine::PlayerPrefs::SetInt(kHardTargetFreeUsedKey, 1);
    Show(HardTargetPopupObjectLock, true);
    PlayCoins(HardTargetPopupCoinsAnim_MedKit);
    // The kit is stored at once, before any wait, so it is kept even if the mission is left during
    // the animation. The number on screen follows a second later.
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddHealthKitValue(1);
    co_await YieldWaitSecondsScript::waitForSeconds1;
    // The mission copied the stock in StartGamePlay, before this grant, so the copy has to be
    // taken again. The store is looked up afresh because a second has passed.
    if (GameDataHandler* store = GameDataHandler::instance.get())
        NumberOfHealthBox = store->GetHealthKitValue();
    RefreshHealthBoxTexts();
    co_await YieldWaitSecondsScript::waitForSeconds2;
    CloseHardTargetPopup();
}

// Both the refusal and the finished grant end here; the flag is what lets StartGamePlayProcess go
// on.
void GameManager::CloseHardTargetPopup() {
    Show(HardTargetPopupObject, false);
    HardTargetCheck = true;
}

// ---------------------------------------------------------------- counters

void GameManager::SetupEnemiesCount(int TotalEnemiesX) {
    // The total leaves the boss out; SetEnemiesCount adds one for it where the combined line needs
    // it.
    TotalEnemies = TotalEnemiesX;
    TotalEnemiesKilled = 0;
    SetEnemiesCount(0, false);
}

void GameManager::BossSetup() {
    // From here on the combined counter ends in one more than TotalEnemies and no ordinary enemy
    // counts as the last one. The combined text itself changes at the next SetEnemiesCount.
    HasBoss = true;
    auto& ui = AllGameplayUiRefrences;
    if (MissionDataManager* missions = MissionDataManager::instance.get()) {
        UiUtil::SetSprite(ui.BossShowImage, missions->Get_InGame_BossImage());
        UiUtil::SetSprite(ui.ShowSpeicalTargetShowImage, missions->Get_InGame_BossImage());
    }
    Show(ui.BossShowBase, true);
    Show(ui.ShowSpeicalTargetShowImage, true);
}

// EnemiesKilled is the running total, not an increment, and is ignored for a boss. With 5 enemies,
// 3 of them down, a boss kill gives 3/5 for enemies, 1/1 for the boss and 4/6 combined.
void GameManager::SetEnemiesCount(int EnemiesKilled, bool IsBoss) {
    if (IsBoss) {
        TotalBossKilled = 1;
    } else {
        TotalEnemiesKilled = EnemiesKilled;
    }
    auto& ui = AllGameplayUiRefrences;
    const std::string enemies =
        std::to_string(TotalEnemiesKilled) + "/" + std::to_string(TotalEnemies);
    UiUtil::SetText(ui.NumberOfEnemies, enemies);
    UiUtil::SetText(ui.NumberOfBoss, std::to_string(TotalBossKilled) + "/1");
    if (HasBoss) {
        UiUtil::SetText(ui.NumberOfTotalEnemiesKills,
                        std::to_string(TotalEnemiesKilled + TotalBossKilled) + "/" +
                            std::to_string(TotalEnemies + 1));
    } else {
        UiUtil::SetText(ui.NumberOfTotalEnemiesKills, enemies);
    }
}

void GameManager::AddKillToCounter(bool IsHeadShot, bool IsExplosiveShot, bool IsBossShot) {
    if (IsBossShot) {
        // TotalKills jumps to the full number, but SetEnemiesCount ignores it for a boss, so the
        // enemy line keeps showing the real kills.
        TotalKills = TotalEnemies;  // the boss's death counts as all enemies down
        if (ControllerManager* c = ControllerManager::instance.get())
            c->BossKilledOverEnemiesKilledCount();
    } else {
        ++TotalKills;
    }
    if (IsHeadShot) {
        ++TotalHeadShot;
        Show(HeadShotShowObject, true);
    } else {
        Show(BodyShotShowObject, true);
    }
    SetEnemiesCount(TotalKills, IsBossShot);
    using UserEngagementContent::AchievementType;
    using Bridge = UserEngagementContent::UserEngagementHandshake_AchievementsManager;
    // One kill can report up to three achievements: the kill itself, the head shot and the
    // explosive. A boss reports KillBoss in place of KillEnemy.
    Bridge::Report(IsBossShot ? AchievementType::KillBoss : AchievementType::KillEnemy);
    if (IsHeadShot) Bridge::Report(AchievementType::ShootHeadshot);
    // Only a kill the blast made counts as one with an explosive.
    if (IsExplosiveShot) Bridge::Report(AchievementType::KillEnemyWithExplosive);
}

// Meant to be asked before the kill is counted, hence the plus one: with 5 enemies and 4 counted,
// the fifth is the last. When there is a boss, only the boss can be the last.
bool GameManager::IsLastAi(AiType AiCheckedIs) const {
    if (AiCheckedIs == AiType::Boss) return true;
    return TotalKills + 1 >= TotalEnemies && !HasBoss;
}

// ---------------------------------------------------------------- ammunition

void GameManager::SetAmmoData(bool IsPistol, bool IsFirst) {
    // Set first, because WeaponInHand reads it to find the data of the weapon being switched to.
    ActiveWeapon = IsPistol ? WeaponType::Pistol : WeaponType::Sniper;
    if (WeaponData* w = WeaponInHand()) {
        // The rounds left are kept in the weapon's own data, so a half-empty clip is still half
        // empty when the player switches back. Without weapon data the previous numbers stay.
        NumberOfBullets = w->numberOfAmmoInClip();
        TotalNumberOfBullets = w->WeaponClipSize();
    }
    if (ControllerManager* c = ControllerManager::instance.get())
        c->ChangeWeapon(ActiveWeapon, IsFirst);
    UpdateBulletsText();
}

void GameManager::DecreseBullets(int DecBullets) {
    // The new count is written back to the weapon at once, as SetAmmoData reads it from there on
    // the next switch.
    NumberOfBullets -= DecBullets;
    if (WeaponData* w = WeaponInHand()) w->numberOfAmmoInClip(NumberOfBullets);
    // Counts calls, not rounds: a shot that takes several bullets still weighs as one in the
    // accuracy.
    ++TotalBulletFired;
    UpdateBulletsText();
    if (NumberOfBullets <= 0) {
        // The reload runs as the controller's coroutine, so it lives and stops with the
        // controller. It ends up back here through ReloadComplete.
        if (ControllerManager* c = ControllerManager::instance.get())
            c->StartCoroutine(c->ReloadWeaponProcess(ActiveWeapon == WeaponType::Pistol));
    }
    if (AllGameplayUiRefrences.NumberOfBulletsAnim)
        AllGameplayUiRefrences.NumberOfBulletsAnim->SetTrigger("Shoot");
}

void GameManager::ReloadComplete() {
    // Fills the clip to its full size; no reserve is counted down.
    NumberOfBullets = TotalNumberOfBullets;
    if (WeaponData* w = WeaponInHand()) w->numberOfAmmoInClip(NumberOfBullets);
    UpdateBulletsText();
}

void GameManager::UpdateBulletsText() {
    engine::Text* t = AllGameplayUiRefrences.NumberOfBulletsText.get();
    if (t == nullptr) return;
    UiUtil::SetText(t,
                    std::to_string(NumberOfBullets) + "/" + std::to_string(TotalNumberOfBullets));
    // The text turns red at 2 rounds or fewer, and 3 is still green.
    UiUtil::SetColor(t,
                     NumberOfBullets < 3 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1));
}

// ---------------------------------------------------------------- med kits

void GameManager::RefreshHealthBoxTexts() {
    for (auto& t : AllGameplayUiRefrences.NumberOfHealthBoxText)
        UiUtil::SetText(t, std::to_string(NumberOfHealthBox));
}

bool GameManager::Check_DecreseHealthBox() {
    bool taken = false;
    // The store decides whether a kit can be taken, and its stock is copied back even on a
    // refusal, so the display cannot drift from it. The mission's own count is used only when
    // there is no store.
    if (GameDataHandler* store = GameDataHandler::instance.get()) {
        taken = store->CheckAndSubHealthKitValue(1);
        NumberOfHealthBox = store->GetHealthKitValue();
    } else if (NumberOfHealthBox > 0) {
        --NumberOfHealthBox;
        taken = true;
    }
    RefreshHealthBoxTexts();
    // Every med kit used counts, from the store or from the mission's own count.
    if (taken)
        UserEngagementContent::UserEngagementHandshake_AchievementsManager::Report(
            UserEngagementContent::AchievementType::UseMedKits);
    return taken;
}

bool GameManager::GameEnd_Lose_Check() {
    // A spare med kit saves the mission: false means one was used and play goes on. Health is not
    // touched here, so restoring it is left to the caller.
    if (Check_DecreseHealthBox()) return false;
    if (ControllerManager* c = ControllerManager::instance.get()) c->ReleaseWeapon();
    if (AimControllerManager* aim = AimControllerManager::instance.get()) aim->InAimMode = false;
    // Aiming may have changed the sensitivity when the player fell. Both axes go back to the
    // normal value so that the aiming setting does not stay on the camera.
    if (WeaponsCameraRotation* cam = WeaponsCameraRotation::instance.get()) {
        cam->ActiveWeaponSensitvity = ActiveWeapon;
        cam->RotationLocks.LeftRightRotationLock.RotationSensitivity = cam->NormalSensitvity;
        cam->RotationLocks.UpDownRotationLock.RotationSensitivity = cam->NormalSensitvity;
    }
    GameEnd_Lose();
    return true;
}

// ---------------------------------------------------------------- alert, time, slow motion

void GameManager::AlertAll() {
    // Many agents can raise the alarm, but the banner shows only for the first call.
    if (EnemiesAlerted) return;
    EnemiesAlerted = true;
    if (CurrentMissionType == MissionStyleType::VIP) {
        Show(VipIsRunningObject, true);
    } else {
        Show(EnemiesAlertShowObject, true);
        Show(EnemiesAlertIconShowObject, true);
    }
}

void GameManager::ChangeTime(float TimeValue) {
    engine::Time::timeScale = TimeValue;
}

void GameManager::ExplosiveBarrelTimeChange() {
    StartCoroutine(ExplosiveBarrelTimeChangeRoutine());
}

engine::Coroutine GameManager::ExplosiveBarrelTimeChangeRoutine() {
    // The wait runs in game time, which is slowed as well: 0.9 s at a scale of 0.45 lasts 2 real
    // seconds, provided nothing else changes the scale meanwhile.
    ChangeTime(0.45f);
    co_await YieldWaitSecondsScript::waitForSeconds0_9;
    ChangeTime(1.0f);
}

void GameManager::SlowMotionBulletActive(bool Value, bool CanChangeTime) {
    if (Value) {
        // Nearly still but not zero: a real second moves game time by 0.1 ms. When CanChangeTime
        // is false the HUD is hidden and the speed left alone.
        if (CanChangeTime) ChangeTime(0.0001f);
        Show(PlayerHudCanves, false);
        Show(AllGameplayUiRefrences.PlayerHud, false);
        if (ControllerManager* c = ControllerManager::instance.get())
            Show(c->ControllerHudBase, false);
        Show(AllGameplayUiRefrences.PauseBtn, false);
    } else {
        // The speed returns to 1 whether or not this method had changed it.
        ChangeTime(1.0f);
        SlowMotionKillCompleted();
    }
}

void GameManager::SlowMotionKillCompleted() {
    if (ControllerManager* c = ControllerManager::instance.get()) c->SlowMoOverrideAllMovePoints();
}

void GameManager::ChestIsShot(const engine::Vector3& ShowKeyStartPos) {
    ChestAndKeyManager* keys = ChestAndKeyManager::instance.get();
    if (keys == nullptr) return;
    GameDataHandler* store = GameDataHandler::instance.get();
    keys->AddNewKey(ShowKeyStartPos, myPlayerCamera.get(), store ? store->GetCurrentLevel() : 0);
}

// ---------------------------------------------------------------- end of the mission

void GameManager::ComputeResults() {
    // Must run before WinSequence starts, since the count-up only displays these fields. A missing
    // controller counts as zero health.
    ControllerManager* c = ControllerManager::instance.get();
    const float health = c ? c->CurrentHealth : 0.0f;
    // A mission won without a shot, by barrels for instance, has nothing to divide by and gets 0%.
    // The cast comes before the division; in whole numbers 15 hits of 20 would give 0 instead of
    // 75.
    TotalAccuracy = TotalBulletFired > 0 ? static_cast<float>(TotalBulletHit) /
                                               static_cast<float>(TotalBulletFired) * 100.0f
                                         : 0.0f;
    TotalHealthLeft = health;
    TotalEarning_Accuracy = static_cast<int>(std::trunc(TotalAccuracy * 0.5f));
    TotalEarning_Health = static_cast<int>(std::trunc(health * 0.5f));
    // The 50 gold are shared out in whole numbers: with 8 enemies a head shot is worth 6, so 3 of
    // them earn 18 and all 8 earn 48. Above 50 enemies the share is 0.
    TotalEarning_HeadShot = TotalEnemies > 0 ? TotalHeadShot * (50 / TotalEnemies) : 0;
    // For 75% accuracy, 81 health and 3 head shots among 8 enemies this gives 37 + 40 + 18 + 250 =
    // 345.
    TotalEarning = TotalEarning_Accuracy + TotalEarning_Health + TotalEarning_HeadShot + 250;
}

void GameManager::RefreshHeader() {
    if (HeaderManager* header = HeaderManager::instance.get()) {
        header->SetCashTextValues();
        header->SetHealthKitTextValues();
        header->SetGoldProTextValues();
    }
}

// Depends on IsWinScreenSpecialCase, which GameEnd_Won sets, so it is meaningful only from then
// on.
RewardsScrollerScript* GameManager::ShownScroller() const {
    return (IsWinScreenSpecialCase ? rewardsScrollerScript_Special : rewardsScrollerScript_Normal)
        .get();
}

void GameManager::RefreshOnlineButtons() {
    const bool online = Online();
    // Remembered so that Update touches the buttons only when the connection changes. A negative
    // value means the end-screen buttons have not been set yet.
    lastOnline_ = online ? 1 : 0;
    auto& ui = AllGameplayUiRefrences;
    if (gameplayState == GameplayState::Won) {
        // A pressed claim stays frozen whatever the network does.
        SetInteractable(ui.BtnWinClaimNext_Normal, online && !claimPressed_);
        SetInteractable(ui.BtnWinClaimNext_Special, online && !claimPressed_);
    } else {
        // This branch serves both Lose and Revive, so the buttons keep following the network while
        // a revive video is pending.
        SetInteractable(ui.BtnLoseRevive, online);
        SetInteractable(ui.BtnLoseSkip, online);
    }
}

void GameManager::Update() {
    // The connection matters only to the end-screen buttons, so nothing is polled during play or
    // before their first refresh.
    if (gameplayState == GameplayState::OnGoing || lastOnline_ < 0) return;
    if ((Online() ? 1 : 0) != lastOnline_) RefreshOnlineButtons();
}

void GameManager::GameEnd_Won() {
    // The first ending stands: a win reported after a loss, or a second win, changes nothing and
    // cannot advance the level again.
    if (gameplayState != GameplayState::OnGoing) return;
    RefreshHeader();
    Show(AllGameplayUiRefrences.PauseBtn, false);
    gameplayState = GameplayState::Won;
    UserEngagementContent::UserEngagementHandshake_AchievementsManager::Report(
        UserEngagementContent::AchievementType::WinLevel);
    GameDataHandler* store = GameDataHandler::instance.get();
    // The store moves on before anything below asks for the level, so the rest of the win code
    // subtracts one to get the level just won.
    if (store) store->GotoNextLevel();
    Show(ControllerCanves, false);
    // Has to follow the change of state, which decides whether the win or the lose buttons are
    // refreshed. It also starts the watch in Update.
    RefreshOnlineButtons();

    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    // With a period of 3, winning level 6 leaves the store at 7, and (7 - 1) % 3 is 0, so the
    // special screen shows; after levels 4 and 5 it does not. A period of 0, or no ads object,
    // means never special and also avoids a modulo by zero.
    const int v = facade ? facade->WIN_SCREEN_SPECIAL_CASE : 0;
    // Widened: the level comes from the store and the period from the remote configuration.
    IsWinScreenSpecialCase = v >= 1 && (static_cast<long long>(CurrentLevel()) - 1) % v == 0;
    auto& ui = AllGameplayUiRefrences;
    Show(ui.BtnWinClaimNext_Normal, !IsWinScreenSpecialCase);
    Show(ui.WinScreenScrollerReward_Normal, !IsWinScreenSpecialCase);
    Show(ui.BtnWinClaimNext_Special, IsWinScreenSpecialCase);
    Show(ui.WinScreenScrollerReward_Special, IsWinScreenSpecialCase);

    ComputeResults();
    engine::Debug::Log("[Mission] won: accuracy ", TotalAccuracy, "%, earnings ", TotalEarning);
    StartCoroutine(WinSequence());
    if (facade) facade->SendLevel_EndWin("normal");
}

// The win screen opens after 3.5 s of game time, or 4.9 s with a boss. The rewards object and then
// the boss bonus can each hold it back further until their flags change. The texts are zeroed
// early so that no old figures show before the count-up.
engine::Coroutine GameManager::WinSequence() {
    if (HasBoss) {
        co_await YieldWaitSecondsScript::waitForSeconds0_7;
        Show(BossKilledShowObject, true);
        co_await YieldWaitSecondsScript::waitForSeconds0_7;
    }
    co_await YieldWaitSecondsScript::waitForSeconds2_5;
    Show(PlayerHudCanves, false);
    Show(AllGameplayUiRefrences.PlayerHud, false);
    co_await YieldWaitSecondsScript::waitForSeconds1;

    auto& ui = AllGameplayUiRefrences;
    const std::string headShotsOf = "/" + std::to_string(TotalEnemies + TotalBossKilled);
    UiUtil::SetText(ui.TotalAccuracyText, "0%");
    UiUtil::SetText(ui.TotalHealthText, "0%");
    UiUtil::SetText(ui.TotalAccuracyGoldText, "0");
    UiUtil::SetText(ui.TotalHeadShotGoldText, "0");
    UiUtil::SetText(ui.TotalHealthGoldText, "0");
    UiUtil::SetText(ui.TotalEarningText, "0");
    UiUtil::SetText(ui.TotalHeadShotText, "0" + headShotsOf);

    if (HeaderManager* header = HeaderManager::instance.get()) header->SetHeaderBase(true);
    // Cleared before the rewards object is switched on, so that a true set while that object
    // starts up is not lost. Without the object there is no wait.
    ShowWinScreenNow = false;
    if (winScreenRewards) {
        Show(winScreenRewards->gameObject(), true);
        co_await engine::WaitUntil([] { return ShowWinScreenNow; });
    }

    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (HasBoss) {
        const int level = CurrentLevel();
        // Level minus one is the level just won. Level 12 gives 0 and leaves the base offer as it
        // is, level 18 gives 0.5 and adds 25, and level 6 gives -0.5 and takes 25 off.
        LevelMulti = static_cast<float>(level - 1) / 12.0f - 1.0f;
        ExtraGoldValueInUse = static_cast<float>(ExtraGoldValue) + LevelMulti * 50.0f;
        for (auto& t : ExtraGoldTextValues)
            UiUtil::SetText(
                t, "<size=11>x</size>" + HeaderManager::FormatGeneral(ExtraGoldValueInUse));
        if (ExtraGoldScreen) {
            SetInteractable(BtnExtraGoldCollect, true);
            SetInteractable(BtnExtraGoldCollectReward, true);
            Show(ExtraGoldScreen, true);
            // Raised before the wait and lowered by PayExtraGold, so the win screen cannot open
            // until the bonus has been collected. Without a bonus screen the step is skipped.
            ExtraGoldScreenActive = true;
            co_await engine::WaitUntil([] { return !ExtraGoldScreenActive; });
        }
    } else if (facade && facade->WIN_SCREEN_AD_SHOW) {
        // Only missions without a boss show this ad; on the bonus screen it is the plain collect
        // button that brings one.
        facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, true, true);
    }

    Show(ui.WinScreen, true);
    // The plus one matches the store having moved on: a setting of 4 asks right after level 4 is
    // won. The sum is widened so that a very large setting cannot overflow.
    if (facade && CurrentLevel() == static_cast<long long>(facade->RATE_US_LEVEL) + 1 &&
        RateUsCanActivate)
        RateUsCanActivate();
    co_await CountUpWinLines();
}

// Each line runs up with one value a frame and then writes its exact result, so the steps need not
// land on it. The gold beside a line appears only when that line is finished.
engine::Coroutine GameManager::CountUpWinLines() {
    auto& ui = AllGameplayUiRefrences;
    const std::string headShotsOf = "/" + std::to_string(TotalEnemies + TotalBossKilled);

    // A fifth of the result per frame: 75 shows 0, 15, 30, 45, 60 and then 75. Below 5 the fifth
    // cuts down to 0, and without the minimum of 1 the loop would never end.
    const float accuracyStep = std::max(1.0f, std::trunc(TotalAccuracy / 5.0f));
    for (float value = 0.0f; value < TotalAccuracy; value += accuracyStep) {
        UiUtil::SetText(ui.TotalAccuracyText, Percent(value));
        PlayTextSound(ui.TotalAccuracyText.get());
        co_await engine::nextFrame;
    }
    UiUtil::SetText(ui.TotalAccuracyText, Percent(TotalAccuracy));
    UiUtil::SetText(ui.TotalAccuracyGoldText, std::to_string(TotalEarning_Accuracy));
    co_await YieldWaitSecondsScript::waitForSeconds0_05;

    // Head shots are few, so they count up one at a time; with none the loop is skipped and 0 is
    // written directly.
    for (int value = 0; value < TotalHeadShot; ++value) {
        UiUtil::SetText(ui.TotalHeadShotText, std::to_string(value) + headShotsOf);
        PlayTextSound(ui.TotalHeadShotText.get());
        co_await engine::nextFrame;
    }
    UiUtil::SetText(ui.TotalHeadShotText, std::to_string(TotalHeadShot) + headShotsOf);
    UiUtil::SetText(ui.TotalHeadShotGoldText, std::to_string(TotalEarning_HeadShot));
    co_await YieldWaitSecondsScript::waitForSeconds0_05;

    const float healthStep = std::max(1.0f, std::trunc(TotalHealthLeft / 5.0f));
    for (float value = 0.0f; value < TotalHealthLeft; value += healthStep) {
        UiUtil::SetText(ui.TotalHealthText, Percent(value));
        PlayTextSound(ui.TotalHealthText.get());
        co_await engine::nextFrame;
    }
    UiUtil::SetText(ui.TotalHealthText, Percent(TotalHealthLeft));
    UiUtil::SetText(ui.TotalHealthGoldText, std::to_string(TotalEarning_Health));
    co_await YieldWaitSecondsScript::waitForSeconds0_05;

    if (TotalEarning_Accuracy > 0) PlayCoins(ui.TotalAccuracyCoinsAnim);
    if (TotalEarning_HeadShot > 0) PlayCoins(ui.TotalHeadShotCoinsAnim);
    if (TotalEarning_Health > 0) PlayCoins(ui.TotalHealthCoinsAnim);
    // A sum of 345 steps by 69 through 0, 69, 138, 207 and 276. When the division leaves a
    // remainder there is one more step before the exact sum.
    const int totalStep = std::max(1, TotalEarning / 5);
    for (int value = 0; value < TotalEarning; value += totalStep) {
        UiUtil::SetText(ui.TotalEarningText, std::to_string(value));
        PlayTextSound(ui.TotalEarningText.get());
        co_await engine::nextFrame;
    }
    UiUtil::SetText(ui.TotalEarningText, std::to_string(TotalEarning));
    if (TotalEarning > 0) PlayCoins(ui.TotalEarningCoinsAnim);
    co_await YieldWaitSecondsScript::waitForSeconds0_05;

    // Display only: the gold is added by the button that ends the screen.
    HeaderManager* header = HeaderManager::instance.get();
    GameDataHandler* store = GameDataHandler::instance.get();
    if (header && store)
        header->SetCashTextValues_UpdatedForWinScreen(store->GetGoldValue(), TotalEarning);
}

void GameManager::GameEnd_Lose() {
    // Also turns the call away while a revive is pending, because the state is then Revive. The
    // store's level is left alone on a loss.
    if (gameplayState != GameplayState::OnGoing) return;
    RefreshHeader();
    Show(AllGameplayUiRefrences.PauseBtn, false);
    gameplayState = GameplayState::Lose;
    Show(ControllerCanves, false);
    RefreshOnlineButtons();
    engine::Debug::Log("[Mission] lost");
    StartCoroutine(LoseSequence());
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        facade->SendLevel_EndLose("normal");
}

// The screen opens after 2 s of game time, with the HUD gone half a second earlier.
engine::Coroutine GameManager::LoseSequence() {
    co_await YieldWaitSecondsScript::waitForSeconds1_5;
    Show(PlayerHudCanves, false);
    Show(AllGameplayUiRefrences.PlayerHud, false);
    co_await YieldWaitSecondsScript::waitForSeconds0_5;
    Show(AllGameplayUiRefrences.LoseScreen, true);
    if (HeaderManager* header = HeaderManager::instance.get()) header->SetHeaderBase(true);
    co_await YieldWaitSecondsScript::waitForSeconds0_3;
}

// Moves no gold itself: it hands out the right to pay, once per mission. Next and Claim both ask
// here, so whichever comes first pays and the other does nothing.
bool GameManager::PayEarnings() {
    if (earningsPaid_) return false;
    earningsPaid_ = true;
    return true;
}

void GameManager::OnBtnWin() {
    if (!PayEarnings()) return;
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddGoldValue(TotalEarning);
    Show(AllGameplayUiRefrences.WinScreen, false);
    // Leaving takes three seconds behind the loading screen, so this manager is still alive for
    // the ad call that follows.
    GototMainMenu();
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        facade->ShowNextBtnAds("OnBtnWinNext");
}

void GameManager::OnBtnWinClaim() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr || earningsPaid_) return;
    // Only the button is frozen at this point. The right to pay is not taken until the video has
    // been rewarded, so Next still works if the video never completes.
    claimPressed_ = true;
    auto& ui = AllGameplayUiRefrences;
    engine::Button* pressed =
        (IsWinScreenSpecialCase ? ui.BtnWinClaimNext_Special : ui.BtnWinClaimNext_Normal).get();
    if (RewardsScrollerScript* scroller = ShownScroller()) {
        // The scroller is given the pressed button to handle; without a scroller the button is
        // switched off here.
        scroller->OnBtnGiveRewardShow(pressed);
    } else if (pressed) {
        pressed->interactable = false;
    }
    engine::Ref<GameManager> self = this;
    facade->ShowRewardedVideo("Win Claim Reward", [self] {
        if (self) self->GrantWinClaim();
    });
}

void GameManager::GrantWinClaim() {
    // Next may have paid already while the video ran; the screen is gone then.
    if (!PayEarnings()) return;
    auto& ui = AllGameplayUiRefrences;
    Show(ui.WinScreenBlock, true);
    Show(ui.WinScreenClaimGold, true);
    RewardsScrollerScript* scroller = ShownScroller();
    // Read when the video ends; without a scroller the claim pays the plain sum.
    const int multi = scroller ? scroller->MultiValue : 1;
    // The field itself is multiplied, so 345 at 3 becomes 1035 for the text, the header and the
    // store alike.
    TotalEarning = TotalEarning * multi;
    UiUtil::SetText(ui.TotalEarningText, std::to_string(TotalEarning));
    if (ui.WinScreenClaimGold)
        UiUtil::SetText(ui.WinScreenClaimGold->GetComponent<engine::Text>(),
                        "+" + std::to_string(TotalEarning));
    GameDataHandler* store = GameDataHandler::instance.get();
    // The header gets the balance from before the payment together with the sum. After
    // AddGoldValue the same call would start from a balance that already includes it.
    if (HeaderManager* header = HeaderManager::instance.get(); header && store)
        header->SetCashTextValues_UpdatedForWinScreen(store->GetGoldValue(), TotalEarning);
    if (store) store->AddGoldValue(TotalEarning);
    engine::Debug::Log("[Mission] claimed x", multi, ": ", TotalEarning);
    Invoke("LeaveAfterClaim", 3.0f, [this] {
        Show(AllGameplayUiRefrences.WinScreen, false);
        GototMainMenu();
    });
}

void GameManager::OnBtnLoseNext() {
    // A lost mission pays no gold, not even for the kills made.
    Show(AllGameplayUiRefrences.LoseScreen, false);
    GototMainMenu();
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        facade->ShowNextBtnAds("OnBtnLoseNext");
}

void GameManager::OnBtnLoseRevive() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    // Set before the video is requested, because the callback accepts a reward only in this state.
    // Until then neither ending can be recorded.
    gameplayState = GameplayState::Revive;
    engine::Ref<GameManager> self = this;
    facade->ShowRewardedVideo("Lose Player Revive", [self] {
        GameManager* gm = self.get();
        // A second reward, for instance after a double press, finds the state back at OnGoing and
        // is ignored, so health is not refilled in the middle of play.
        if (gm == nullptr || gm->gameplayState != GameplayState::Revive) return;
        Show(gm->AllGameplayUiRefrences.PauseBtn, true);
        Show(gm->AllGameplayUiRefrences.PlayerHud, true);
        if (ControllerManager* c = ControllerManager::instance.get()) c->ReviveHealth();
        Show(gm->AllGameplayUiRefrences.LoseScreen, false);
        Show(gm->ControllerCanves, true);
        Show(gm->PlayerHudCanves, true);
        gm->gameplayState = GameplayState::OnGoing;
        // Marks the buttons as unset again; the next ending refreshes them and restarts the watch.
        gm->lastOnline_ = -1;
    });
}

void GameManager::OnBtnLoseSkip() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    engine::Ref<GameManager> self = this;
    facade->ShowRewardedVideo("Lose Player Skip", [self] {
        GameManager* gm = self.get();
        if (gm == nullptr) return;
        Show(gm->AllGameplayUiRefrences.LoseScreen, false);
        // The skip moves the store on as a win does, but pays nothing and reports no win.
        if (GameDataHandler* store = GameDataHandler::instance.get()) store->GotoNextLevel();
        gm->GototMainMenu();
    });
}

void GameManager::PayExtraGold(int goldPro) {
    // Shared by the plain and the doubled collect, so the bonus is paid once even when a video
    // ends after the plain button was used.
    if (extraGoldPaid_) return;
    extraGoldPaid_ = true;
    SetInteractable(BtnExtraGoldCollect, false);
    SetInteractable(BtnExtraGoldCollectReward, false);
    GameDataHandler* store = GameDataHandler::instance.get();
    if (HeaderManager* header = HeaderManager::instance.get(); header && store) {
        // Both header calls read the stock before it is raised below, for the same reason as in
        // GrantWinClaim.
        header->SetGoldProTextValues_UpdatedForWinScreen(store->GetGoldProValue(), goldPro);
        header->SetHealthKitValues_UpdatedForWinScreen(store->GetHealthKitValue(),
                                                       ExtraMedKitValue);
    }
    if (store) {
        store->AddGoldProValue(goldPro);
        store->AddHealthKitValue(ExtraMedKitValue);
    }
    PlayCoins(ExtraGoldScreenCoinsAnim_Gold);
    PlayCoins(ExtraGoldScreenCoinsAnim_MedKit);
    engine::Debug::Log("[Mission] boss bonus: ", goldPro, " gold pro, ", ExtraMedKitValue,
                       " med kits");
    Show(ExtraGoldScreen, false);
    // Releases WinSequence, which then opens the win screen. It comes last, when the bonus is
    // stored and its screen is hidden.
    ExtraGoldScreenActive = false;
}

void GameManager::OnExtraGoldCollect() {
    // PayExtraGold has this test too; here it also keeps a repeated press from showing another ad.
    if (extraGoldPaid_) return;
    PayExtraGold(WholeAmount(ExtraGoldValueInUse, 1));
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        facade->ShowIntersitial("OnExtraGoldCollect", InterstitialType::Mediation, true, true);
}

void GameManager::OnExtraGoldCollect_Reward() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    // Tested at the press to avoid a pointless video, and again by PayExtraGold at its end, since
    // the plain button stays usable in between.
    if (facade == nullptr || extraGoldPaid_) return;
    engine::Ref<GameManager> self = this;
    facade->ShowRewardedVideo("Extra Gold Reward", [self] {
        // Only the gold pro doubles; the med kits stay as offered.
        if (self) self->PayExtraGold(WholeAmount(self->ExtraGoldValueInUse, 2));
    });
}

// ---------------------------------------------------------------- pause screen

void GameManager::OnPauseBtn() {
    // A scale of 0 also holds every wait in game time, so a running sequence stops where it is and
    // goes on after OnResume. Leaving and restarting therefore wait in real time.
    ChangeTime(0.0f);
    Show(ControllerCanves, false);
    Show(PlayerHudCanves, false);
    Show(AllGameplayUiRefrences.PauseScreen, true);
}

void GameManager::OnResume() {
    Show(AllGameplayUiRefrences.PauseScreen, false);
    ControllerManager* c = ControllerManager::instance.get();
    // The controls stay hidden if the player was paused while moving between positions.
    Show(ControllerCanves, !(c && c->Moving));
    Show(PlayerHudCanves, true);
    // Play resumes at full speed, even if the pause began during a slow-motion effect.
    ChangeTime(1.0f);
}

void GameManager::OnHomeBtn() {
    Show(AllGameplayUiRefrences.PauseBtn, false);
    Show(AllGameplayUiRefrences.PauseScreen, false);
    GototMainMenu();
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        facade->ShowIntersitial("OnPauseHomeBtn", InterstitialType::Mediation, true, true);
}

void GameManager::OnRestart() {
    Show(AllGameplayUiRefrences.PauseScreen, false);
    // The loading screen goes up at once and hides the scene for the three seconds RestartMission
    // waits.
    LoadingScreen::SetActive(true, 0.0f);
    StartCoroutine(RestartMission());
}

engine::Coroutine GameManager::RestartMission() {
    // The restart comes from the pause screen, where the scale is 0, so a wait in game time would
    // never finish.
    co_await YieldWaitSecondsScript::waitForSecondsRealtime3;
    // A restarted mission runs at normal speed from its start.
    ChangeTime(1.0f);
    if (MissionDataManager* missions = MissionDataManager::instance.get())
        missions->ActivateLevel();
}

// Returns at once, and callers go on to show their ads. The scene changes three seconds later from
// a coroutine of this object, so the manager must stay alive and active until then.
void GameManager::GototMainMenu() {
    LoadingScreen::SetActive(true, 0.0f);
    StartCoroutine(LeaveToMainMenu());
}

engine::Coroutine GameManager::LeaveToMainMenu() {
    // Real time: the game may be paused when this is pressed.
    co_await YieldWaitSecondsScript::waitForSecondsRealtime3;
    engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
}
