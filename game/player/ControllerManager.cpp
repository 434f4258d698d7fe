/*
 * Runs the player's side of a mission as a loop: walk to a cover point, turn into place, fight
 * until the point's kill quota is met, walk on, and win when the points run out. SetupController
 * fills the route and has to come before StartUpGamePlay, because a walk requested on an empty
 * route counts as won. MoveToNextPoint schedules a walk, LateUpdate notices the arrival,
 * AlignOnPoint settles the player and EnemyKilled asks for the next walk. Fire control, damage and
 * the per-frame view meet in WeaponDrawn: a raised weapon zooms the camera, can fire and exposes
 * the player.
 */
#include "game/player/ControllerManager.h"

#include <string>

#include "common/GameDataHandler.h"
#include "common/MissionDataManager.h"
#include "common/UiUtil.h"
#include "common/YieldWaitSecondsScript.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDataHandler.h"
#include "game/core/LevelDataSet.h"
#include "game/core/LevelObjectsSpawner.h"
#include "game/core/TutorialManager.h"
#include "game/player/AimControllerManager.h"
#include "game/player/CiniCameraController.h"
#include "game/player/CrossHairAnimatorManager.h"
#include "game/player/FiringManager.h"
#include "game/player/InputControlManager.h"
#include "game/player/MovePointsHolder.h"
#include "game/player/PerkBulletManager.h"
#include "game/player/PlayerMovePointData.h"
#include "game/player/WeaponData.h"
#include "game/player/WeaponsCameraRotation.h"
#include "services/CustomAdsScript.h"
#include "settings/VibrationManager.h"

namespace {
using UiUtil::Show;
// The fire control fades out and stops taking touches without being switched off, so a
// finger already on it keeps its press.
void SetControlVisible(const engine::Ref<engine::GameObject>& go, bool on) {
    if (!go) return;
    if (auto* group = go->GetComponent<engine::CanvasGroup>()) {
        group->alpha = on ? 1.0f : 0.0f;
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}
}  // namespace

void ControllerManager::Awake() {
    if (instance == nullptr) instance = this;
}

// The three animator setters do nothing until SetupRefrenceingData has supplied an animator, so
// callers need no check of their own.
void ControllerManager::SetAnimFloat(const char* name, float v) const {
    if (SelectedPlayerGfx) SelectedPlayerGfx->SetFloat(name, v);
}
void ControllerManager::SetAnimBool(const char* name, bool v) const {
    if (SelectedPlayerGfx) SelectedPlayerGfx->SetBool(name, v);
}
void ControllerManager::SetAnimTrigger(const char* name) const {
    if (SelectedPlayerGfx) SelectedPlayerGfx->SetTrigger(name);
}

void ControllerManager::SetupRefrenceingData(engine::Animator* animator, WeaponData* pistol,
                                             WeaponData* sniper) {
    SelectedPlayerGfx = animator;
    PistolInUseData = pistol;
    SniperInUseData = sniper;
}

// While a walk or the turn at its end is in progress this is the point ahead; otherwise it is the
// point the player stands on, one behind MoveIndex. With MoveIndex 2 and no walk it returns
// MovePoints[1]. Before the first arrival, with no walk begun, it returns null.
PlayerMovePointData* ControllerManager::CurrentTargetPoint() const {
    if (walkTarget_) return walkTarget_.get();
    const int i = MoveIndex - 1;
    return i >= 0 && i < static_cast<int>(MovePoints.size())
               ? MovePoints[static_cast<size_t>(i)].get()
               : nullptr;
}

// ---------------------------------------------------------------- set-up and walking

void ControllerManager::SetupController() {
    LevelDataHandler* level = LevelDataHandler::instance.get();
    LevelDataSet* data = level ? level->GetCurrentMissionData() : nullptr;
    if (data == nullptr) {
        engine::Debug::LogError("[Player] no level data for this mission; nothing to play");
        return;
    }
    if (LevelObjectsSpawner* spawner = LevelObjectsSpawner::instance.get()) {
        spawner->SpwanEnemiesAndBoss(
            data->EnemySpwanPoints, data->EnemyVariantionSetToUse,
            data->EnemyBodyVariantionSetToUse, data->EnemyHealthMax, data->EnemyHealthMin,
            data->BossSpwanPoints.get(), data->BossPresetToUse, data->BossBodyPresetToUse,
            data->BossHealthMax, data->BossHealthMin, data->VipSpwanPoints, data->VipPresetToUse,
            data->VipBodyPresetToUse, data->VipHealthMax, data->VipHealthMin,
            data->CivilainSpwanPoints, data->ChestSpwanPoint.get());
    }

    MovePoints.clear();
    engine::Transform* start = data->PlayerStartPosition.get();
    if (start != nullptr) {
        // Empty entries and objects without point data are dropped, so MoveIndex counts usable
        // points only and can differ from the position in the holder's own list.
        if (auto* holder = start->GetComponent<MovePointsHolder>())
            for (const auto& p : holder->MovePoints)
                if (p)
                    if (auto* point = p->GetComponent<PlayerMovePointData>())
                        MovePoints.emplace_back(point);
        // The body is placed and switched on first, then the agent is warped to the same spot, so
        // that body and agent agree before the first destination is set.
        if (myNavMeshAgent) {
            engine::GameObject* body = myNavMeshAgent->gameObject();
            body->transform()->SetPositionAndRotation(start->position(), start->rotation());
            body->SetActive(true);
            myNavMeshAgent->Warp(start->position());
        }
    }
    SetHealth(MaxHealth);
    if (engine::Transform* cameraStart = data->CameraStartPosition.get())
        if (auto* holder = cameraStart->GetComponent<MovePointsHolder>())
            if (CiniCameraController* cam = CiniCameraController::instance.get())
                cam->SetupCamera(cameraStart, holder->MovePoints);
    engine::Debug::LogVerbose("[Player] route of ", MovePoints.size(), " points");
}

void ControllerManager::StartUpGamePlay(MissionStyleType missionType) {
    IsWeaponChangingAvailable = true;
    if (missionType == MissionStyleType::VIP) {
        IsWeaponChangingAvailable = false;
        if (MainWeaponChangeBtn) {
            // A VIP is a sniper's job: switch once from the starting pistol and hide the switch.
            if (auto* b = MainWeaponChangeBtn->GetComponent<engine::Button>()) b->onClick.Invoke();
            MainWeaponChangeBtn->SetActive(false);
        }
    }
    if (myInputControlManager) myInputControlManager->gameObject()->SetActive(true);
    EnemiesKilledOnThisPoint = 0;
    MoveToNextPoint(0.0f);
}

// The pending flag goes up with the request, not when the walk begins. Kills made during the delay
// are therefore counted for the point ahead and cannot schedule a second walk.
void ControllerManager::MoveToNextPoint(float DelayValue) {
    walkPending_ = true;
    Show(ControllerHudBase, false);
    Invoke("MoveToNextPoint_Delayed", DelayValue, &ControllerManager::MoveToNextPoint_Delayed);
}

// Besides ending the aim pose, this puts the normal look sensitivity back on both axes.
// UpdateViewAndControls repeats it every frame the weapon is down, so an aiming sensitivity does
// not outlast the aim.
void ControllerManager::LeaveAimMode() {
    if (AimControllerManager* aim = AimControllerManager::instance.get()) aim->InAimMode = false;
    if (WeaponsCameraRotation* cam = WeaponsCameraRotation::instance.get()) {
        cam->RotationLocks.UpDownRotationLock.RotationSensitivity = cam->NormalSensitvity;
        cam->RotationLocks.LeftRightRotationLock.RotationSensitivity = cam->NormalSensitvity;
        cam->ActiveWeaponSensitvity = ActiveWeapon;
    }
}

void ControllerManager::MoveToNextPoint_Delayed() {
    ReleaseWeapon();
    LeaveAimMode();
    // MoveIndex is the next point to walk to, so reaching the size means the last point is done.
    // With three points, the third arrival leaves it at 3 and the next request ends the mission as
    // won.
    if (MoveIndex >= static_cast<int>(MovePoints.size())) {
        walkPending_ = false;
        if (myInputControlManager) myInputControlManager->gameObject()->SetActive(false);
        if (GameManager* gm = GameManager::instance.get()) gm->GameEnd_Won();
        return;
    }
    PlayerMovePointData* p = MovePoints[static_cast<size_t>(MoveIndex)].get();
    if (p == nullptr) {
        walkPending_ = false;
        return;
    }
    // Kept set until AlignOnPoint has finished, which is later than Moving is cleared; EnemyKilled
    // relies on it to treat the turn into place as part of the walk.
    walkTarget_ = p;
    if (WeaponsCameraRotation* cam = WeaponsCameraRotation::instance.get()) {
        cam->ResetWeaponCameraRotater = true;
        // A positive ViewTurn is half of a symmetric range: 40 allows -40 to 40. Zero or less
        // keeps the limits already in force.
        if (p->ViewTurn > 0.0f) {
            cam->RotationLocks.LeftRightRotationLock.Min = -p->ViewTurn;
            cam->RotationLocks.LeftRightRotationLock.Max = p->ViewTurn;
        }
    }
    // The agent steers the body's rotation during the walk; AlignOnPoint takes that over at the
    // end, so it has to be handed back here for each new walk.
    if (myNavMeshAgent) {
        myNavMeshAgent->updateRotation = true;
        myNavMeshAgent->isStopped = false;
        myNavMeshAgent->speed = p->CoverHeightGoingTowards == 1 ? myNavMeshAgent_StandRunSpeed
                                                                : myNavMeshAgent_CrouchRunSpeed;
        myNavMeshAgent->SetDestination(p->transform()->position());
    }
    // One camera segment is requested per walk, the first included, which keeps the camera route
    // in step with the player's points.
    if (CiniCameraController* cam = CiniCameraController::instance.get())
        cam->MoveToNextPoint(p->CameraMoveSpeed, p->CameraRotaionSpeed, p->CameraLookAtPlayer,
                             p->CameraLookAtStartPoint, p->CameraLookAtLastPoint);
    SetAnimFloat("speed", 1.0f);
    SetAnimFloat("cover_direction", static_cast<float>(p->CoverDirectionGoingTowards));
    SetAnimFloat("cover_height", static_cast<float>(p->CoverHeightGoingTowards));
    Moving = true;
    engine::Debug::LogVerbose("[Player] walking to point ", MoveIndex);
}

void ControllerManager::LateUpdate() {
    if (Moving && walkTarget_ && myNavMeshAgent) {
        PlayerMovePointData* p = walkTarget_.get();
        const float d = engine::Vector3::Distance(myNavMeshAgent->transform()->position(),
                                                  p->transform()->position());
        // Arrival is judged by distance, within 0.2 units. Clearing Moving here makes this block
        // run once per walk, so only one AlignOnPoint starts.
        if (d <= 0.2f) {
            SetAnimFloat("cover_direction", static_cast<float>(p->CoverDirectionOnPoint));
            SetAnimFloat("cover_height", static_cast<float>(p->CoverHeightOnPoint));
            SetAnimFloat("speed", 0.0f);
            Moving = false;
            if (AimControllerManager* aim = AimControllerManager::instance.get())
                aim->Sideindex = p->CoverDirectionOnPoint;
            StartCoroutine(AlignOnPoint());
        }
    }
    AutoLower();
}

engine::Coroutine ControllerManager::AlignOnPoint() {
    // The agent must stop steering before the loop below turns the body, or both would write its
    // rotation.
    if (myNavMeshAgent) myNavMeshAgent->updateRotation = false;
    co_await engine::nextFrame;
    PlayerMovePointData* p = walkTarget_.get();
    if (p != nullptr && myNavMeshAgent) {
        engine::Transform* body = myNavMeshAgent->transform();
        const engine::Quaternion goal = p->transform()->localRotation();
        // Each frame closes a fraction of the remaining angle, so the turn slows down and would
        // hardly reach the goal exactly; one degree is close enough. At 60 frames per second the
        // fraction is 1/12, and a 90 degree turn takes about 52 frames.
        while (engine::Quaternion::Angle(body->localRotation(), goal) > 1.0f) {
            body->SetLocalRotation(engine::Quaternion::Slerp(body->localRotation(), goal,
                                                             engine::Time::deltaTime * 5.0f));
            co_await engine::nextFrame;
        }
    }
    // MoveIndex is still 0 only on arrival at the first point, so this test has to stay ahead of
    // the increment below.
    if (MoveIndex == 0) OfferPerks();
    co_await YieldWaitSecondsScript::waitForSeconds0_01;
    // From here the settled point is MoveIndex - 1, which is what lets PlayerAvaiable open the
    // player to this point's enemies. The three assignments run without a wait between them, so no
    // other code sees the index advanced while the walk still looks unfinished.
    ++MoveIndex;
    walkTarget_ = nullptr;
    walkPending_ = false;
    // Kills made on the way count for this point; if they already meet its quota there is no
    // kill left to wait for here, so walk on as if the last one had just happened.
    const size_t settled = static_cast<size_t>(MoveIndex - 1);
    // A quota of 0 is met at once, which makes the point a short stop. Surplus kills are not
    // carried over: 5 kills against a quota of 3 still restart the count at 0. The bounds check
    // also covers an index that SlowMoOverrideAllMovePoints pushed to the end during the walk.
    if (PlayerMovePointData* here =
            settled < MovePoints.size() ? MovePoints[settled].get() : nullptr;
        here != nullptr && EnemiesKilledOnThisPoint >= here->NumberOfEnemies) {
        engine::Debug::LogVerbose("[Player] point ", MoveIndex - 1, " already cleared");
        EnemiesKilledOnThisPoint = 0;
        MoveToNextPoint(1.5f);
        co_return;
    }
    Show(ControllerHudBase, true);
    co_await engine::nextFrame;
    CanShoot = true;
    engine::Debug::LogVerbose("[Player] settled; next point index ", MoveIndex);
}

// Offered only if the ads settings enable bullet perks and all three managers exist. A mission
// without a mission set is treated as Normal, and without a progress store the level passed on is
// 0.
void ControllerManager::OfferPerks() {
    PerkBulletManager* perks = perkBulletManagerScript.get();
    MissionDataManager* missions = MissionDataManager::instance.get();
    NorvaneMediation::CustomAdsScript* ads = NorvaneMediation::CustomAdsScript::Instance.get();
    if (perks == nullptr || missions == nullptr || ads == nullptr || !ads->BULLET_PERKS) return;
    const MissionStyleType style = missions->CurrentMissionSet
                                       ? missions->CurrentMissionSet->LevelData.MissionIs
                                       : MissionStyleType::Normal;
    // Special bullets would make the VIP and boss fights trivial.
    if (style != MissionStyleType::Normal && style != MissionStyleType::Hard) return;
    GameDataHandler* store = GameDataHandler::instance.get();
    perks->CheckForPerksShow(store != nullptr ? store->GetCurrentLevel() : 0);
}

// EnemyCheckPoint is zero-based and MoveIndex is one ahead of the settled point, so enemies of
// point 1 may engage once MoveIndex is 2. During the turn into place the index has not advanced
// yet, and the new point's enemies still hold back.
bool ControllerManager::PlayerAvaiable(int EnemyCheckPoint) const {
    return !Moving && EnemyCheckPoint < MoveIndex && CurrentHealth > 0.0f;
}

void ControllerManager::EnemyKilled() {
    // Counted before the walking check below, so that a kill made on the way is not lost.
    ++EnemiesKilledOnThisPoint;
    if (VibrationManager* haptics = VibrationManager::instance.get())
        haptics->VibrateOnEnemyKilled();
    // While a walk is scheduled or under way the kill counts for the point ahead; arriving there
    // decides whether to stay.
    if (walkPending_ || Moving || walkTarget_) return;
    const int here = MoveIndex - 1;
    if (here < 0 || here >= static_cast<int>(MovePoints.size()) ||
        !MovePoints[static_cast<size_t>(here)])
        return;
    if (EnemiesKilledOnThisPoint >= MovePoints[static_cast<size_t>(here)]->NumberOfEnemies) {
        EnemiesKilledOnThisPoint = 0;
        MoveToNextPoint(1.5f);
        // Walking on with the pistol is when a new player needs telling about the rifle.
        if (ActiveWeapon == WeaponType::Pistol)
            if (TutorialManager* tutorial = TutorialManager::instance.get())
                tutorial->WeaponBtnTutorial_1_TurnOn();
    }
}

void ControllerManager::BossKilledOverEnemiesKilledCount() {
    const int here = MoveIndex - 1;
    if (here < 0 || here >= static_cast<int>(MovePoints.size()) ||
        !MovePoints[static_cast<size_t>(here)])
        return;
    // Only fills the quota and starts no walk. The next EnemyKilled at this point raises the count
    // past it and moves the player on.
    EnemiesKilledOnThisPoint = MovePoints[static_cast<size_t>(here)]->NumberOfEnemies;
}

// Skips the rest of the route: with the index at the end, the next walk request takes the winning
// branch of MoveToNextPoint_Delayed.
void ControllerManager::SlowMoOverrideAllMovePoints() {
    MoveIndex = static_cast<int>(MovePoints.size());
}

// ---------------------------------------------------------------- fire control

void ControllerManager::OnShootDownCall() {
    // Clearing this flag also stops the AutoLower countdown, so a weapon that is still raised
    // stays up while the control is pressed.
    IsFireNotHeld = false;
    if (!Moving && CanShoot) DrawWeapon();
}

// Adds one per call, so WeaponDrawnFor and the value it is checked against count hold calls, not
// seconds.
void ControllerManager::OnShootHoldCall() {
    IsFireNotHeld = false;
    WeaponDrawnFor += 1.0f;
}

// A release over the cancel control drops the shot. Otherwise a long enough hold fires at once,
// while a short tap fires after a 0.2 delay. With a check value of 10 and 3 hold calls the tap
// branch leaves the counter at 113, so it reads as held until the weapon is lowered. Firing does
// not lower the weapon; AutoLower does that later.
void ControllerManager::OnShootUpCall() {
    if (IsCancelingAim) {
        OnCancelAim();
        return;
    }
    IsFireNotHeld = true;
    if (!WeaponDrawn) return;
    if (WeaponDrawnFor >= WeaponDrawnForCheckValue) {
        FireWeapon();
    } else {
        WeaponDrawnFor += WeaponDrawnForCheckValue + 100.0f;
        Invoke("FireWeapon", 0.2f, &ControllerManager::FireWeapon);
    }
}

void ControllerManager::OnCancelAimEnter() {
    IsCancelingAim = true;
}
void ControllerManager::OnCancelAimUp() {
    IsCancelingAim = true;
}
// The flag outlives the exit by a short wait, so a release that arrives just after the finger
// leaves the cancel control still cancels.
void ControllerManager::OnCancelAimExit() {
    StartCoroutine(ClearCancelAimLater());
}

engine::Coroutine ControllerManager::ClearCancelAimLater() {
    co_await YieldWaitSecondsScript::waitForSeconds0_1;
    IsCancelingAim = false;
}

void ControllerManager::OnCancelAim() {
    SetAnimBool("aim", false);
    IsFireNotHeld = true;
    IsCancelingAim = false;
    CanShoot = true;
    WeaponDrawn = false;
    WeaponDrawnFor = 0.0f;
}

// Closes CanShoot until the weapon is lowered or a reload ends. Raising the weapon is also what
// lets PlayerTakeDamage hurt the player.
void ControllerManager::DrawWeapon() {
    if (WeaponDrawn) return;
    CanShoot = false;
    SetAnimBool("aim", true);
    WeaponDrawn = true;
}

void ControllerManager::ReleaseWeapon() {
    SetAnimBool("aim", false);
    IsCancelingAim = false;
    WeaponDrawnFor = 0.0f;
    WeaponDrawn = false;
    CanShoot = true;
}

void ControllerManager::ResetShootCheck() {
    // The object is passed as a parameter rather than captured: a coroutine keeps its parameters
    // in its own frame, whereas captures would vanish with the temporary lambda before the next
    // frame.
    StartCoroutine([](ControllerManager* self) -> engine::Coroutine {
        co_await engine::nextFrame;
        self->CanShoot = true;
    }(this));
}

void ControllerManager::FireWeapon() {
    // Needed here as well as at the press, because a tap's delayed shot can come due after a
    // reload has begun.
    if (IsReloading) return;
    WeaponData* w =
        ActiveWeapon == WeaponType::Pistol ? PistolInUseData.get() : SniperInUseData.get();
    if (w == nullptr) return;
    const int damage = w->WeaponDamage();
    const int headDamage = w->HeadShotDamage();
    if (CrossHairAnimatorManager* cross = CrossHairAnimatorManager::instance.get())
        cross->CurrentSize += cross->OnFireIncreaseBy;
    engine::Vector3 endPoint;
    // The hit is resolved before the effects, since the bullet effects need its end point. Without
    // a firing manager the effects get a default-constructed point.
    if (FiringManager* firing = FiringManager::instance.get())
        endPoint = firing->Fire(damage, headDamage, ActiveWeapon);
    if (CiniCameraController* cam = CiniCameraController::instance.get())
        cam->CameraShakeOnShoot(w->CameraPositionShakeValue(), w->CameraRotationShakeValue());
    SetAnimTrigger("fire");  // the character's recoil, drawn only
    // The sound follows the perk asked for, even while its video has not paid it yet; the
    // weapon picks one of the perk's clips as it does its own.
    static const std::vector<engine::AudioClipPtr> kNoPerkSounds;
    const PerkBulletManager* perks = perkBulletManagerScript.get();
    const auto& perkSounds = perks ? perks->ShotSoundsOf(perks->RequestingPerk) : kNoPerkSounds;
    w->FireBulletEffects(ActiveWeapon == WeaponType::Pistol, endPoint, !perkSounds.empty(),
                         perkSounds);
    if (GameManager* gm = GameManager::instance.get()) gm->DecreseBullets(1);
    if (VibrationManager* haptics = VibrationManager::instance.get()) haptics->VibrateOnFire();
}

void ControllerManager::ReloadWeapon(bool IsPistol) {
    StartCoroutine(ReloadWeaponProcess(IsPistol));
}

// IsReloading is up for the whole sequence and is what blocks firing; CanShoot alone would not do,
// because ReleaseWeapon can set it again during the first wait. The weapon stays raised for that
// first wait, then lowers, and the reload animation follows after a second one. The sniper's last
// wait is longer than the pistol's.
engine::Coroutine ControllerManager::ReloadWeaponProcess(bool IsPistol) {
    CanShoot = false;
    IsReloading = true;
    co_await YieldWaitSecondsScript::waitForSeconds0_5;
    WeaponDrawn = false;
    SetAnimBool("aim", false);
    co_await YieldWaitSecondsScript::waitForSeconds0_5;
    SetAnimTrigger("reload");
    WeaponData* w = IsPistol ? PistolInUseData.get() : SniperInUseData.get();
    if (w) w->ReloadWeaponEffects();
    if (IsPistol) {
        co_await YieldWaitSecondsScript::waitForSeconds1;
    } else {
        co_await YieldWaitSecondsScript::waitForSeconds2;
    }
    CanShoot = true;
    if (GameManager* gm = GameManager::instance.get()) gm->ReloadComplete();
    IsReloading = false;
}

void ControllerManager::ChangeWeapon(WeaponType type, bool IsFirst) {
    ActiveWeapon = type;
    // The first selection only records the type; the change effects belong to later switches.
    if (IsFirst) return;
    WeaponData* w = type == WeaponType::Pistol ? PistolInUseData.get() : SniperInUseData.get();
    if (w) w->ChangeWeaponEffects();
}

// ---------------------------------------------------------------- view and controls

void ControllerManager::Update() {
    UpdateViewAndControls();
}

// Derives the whole view from WeaponDrawn, ActiveWeapon and IsReloading on every frame. Visibility
// set elsewhere on these controls is overwritten at the next update, so change the state instead.
// The steps are per frame and scaled by timeScale: slow motion slows the zoom and a time scale of
// 0 freezes it.
void ControllerManager::UpdateViewAndControls() {
    // Slot 0 of the zoomed-in values belongs to the pistol, slot 1 to the sniper.
    const size_t i = ActiveWeapon == WeaponType::Pistol ? 0 : 1;
    const bool pistol = ActiveWeapon == WeaponType::Pistol;
    const float step = CameraFovValueIncrimenter * engine::Time::timeScale;
    const float bgStep = PistolInHoldBgCanvasIncValue * engine::Time::timeScale;
    Show(PistolInHoldBgObject, pistol);
    if (pistol) {
        Show(SniperScopeBaseObject, false);
        Show(PistolScopeBaseObject, true);
    }
    engine::Camera* cam = PlayerCamera.get();
    if (WeaponDrawn) {
        // The last step may pass the target by less than one step. From 60 towards 30 in steps of
        // 4 the value runs down to 32, then 28, and stops there.
        if (CurrentCameraFovValue > ZoomInCameraFovValue[i]) {
            CurrentCameraFovValue -= step;
            if (PistolInHoldBgCanvas) PistolInHoldBgCanvas->alpha += bgStep;
        }
        if (!pistol) {
            Show(SniperScopeBaseObject, true);
            Show(PistolScopeBaseObject, false);
        }
        if (cam) cam->cullingMask = pistol ? NormalCameraCulling : SniperCameraCulling;
        if (AimControllerManager* aim = AimControllerManager::instance.get())
            aim->SetInAimMode(ActiveWeapon, true);
        SetControlVisible(MainFireBtn, false);
        Show(MainWeaponChangeBtn, false);
        Show(TouchFireBtn, true);
        Show(CancelAim, !pistol);
    } else {
        if (CurrentCameraFovValue < ZoomOutCameraFovValue) {
            CurrentCameraFovValue += step;
            if (PistolInHoldBgCanvas) PistolInHoldBgCanvas->alpha -= bgStep;
        }
        // The scope and its culling mask stay until the view has widened back to the zoomed-in
        // value. Continuing from 28 with a target of 30, one step of 4 gives 32 and clears them;
        // smaller steps in slowed time need more frames.
        if (CurrentCameraFovValue >= ZoomInCameraFovValue[i]) {
            Show(SniperScopeBaseObject, false);
            Show(PistolScopeBaseObject, true);
            if (cam) cam->cullingMask = NormalCameraCulling;
        }
        LeaveAimMode();
        if (IsReloading) {
            Show(ReloadingWeaponTextBase, true);
            SetControlVisible(MainFireBtn, false);
            Show(MainWeaponChangeBtn, false);
        } else {
            Show(ReloadingWeaponTextBase, false);
            SetControlVisible(MainFireBtn, true);
            Show(MainWeaponChangeBtn, IsWeaponChangingAvailable);
        }
        Show(TouchFireBtn, false);
        Show(CancelAim, false);
        Show(CancelAimActiveObject, false);
    }
    // The alpha follows the zoom's steps and can pass 0 or 1 on either side, so it is brought back
    // into range once after both branches.
    if (PistolInHoldBgCanvas)
        PistolInHoldBgCanvas->alpha = engine::Mathf::Clamp01(PistolInHoldBgCanvas->alpha);
    if (cam) cam->fieldOfView = CurrentCameraFovValue;
}

// Lowers a raised weapon some frames after the fire control is let go. It counts LateUpdate
// frames, not time: with a check value of 60 the weapon drops on the 60th. Another press or a
// lowered weapon restarts the count.
void ControllerManager::AutoLower() {
    if (IsFireNotHeld && WeaponDrawn) {
        if (++ReleaseWeaponAfterWaitValue >= ReleaseWeaponAfterWaitCheckValue) {
            ReleaseWeaponAfterWaitValue = 0;
            ReleaseWeapon();
        }
    } else {
        ReleaseWeaponAfterWaitValue = 0;
    }
}

// ---------------------------------------------------------------- health

void ControllerManager::ApplyHealthColors() {
    // The limits are health points, not percentages of MaxHealth. Exactly 60 already shows as hurt
    // and exactly 40 as critical.
    const engine::Color c = CurrentHealth > 60.0f   ? HealthColor_normal
                            : CurrentHealth > 40.0f ? HealthColor_hurt
                                                    : HealthColor_cirtical;
    if (HealthFill) HealthFill->color = c;
    if (HealthIcon) HealthIcon->color = c;
}

// The main bar jumps to the new value, while a second bar trails behind a loss and follows a gain
// at once. If the trailing routine is already running, a further loss only moves its target, so
// there is one routine at a time. The value is not clamped: 30 damage at 20 health stores -10,
// which is why death is tested as zero or below.
void ControllerManager::SetHealth(float value) {
    const float old = CurrentHealth;
    CurrentHealthDelayer = value;
    if (value >= old) {
        shownDelayer_ = value;
        if (HealthFillDelayer) {
            HealthFillDelayer->SetFillAmount(value / MaxHealth);
            HealthFillDelayer->color = HealthColor_delayer;
        }
    } else if (!CurrentHealthDelayerCheck) {
        StartCoroutine(HealthDelayerRoutine(old));
    }
    CurrentHealth = value;
    if (HealthFill) HealthFill->SetFillAmount(value / MaxHealth);
    ApplyHealthColors();
}

engine::Coroutine ControllerManager::HealthDelayerRoutine(float from) {
    CurrentHealthDelayerCheck = true;
    shownDelayer_ = from;
    co_await YieldWaitSecondsScript::waitForSeconds0_2;
    // Easing closes a share of the gap per frame and would crawl at the end, so it stops within
    // 0.2 points and the bar is then set to the real health. At 60 frames per second a loss of 20
    // takes about 136 frames.
    while (CurrentHealthDelayer < shownDelayer_ - 0.2f) {
        if (HealthFillDelayer) HealthFillDelayer->SetFillAmount(shownDelayer_ / MaxHealth);
        shownDelayer_ = engine::Mathf::Lerp(shownDelayer_, CurrentHealthDelayer,
                                            engine::Mathf::Clamp01(2.0f * engine::Time::deltaTime));
        co_await engine::nextFrame;
    }
    co_await engine::nextFrame;
    if (HealthFillDelayer) HealthFillDelayer->SetFillAmount(CurrentHealth / MaxHealth);
    CurrentHealthDelayerCheck = false;
}

// Tells the caller whether the shot struck. A player with the weapon down is in cover and gets
// false; one with it raised gets true even while DontTakeDamage holds the damage off.
bool ControllerManager::PlayerTakeDamage(float Damage) {
    GameManager* gm = GameManager::instance.get();
    if (gm == nullptr || gm->gameplayState != GameplayState::OnGoing) return false;
    bool hit = false;
    if (WeaponDrawn) {
        if (!DontTakeDamage) {
            SetHealth(CurrentHealth - Damage);
            if (DamageAnim) DamageAnim->SetTrigger("Hit");
            if (VibrationManager* haptics = VibrationManager::instance.get())
                haptics->VibrateOnPlayerHurt();
            // The sounds take turns, so hits in quick succession use different objects: with three
            // of them the order is 0, 1, 2, 0.
            if (!RunnerSoundsList.empty()) {
                if (IndexOfPool >= static_cast<int>(RunnerSoundsList.size())) IndexOfPool = 0;
                if (auto& s = RunnerSoundsList[static_cast<size_t>(IndexOfPool)])
                    s->SetActive(true);
                IndexOfPool = (IndexOfPool + 1) % static_cast<int>(RunnerSoundsList.size());
            }
        }
        hit = true;
    }
    if (CurrentHealth <= 0.0f) {
        // A false answer means the mission goes on despite the empty bar, so the player is
        // refilled.
        if (!gm->GameEnd_Lose_Check()) ReviveHealth();
    }
    return hit;
}

void ControllerManager::ReviveHealth() {
    StartCoroutine(RecoverRoutine());
    SetHealth(MaxHealth);
}

// Plays the recovery animation and its spell of invulnerability but leaves the health value alone;
// ReviveHealth is the one that also refills it.
void ControllerManager::HealthRecover() {
    StartCoroutine(RecoverRoutine());
}

engine::Coroutine ControllerManager::RecoverRoutine() {
    DontTakeDamage = true;
    if (HealthRecoverAnim) HealthRecoverAnim->SetTrigger("Recover");
    co_await YieldWaitSecondsScript::waitForSeconds1_2;
    DontTakeDamage = false;
}

// Rebuilds the hurt sounds for a character, one object per clip: index 0 takes the female clips,
// any other the male ones. Without a prefab the list stays empty and hits are silent.
void ControllerManager::StartMakingPool(int CharacterValue) {
    for (auto& s : RunnerSoundsList)
        if (s) Destroy(s.get());
    RunnerSoundsList.clear();
    IndexOfPool = 0;
    if (!AudioSourcePrefab) return;
    const auto& clips = CharacterValue == 0 ? FemaleHurtSounds : MaleHurtSounds;
    for (size_t i = 0; i < clips.size(); ++i) {
        engine::GameObject* go = Instantiate(AudioSourcePrefab, transform());
        if (go == nullptr) continue;
        go->name = "Player Hurt Sound (" + std::to_string(i) + ")";
        if (auto* source = go->GetComponent<engine::AudioSource>()) source->clip = clips[i];
        if (auto* disabler = go->GetComponent<AutoDisablerOrDestroyer>()) {
            // The objects are reused, so they must be switched off rather than destroyed after
            // playing. The delay is the clip's own length, or 1 for an empty clip slot.
            disabler->IsToDestroy = false;
            disabler->DelayToCheck = clips[i] ? clips[i]->length : 1.0f;
        }
        // Pooled objects wait inactive, because PlayerTakeDamage triggers one by switching it on.
        go->SetActive(false);
        RunnerSoundsList.emplace_back(go);
    }
}
