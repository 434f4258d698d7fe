#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/math/Color.h"

namespace engine {
class Animator;
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class NavMeshAgent;
}  // namespace engine
class InputControlManager;
class PerkBulletManager;
class PlayerMovePointData;
class WeaponData;

// The player controller of a mission: walks the character from firing position to firing
// position, turns presses into draw-aim-fire-lower, reloads, and owns health, hurt feedback and
// med-kit revival. The session controller owns ammunition, med kits and the end decisions.
class ControllerManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<ControllerManager> instance;

    engine::Ref<engine::Animator> SelectedPlayerGfx;  // set by the character rig
    engine::Ref<WeaponData> PistolInUseData;
    engine::Ref<WeaponData> SniperInUseData;
    engine::Ref<engine::NavMeshAgent> myNavMeshAgent;
    float myNavMeshAgent_StandRunSpeed = 10.0f;
    float myNavMeshAgent_CrouchRunSpeed = 10.0f;
    engine::Ref<engine::GameObject> ControllerHudBase;  // hidden while moving
    engine::Ref<InputControlManager> myInputControlManager;
    engine::Ref<engine::GameObject> SniperScopeBaseObject;
    engine::Ref<engine::GameObject> PistolScopeBaseObject;
    engine::Ref<engine::GameObject> PistolInHoldBgObject;
    engine::Ref<engine::CanvasGroup> PistolInHoldBgCanvas;
    float PistolInHoldBgCanvasIncValue = 0.15f;  // alpha per frame, scaled by the time scale
    std::vector<engine::Ref<PlayerMovePointData>> MovePoints;
    int MoveIndex = 0;  // the point being walked to; k+1 once settled at point k
    int ReleaseWeaponAfterWaitCheckValue = 200;  // idle frames before the weapon is lowered
    float WeaponDrawnForCheckValue = 30.0f;      // hold frames after which a release fires at once
    engine::Ref<engine::GameObject> MainFireBtn;
    engine::Ref<engine::GameObject> TouchFireBtn;
    engine::Ref<engine::GameObject> MainWeaponChangeBtn;
    engine::Ref<engine::GameObject> CancelAim;
    engine::Ref<engine::GameObject> CancelAimActiveObject;
    engine::Ref<engine::GameObject> ReloadingWeaponTextBase;
    engine::Ref<engine::Camera> PlayerCamera;
    int NormalCameraCulling = ~0;
    int SniperCameraCulling = ~0;
    float ZoomInCameraFovValue[2] = {35.0f, 25.0f};  // pistol, sniper
    float ZoomOutCameraFovValue = 60.0f;
    float CurrentCameraFovValue = 60.0f;
    float CameraFovValueIncrimenter = 0.1f;  // per frame, scaled by the time scale
    float MaxHealth = 100.0f;
    engine::Ref<engine::Image> HealthFill;
    engine::Ref<engine::Image> HealthFillDelayer;
    engine::Ref<engine::Image> HealthIcon;
    engine::Color HealthColor_normal{0, 1, 0, 1};
    engine::Color HealthColor_hurt{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    engine::Color HealthColor_cirtical{1, 0, 0, 1};
    engine::Color HealthColor_delayer{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    engine::Ref<engine::Animator> DamageAnim;
    engine::Ref<engine::Animator> HealthRecoverAnim;
    bool DontTakeDamage = false;
    engine::Prefab AudioSourcePrefab;
    std::vector<engine::AudioClipPtr> MaleHurtSounds;
    std::vector<engine::AudioClipPtr> FemaleHurtSounds;
    std::vector<engine::Ref<engine::GameObject>> RunnerSoundsList;
    int IndexOfPool = 0;
    engine::Ref<PerkBulletManager> perkBulletManagerScript;

    // Run time.
    WeaponType ActiveWeapon = WeaponType::Pistol;
    float CurrentHealth = 0.0f;
    float CurrentHealthDelayer = 0.0f;
    bool CurrentHealthDelayerCheck = false;
    bool Moving = false;
    bool WeaponDrawn = false;
    float WeaponDrawnFor = 0.0f;
    int EnemiesKilledOnThisPoint = 0;
    bool CanShoot = false;
    bool IsReloading = false;
    bool IsWeaponChangingAvailable = false;
    int ReleaseWeaponAfterWaitValue = 0;
    bool IsFireNotHeld = true;
    bool IsCancelingAim = false;

    void SetupRefrenceingData(engine::Animator* animator, WeaponData* pistol, WeaponData* sniper);
    void SetupController();
    void StartUpGamePlay(MissionStyleType missionType);
    void MoveToNextPoint(float DelayValue);
    bool PlayerAvaiable(int EnemyCheckPoint) const;
    void EnemyKilled();
    void BossKilledOverEnemiesKilledCount();
    void SlowMoOverrideAllMovePoints();
    void OnShootDownCall();
    void OnShootHoldCall();
    void OnShootUpCall();
    void OnCancelAimEnter();
    void OnCancelAimUp();
    void OnCancelAimExit();
    void OnCancelAim();
    void DrawWeapon();
    void ReleaseWeapon();
    void FireWeapon();
    void ReloadWeapon(bool IsPistol);
    engine::Coroutine ReloadWeaponProcess(bool IsPistol);
    void ChangeWeapon(WeaponType type, bool IsFirst);
    bool PlayerTakeDamage(float Damage);
    void ReviveHealth();
    void HealthRecover();
    float GetHealth() const { return CurrentHealth; }
    void ResetShootCheck();
    void StartMakingPool(int CharacterValue);
    void SetHealth(float value);

    // The point being walked to (or last settled at), for tests and the bot.
    PlayerMovePointData* CurrentTargetPoint() const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void MoveToNextPoint_Delayed();
    void OfferPerks();
    void LeaveAimMode();
    engine::Coroutine AlignOnPoint();
    engine::Coroutine HealthDelayerRoutine(float from);
    engine::Coroutine RecoverRoutine();
    engine::Coroutine ClearCancelAimLater();
    void ApplyHealthColors();
    void UpdateViewAndControls();
    void AutoLower();
    void SetAnimFloat(const char* name, float v) const;
    void SetAnimBool(const char* name, bool v) const;
    void SetAnimTrigger(const char* name) const;

    engine::Ref<PlayerMovePointData> walkTarget_;
    bool walkPending_ = false;   // from MoveToNextPoint until the player settles or the route ends
    float shownDelayer_ = 0.0f;  // where the trailing health bar is drawn
};
