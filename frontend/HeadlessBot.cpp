#include "frontend/HeadlessBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/GameDataHandler.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/WeaponsCameraRotation.h"

namespace frontend {

namespace {
constexpr const char* kPlay = "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay";
constexpr const char* kFireFace =
    "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/MainFireBtn/FireButtonFace";
constexpr const char* kFireArea =
    "MissionCanvas/MissionUi/ControllerCanves/ControllerHudBase/TouchFireBtn";
constexpr const char* kWinNext = "MissionCanvas/MissionUi/WinScreen/BtnWinNext";
constexpr const char* kLoseNext = "MissionCanvas/MissionUi/LoseScreen/BtnLoseNextNormal";
constexpr const char* kLoseNextVip = "MissionCanvas/MissionUi/LoseScreen/BtnLoseNextVip";
constexpr const char* kRewardFree = "MissionCanvas/MissionUi/WinScreenRewardsPanel/BtnUnlockFree";
constexpr const char* kRewardNoThanks =
    "MissionCanvas/MissionUi/WinScreenRewardsPanel/BtnNoThanksUnlock";
constexpr const char* kExtraGoldCollect =
    "MissionCanvas/MissionUi/ExtraGoldScreen/BtnExtraGoldCollect";
constexpr const char* kHardFree =
    "MissionCanvas/MissionUi/HardTargetPopupObject/HardTargetPopup_ClaimBtn_Free";
constexpr const char* kHardNoThanks =
    "MissionCanvas/MissionUi/HardTargetPopupObject/HardTargetPopup_NoThanks";

// The agent to shoot: alive, not a civilian, engaged from the player's current point when one
// is, the nearest otherwise.
AiScriptBase* PickTarget(const engine::Vector3& from, int moveIndex) {
    AiScriptBase* best = nullptr;
    float bestScore = 1e30f;
    for (AiScriptBase* ai : engine::World::current()->FindObjectsOfType<AiScriptBase>()) {
        if (ai->IsDead || ai->AiIs == AiType::Civilian || !ai->isSetUp()) continue;
        float score = engine::Vector3::Distance(from, ai->transform()->position());
        if (ai->MovePointCheckId >= moveIndex) score += 10000.0f;
        if (score < bestScore) {
            bestScore = score;
            best = ai;
        }
    }
    return best;
}

engine::Vector3 HeadOf(AiScriptBase* ai) {
    if (engine::Transform* head = ai->transform()->Find("Head")) return head->position();
    return ai->transform()->position() + engine::Vector3(0, 1.5f, 0);
}
}  // namespace

void HeadlessBot::Act() {
    engine::UiAutomation* ui = engine::UiAutomation::Get();
    if (ui == nullptr || ui->busy()) return;
    // A tap reaches its button a frame or two after it is fed; do not tap again meanwhile.
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (GameManager::instance) {
        ActInMission();
    } else {
        if (endCounted_) ++completed_;
        missionAnnounced_ = false;
        endCounted_ = false;
        holding_ = false;
        ActInMenu();
    }
}

void HeadlessBot::ActInMenu() {
    engine::UiAutomation* ui = engine::UiAutomation::Get();
    if (!ui->CanClick(kPlay)) return;
    const int level = GameDataHandler::instance ? GameDataHandler::instance->GetCurrentLevel() : 1;
    report_("menu: play mission " + std::to_string(level));
    ui->Click(kPlay);
    cooldown_ = 10;
}

void HeadlessBot::ActInMission() {
    engine::UiAutomation* ui = engine::UiAutomation::Get();
    GameManager* gm = GameManager::instance.get();
    ControllerManager* c = ControllerManager::instance.get();
    if (!missionAnnounced_ && c && c->MovePoints.size() > 0) {
        missionAnnounced_ = true;
        report_("mission: " + std::to_string(gm->TotalEnemies) + " enemies, route of " +
                std::to_string(c->MovePoints.size()) + " points");
    }

    if (gm->gameplayState == GameplayState::Won || gm->gameplayState == GameplayState::Lose) {
        if (holding_) ReleaseFire(false);
        if (!endCounted_) {
            endCounted_ = true;
            endFrames_ = 0;
            if (gm->gameplayState == GameplayState::Won) {
                report_("mission won: accuracy " +
                        std::to_string(static_cast<int>(gm->TotalAccuracy)) + "%, earnings " +
                        std::to_string(gm->TotalEarning));
            } else {
                report_("mission lost");
            }
        }
        // Let the screen count up before moving on, as a player would.
        if (++endFrames_ < 90) return;
        // The reward box and the boss bonus come before the win screen: free, else plain.
        for (const char* next :
             {kRewardFree, kRewardNoThanks, kExtraGoldCollect, kWinNext, kLoseNext, kLoseNextVip})
            if (ui->CanClick(next)) {
                ui->Click(next);
                cooldown_ = 10;
                // A mission counts once its screens are through and it is paid.
                if (next == kWinNext) ++won_;
                if (next == kLoseNext || next == kLoseNextVip) ++lost_;
                return;
            }
        return;
    }
    // A popup before play: take what is free, else decline.
    for (const char* popup : {kHardFree, kHardNoThanks})
        if (ui->CanClick(popup)) {
            report_(std::string("popup: ") + (popup == kHardFree ? "free med kit" : "no thanks"));
            ui->Click(popup);
            cooldown_ = 10;
            return;
        }
    if (c == nullptr || gm->gameplayState != GameplayState::OnGoing) return;
    if (c->Moving || c->IsReloading || !c->ControllerHudBase ||
        !c->ControllerHudBase->activeInHierarchy()) {
        if (holding_ && !c->IsReloading) ReleaseFire(false);
        return;
    }
    Aim();
    if (!holding_) {
        if (!c->CanShoot && !c->WeaponDrawn) return;
        if (aimError_ > 20.0f && !c->WeaponDrawn) return;  // turn towards the target first
        const char* control = ui->CanClick(kFireArea) ? kFireArea : kFireFace;
        engine::UiAutomation::Result r = ui->Press(control);
        if (!r) return;
        holding_ = true;
        pointer_ = r.pointerId;
        holdFrames_ = 0;
        return;
    }
    ++holdFrames_;
    // Hold long enough for the release to fire at once, and until the crosshair is on target.
    if (holdFrames_ >= 32 && aimError_ < 0.35f) ReleaseFire(true);
    if (holdFrames_ > 600) ReleaseFire(false);  // no shot found; lift and look again
}

void HeadlessBot::ReleaseFire(bool fire) {
    if (!holding_) return;
    engine::UiAutomation::Get()->Release(pointer_);
    holding_ = false;
    if (fire) ++shots_;
}

void HeadlessBot::Aim() {
    aimError_ = 1e9f;
    ControllerManager* c = ControllerManager::instance.get();
    WeaponsCameraRotation* look = WeaponsCameraRotation::instance.get();
    CiniCameraController* rig = CiniCameraController::instance.get();
    if (c == nullptr || look == nullptr || rig == nullptr || !rig->myPlayerCamera ||
        !rig->CameraBaseHolder)
        return;
    engine::Transform* cam = rig->myPlayerCamera->transform();
    AiScriptBase* target = PickTarget(cam->position(), c->MoveIndex);
    if (target == nullptr) return;
    const engine::Vector3 d =
        engine::Quaternion::Inverse(rig->CameraBaseHolder->transform()->rotation()) *
        (HeadOf(target) - cam->position());
    const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
    RotationLock& lr = look->RotationLocks.LeftRightRotationLock;
    RotationLock& ud = look->RotationLocks.UpDownRotationLock;
    const float eYaw = yaw - lr.Current;
    const float ePitch = pitch - ud.Current;
    aimError_ = std::max(std::fabs(eYaw), std::fabs(ePitch));
    auto axisFor = [](float error, float sensitivity) {
        if (sensitivity <= 0.0f) return 0.0f;
        return engine::Mathf::Clamp(error / sensitivity, -60.0f, 60.0f);
    };
    engine::Input::SetAxis("Mouse X", axisFor(eYaw, lr.RotationSensitivity));
    // The vertical look axis is inverted by the touch controls.
    engine::Input::SetAxis("Mouse Y", -axisFor(ePitch, ud.RotationSensitivity));
}

}  // namespace frontend
