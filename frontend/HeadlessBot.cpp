#include "frontend/HeadlessBot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchPad.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace frontend {

namespace {
using engine::Vector2;
using engine::Vector3;

constexpr const char* kPlay = "MainMenuCanvas/MainMenu/MissionScreen/BtnPlay";
constexpr const char* kMissionNumber = "MainMenuCanvas/MainMenu/MissionScreen/MissionNumber";

#define ROOM "ChestAndKeyCanvas/ChestAndKey/ChestAndKeyPopup/"
constexpr const char* kChestRoom = "ChestAndKeyCanvas/ChestAndKey/ChestAndKeyPopup";
constexpr const char* kRoomChests[9] = {
    ROOM "PrefabSpawnPos/Chest0", ROOM "PrefabSpawnPos/Chest1", ROOM "PrefabSpawnPos/Chest2",
    ROOM "PrefabSpawnPos/Chest3", ROOM "PrefabSpawnPos/Chest4", ROOM "PrefabSpawnPos/Chest5",
    ROOM "PrefabSpawnPos/Chest6", ROOM "PrefabSpawnPos/Chest7", ROOM "PrefabSpawnPos/Chest8"};
constexpr const char* kRoomKeys[9] = {
    ROOM "KeysBase/Slot0/Key", ROOM "KeysBase/Slot1/Key", ROOM "KeysBase/Slot2/Key",
    ROOM "KeysBase/Slot3/Key", ROOM "KeysBase/Slot4/Key", ROOM "KeysBase/Slot5/Key",
    ROOM "KeysBase/Slot6/Key", ROOM "KeysBase/Slot7/Key", ROOM "KeysBase/Slot8/Key"};
constexpr const char* kRoomExtraKeys = ROOM "BtnClaimExtraKeys";
constexpr const char* kRoomNext = ROOM "BtnNext";
constexpr const char* kRoomEmptyNext = ROOM "BtnNext_OnChestEmpty";
// A video is shown and pays within a few seconds; an offer still standing after this found none.
constexpr double kExtraKeysPatience = 5.0;
#undef ROOM

#define UI "MissionCanvas/MissionUi/"
constexpr const char* kMissionUiPath = "MissionCanvas/MissionUi";
constexpr std::string_view kMissionUi = kMissionUiPath;
constexpr const char* kHudBase = UI "ControllerCanves/ControllerHudBase";
constexpr const char* kReloading = UI "ControllerCanves/ControllerHudBase/ReloadingWeaponTextBase";
constexpr const char* kFireFace =
    UI "ControllerCanves/ControllerHudBase/MainFireBtn/FireButtonFace";
constexpr const char* kFireArea = UI "ControllerCanves/ControllerHudBase/TouchFireBtn";
constexpr const char* kWeaponSwitch = UI "ControllerCanves/ControllerHudBase/MainWeaponChangeBtn";
// The switch shows the weapon it would hand over: the rifle's picture while the pistol is out.
constexpr const char* kRifleOffered =
    UI "ControllerCanves/ControllerHudBase/MainWeaponChangeBtn/SniperShowIcon";
constexpr const char* kSniperScope = UI "PlayerHudCanves/SniperScopeBaseObject";
constexpr const char* kPistolScope = UI "PlayerHudCanves/PistolScopeBaseObject";
constexpr const char* kMarkers = UI "PlayerHudCanves/HudScreenBase";
constexpr const char* kKills = UI "PlayerHudCanves/PlayerHud/NumberOfTotalEnemiesKills";
constexpr const char* kEnemies = UI "PlayerHudCanves/PlayerHud/Enemies/NumberOfEnemies";
constexpr const char* kRounds = UI "PlayerHudCanves/PlayerHud/Bullets/NumberOfBulletsText";
constexpr const char* kHealthFill = UI "PlayerHudCanves/PlayerHud/Health/HealthFill";
constexpr const char* kMedKits = UI "PlayerHudCanves/PlayerHud/MedKits/NumberOfHealthBoxText";
constexpr const char* kBossShow = UI "PlayerHudCanves/PlayerHud/BossShowBase";
constexpr const char* kVipShow = UI "Banners/VipShowBase";
constexpr const char* kHardPopup = UI "HardTargetPopupObject";
constexpr const char* kPerkPopup = UI "PerkPopupBase";
// Over the win screen of the level the game asks for a rating on.
constexpr const char* kRateUsDialog = "RateUsCanvas/RateUsRoot/CanvasMain";
constexpr const char* kRateUsTopStar =
    "RateUsCanvas/RateUsRoot/CanvasMain/RateUsDialogue/Stars/Star4";
constexpr const char* kPauseBtn = UI "PauseBtn";
constexpr const char* kPauseScreen = UI "PauseScreen";
constexpr const char* kPauseResume = UI "PauseScreen/PauseScreenResumeBtn";
constexpr const char* kPauseRestart = UI "PauseScreen/PauseScreenRestartBtn";
constexpr const char* kWinScreen = UI "WinScreen";
constexpr const char* kLoseScreen = UI "LoseScreen";
constexpr const char* kRewardsPanel = UI "WinScreenRewardsPanel";
constexpr const char* kExtraGold = UI "ExtraGoldScreen";
constexpr const char* kEarning = UI "WinScreen/TotalEarningText";
constexpr const char* kAccuracy = UI "WinScreen/TotalAccuracyText";
constexpr const char* kHealthLeft = UI "WinScreen/TotalHealthText";

// The buttons of the screens between play and the menu, in the order a player would take
// them: what is free first, then what a video pays for, then the plain way on.
struct ScreenButton {
    const char* screen;  // the panel it sits on: only a shown panel's buttons are tried
    const char* path;
    bool rewarded;  // plays a video; tried once, then left for the next choice
    const char* says;
};
constexpr ScreenButton kScreenButtons[] = {
    {UI "HardTargetPopupObject", UI "HardTargetPopupObject/HardTargetPopup_ClaimBtn_Free", false,
     "popup: free med kit"},
    {UI "HardTargetPopupObject", UI "HardTargetPopupObject/HardTargetPopup_ClaimBtn", true,
     "popup: med kit for a video"},
    {UI "HardTargetPopupObject", UI "HardTargetPopupObject/HardTargetPopup_NoThanks", false,
     "popup: no thanks"},
    // The perk offer says whether it is free; a player takes a free perk, tries a video once
    // and otherwise plays on with plain bullets.
    {UI "PerkPopupBase/PerkInfo_Free", UI "PerkPopupBase/PerkBullet_Ice", false,
     "perks: free ice bullets"},
    {UI "PerkPopupBase/PerkInfo_Rewarded", UI "PerkPopupBase/PerkBullet_Fire", true,
     "perks: fire bullets for a video"},
    {UI "PerkPopupBase/PerkInfo_Rewarded", UI "PerkPopupBase/PerkNoThanks", false,
     "perks: no thanks"},
    {UI "WinScreenRewardsPanel", UI "WinScreenRewardsPanel/BtnUnlockFree", false,
     "reward box: free"},
    {UI "WinScreenRewardsPanel", UI "WinScreenRewardsPanel/BtnUnlock", true,
     "reward box: for a video"},
    {UI "WinScreenRewardsPanel", UI "WinScreenRewardsPanel/BtnNoThanksUnlock", false,
     "reward box: no thanks"},
    {UI "ExtraGoldScreen", UI "ExtraGoldScreen/BtnExtraGoldCollectReward", true,
     "extra gold: doubled for a video"},
    {UI "ExtraGoldScreen", UI "ExtraGoldScreen/BtnExtraGoldCollect", false, "extra gold: collect"},
    {UI "WinScreen", UI "WinScreen/BtnWinClaimNext_Normal", true, "win: claim for a video"},
    {UI "WinScreen", UI "WinScreen/BtnWinClaimNext_Special", true, "win: claim for a video"},
    {UI "WinScreen", UI "WinScreen/BtnWinNext", false, "win: next"},
    {UI "LoseScreen", UI "LoseScreen/BtnLoseRevive", true, "lose: revive for a video"},
    {UI "LoseScreen", UI "LoseScreen/BtnLoseSkip", true, "lose: skip for a video"},
    {UI "LoseScreen", UI "LoseScreen/BtnLoseNextNormal", false, "lose: next"},
    {UI "LoseScreen", UI "LoseScreen/BtnLoseNextVip", false, "lose: next"},
};
#undef UI

// A video takes a while; a player who sees nothing happen after this long takes another way.
constexpr int kRewardedPatienceFrames = 240;
// Seconds after which a fallen body has gone, with its marker.
constexpr double kBodyStaysSeconds = 8.0;
// Seconds at one point with no kill after which the mission is started again.
constexpr double kGiveUpSeconds = 90.0;
// Seconds a target the view cannot turn to is left alone before another try.
constexpr double kOutOfReachSeconds = 10.0;
// Seconds a target may stand still out of the view's reach, with nothing else to shoot, before
// the mission is started again: standing still, it will not come into reach.
constexpr double kParkedSeconds = 25.0;
// Frames a player waits to see how a shot went (a hit's pop-up, a kill on the counter) before
// the next.
constexpr int kShotSettleFrames = 12;
// Frames a player gives a count-up before moving on.
constexpr int kEndScreenFrames = 90;
// Looks at a number that may still change (the menu's mission, the win screen's count) before
// taking it as it stands.
constexpr int kSettleLooks = 60;

engine::UiAutomation* Ui() {
    return engine::UiAutomation::Get();
}

// The first whole number in a text ("MISSION 4" → 4, "87%" → 87); `fallback` without one.
int NumberIn(const std::string& text, int fallback) {
    size_t i = text.find_first_of("0123456789");
    if (i == std::string::npos) return fallback;
    int v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = v * 10 + (text[i] - '0');
    return v;
}

float YawOf(Vector3 d) {
    return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}
float PitchOf(Vector3 d) {
    return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
}
float WrapDegrees(float a) {
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

// A head as the camera shows it: a round shape the size of a head.
bool LooksLikeHead(const engine::Renderer* r) {
    const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(r);
    if (mesh == nullptr || mesh->shape != engine::PrimitiveType::Sphere) return false;
    const Vector3 size = r->bounds().size();
    return size.x > 0.2f && size.x < 0.6f && size.y > 0.2f && size.y < 0.6f;
}

// Whether a ray from the camera reaches `point` before anything the camera draws.
bool InClearView(const engine::Camera* camera, Vector3 point, float radius) {
    const Vector3 from = camera->transform()->position();
    const Vector3 d = point - from;
    const float distance = d.magnitude();
    if (distance < 1e-3f) return false;
    const Vector3 dir = d / distance;
    // Start clear of the player's own body and weapon.
    const float skip = 0.6f;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from + dir * skip, dir, hit, distance, camera->cullingMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return true;
    return hit.distance + skip >= distance - radius - 0.05f;
}

}  // namespace

engine::GameObject* HeadlessBot::Widget(const char* path) {
    // Looking a path up from the root scans every object; the mission's panel is kept once
    // found, and the widgets under it once looked up (by the address of their path constant),
    // until the panel goes with its scene.
    const std::string_view p(path);
    if (p.substr(0, kMissionUi.size()) != kMissionUi) return Ui()->FindWidget(p);
    if (!missionUi_) {
        missionUi_ = Ui()->FindWidget(kMissionUi);
        widgets_.fill({});
        widgetCount_ = 0;
    }
    engine::GameObject* root = missionUi_.get();
    if (root == nullptr) return nullptr;
    if (p.size() == kMissionUi.size()) return root;
    CachedWidget* slot = nullptr;
    for (size_t i = (reinterpret_cast<uintptr_t>(path) >> 3) % kWidgetSlots;;
         i = (i + 1) % kWidgetSlots) {
        CachedWidget& w = widgets_[i];
        if (w.path == path) {
            slot = &w;
            break;
        }
        if (w.path == nullptr) {
            if (widgetCount_ < kWidgetSlots * 3 / 4) {
                slot = &w;
                slot->path = path;
                ++widgetCount_;
            }
            break;
        }
    }
    if (slot != nullptr)
        if (engine::GameObject* go = slot->object.get()) return go;
    engine::Transform* t = root->transform()->Find(p.substr(kMissionUi.size() + 1));
    engine::GameObject* go = t ? t->gameObject() : nullptr;
    if (slot != nullptr) slot->object = go;
    return go;
}

bool HeadlessBot::Shown(const char* path) {
    engine::GameObject* go = Widget(path);
    return go != nullptr && go->activeInHierarchy();
}

std::string HeadlessBot::TextOf(const char* path) {
    engine::GameObject* go = Widget(path);
    if (go == nullptr) return {};
    engine::Text* t = go->GetComponent<engine::Text>();
    if (t == nullptr) t = go->GetComponentInChildren<engine::Text>();
    return t ? t->displayText() : std::string();
}

void HeadlessBot::Act() {
    engine::UiAutomation* ui = Ui();
    if (ui == nullptr || ui->busy()) return;
    // A system dialog sits over everything; a player answers it first.
    if (pressDialog_ && pressDialog_()) {
        report_("dialog: answered");
        cooldown_ = 10;
        return;
    }
    // The health bar is watched every frame, waiting or not: a drop and a med kit's refill can
    // both fall between two taps.
    if (phase_ == Phase::Playing && Shown(kMissionUiPath)) ReadHealth();
    // A tap reaches its button a frame or two after it is fed; do not tap again meanwhile.
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    const bool inMission = Shown(kMissionUiPath);
    if (inMission) {
        if (phase_ == Phase::Menu) {
            phase_ = Phase::Playing;
            chores_.NewVisit();
            line_ = MissionLine{};
            line_.level = menuLevel_;
            missionStart_ = engine::Time::unscaledTimeAsDouble;
            sawHard_ = sawBoss_ = sawVip_ = ended_ = endWon_ = false;
            endFrames_ = 0;
            earningsHeld_ = winLooks_ = 0;
            triedRewarded_.clear();
            dead_.clear();
            outOfReach_.clear();
            parkedSince_ = -1;
            wideFov_ = 0;
            idleSince_ = -1;
            givingUp_ = false;
            missesAt_.clear();
            killText_.clear();
            popupsShown_ = 0;
            shotAnswered_ = true;
            haveView_ = false;
            actFrom_.clear();
            restSince_ = upSince_ = popupSince_ = -1;
            flinchRolled_ = false;
            flinchFrames_ = 0;
            flinch_ = Vector2();
            lastHealth_ = -1;
            lastMedKits_ = -1;
            hurtAt_ = -1e9;
            damage_ = 0;
        }
        ActInMission();
        return;
    }
    if (holding_) ReleaseFire(false);
    StopLooking();
    if (phase_ != Phase::Menu && ui->CanClick(kPlay)) {
        // The next mission waits for the next look at the menu.
        FinishMission();
        cooldown_ = 10;
        return;
    }
    ActInMenu();
}

bool HeadlessBot::ActInChestRoom() {
    if (!Shown(kChestRoom)) {
        extraKeysAskedAt_ = -1;
        return false;
    }
    engine::UiAutomation* ui = Ui();
    const double now = engine::Time::unscaledTimeAsDouble;
    int keys = 0;
    for (const char* key : kRoomKeys)
        keys += Shown(key) ? 1 : 0;
    if (keys > 0) {
        extraKeysAskedAt_ = -1;
        for (int i = 0; i < 9; ++i) {
            if (!ui->CanClick(kRoomChests[i])) continue;
            report_("chests: open chest " + std::to_string(i) + " (" + std::to_string(keys) +
                    " keys)");
            ui->Click(kRoomChests[i]);
            // Until the key has reached the chest, which then takes no more taps.
            cooldown_ = 30;
            return true;
        }
    }
    if (ui->CanClick(kRoomEmptyNext)) {
        report_("chests: the room is empty, back to the menu");
        ui->Click(kRoomEmptyNext);
        cooldown_ = 10;
        return true;
    }
    if (keys == 0 && ui->CanClick(kRoomExtraKeys) && extraKeysAskedAt_ < 0) {
        report_("chests: watch a video for more keys");
        ui->Click(kRoomExtraKeys);
        extraKeysAskedAt_ = now;
        cooldown_ = 10;
        return true;
    }
    if (keys == 0 && ui->CanClick(kRoomNext) &&
        (extraKeysAskedAt_ < 0 ? !ui->CanClick(kRoomExtraKeys)
                               : now - extraKeysAskedAt_ > kExtraKeysPatience)) {
        report_("chests: no video filled, leave the room");
        ui->Click(kRoomNext);
        extraKeysAskedAt_ = -1;
        cooldown_ = 10;
        return true;
    }
    return true;  // a key or a prize is still flying
}

void HeadlessBot::ActInMenu() {
    engine::UiAutomation* ui = Ui();
    if (ActInChestRoom()) return;
    // Rewards waiting on the menu come before the next mission, as a player takes them.
    if (Shown(kPlay) && chores_.Act(report_)) {
        cooldown_ = 10;
        return;
    }
    if (!ui->CanClick(kPlay)) return;
    // The menu writes its mission number once it has started, which can be a frame after Play
    // can be pressed; until then the number is the layout's. Read it until it holds still.
    const int shown = NumberIn(TextOf(kMissionNumber), 0);
    if ((shown < 1 || shown != menuLevel_) && ++menuLooks_ < kSettleLooks) {
        menuLevel_ = shown;
        cooldown_ = 2;
        return;
    }
    menuLooks_ = 0;
    menuLevel_ = shown;
    report_("menu: play mission " + std::to_string(menuLevel_));
    ui->Click(kPlay);
    cooldown_ = 10;
}

void HeadlessBot::FinishMission() {
    phase_ = Phase::Menu;
    menuLevel_ = 0;  // the next menu is read afresh
    line_.won = endWon_;
    line_.simSeconds = engine::Time::unscaledTimeAsDouble - missionStart_;
    line_.damageTaken = static_cast<int>(std::lround(damage_));
    if (!endWon_) {
        line_.earnings = 0;
        line_.healthLeft = 0;
        line_.accuracy = line_.shots > 0 ? (100 * line_.hits + line_.shots / 2) / line_.shots : 0;
    }
    if (line_.won)
        ++won_;
    else
        ++lost_;
    line_.style = sawBoss_   ? (sawHard_ ? "boss-hard" : "boss")
                  : sawVip_  ? "vip"
                  : sawHard_ ? "hard"
                             : "normal";
    report_(std::string("mission ") + (line_.won ? "won" : "lost") + ": accuracy " +
            std::to_string(line_.accuracy) + "%, earnings " + std::to_string(line_.earnings));
    if (onMission_) onMission_(line_);
}

void HeadlessBot::ActInMission() {
    ReadCues();
    if (ActOnScreens()) return;
    Fight();
}

// Reads what the HUD says about the last shot and the mission.
void HeadlessBot::ReadCues() {
    sawHard_ = sawHard_ || Shown(kHardPopup);
    sawBoss_ = sawBoss_ || Shown(kBossShow);
    sawVip_ = sawVip_ || Shown(kVipShow);

    // Damage pop-ups: one more showing than before is a hit.
    int popups = 0;
    if (engine::GameObject* base = Widget(kMarkers)) {
        engine::Transform* t = base->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* child = t->GetChild(i)->gameObject();
            if (child->activeInHierarchy() && child->name.rfind("HudUi_", 0) != 0) ++popups;
        }
    }
    const bool newPopup = popups > popupsShown_;
    popupsShown_ = popups;

    std::string kills = TextOf(kKills);
    if (kills.empty()) kills = TextOf(kEnemies);
    const bool killed = !killText_.empty() && kills != killText_;
    killText_ = kills;
    if (killed) idleSince_ = parkedSince_ = -1;  // the mission goes on

    ++framesSinceShot_;
    if (!shotAnswered_ && framesSinceShot_ <= 60 && (newPopup || killed)) {
        shotAnswered_ = true;
        ++line_.hits;
        missesAt_.erase(lastShotAt_);
    }
    // A kill soon after a shot was that shot's: the agent under that marker is down.
    if (killed && framesSinceShot_ <= 60 && lastShotAt_ != 0)
        dead_[lastShotAt_] = engine::Time::unscaledTimeAsDouble;
    if (!shotAnswered_ && framesSinceShot_ > 60) {
        shotAnswered_ = true;
        // Shots at a marker that never answer: a body already down, or something in the way.
        if (++missesAt_[lastShotAt_] >= 4) dead_[lastShotAt_] = engine::Time::unscaledTimeAsDouble;
    }
}

// The screens that stop play: popups, the end of the mission and its rewards.
bool HeadlessBot::ActOnScreens() {
    engine::UiAutomation* ui = Ui();
    if (Shown(kPauseScreen)) {
        const char* choice = givingUp_ ? kPauseRestart : kPauseResume;
        if (ui->CanClick(choice)) {
            report_(givingUp_ ? "pause: restart" : "pause: resume");
            ui->Click(choice);
            cooldown_ = 10;
            // The mission starts again with new agents and markers.
            givingUp_ = false;
            idleSince_ = parkedSince_ = -1;
            dead_.clear();
            outOfReach_.clear();
            missesAt_.clear();
        }
        return true;
    }
    const bool won = Shown(kWinScreen) || Shown(kRewardsPanel) || Shown(kExtraGold);
    const bool lost = Shown(kLoseScreen);
    if (won || lost) {
        if (holding_) ReleaseFire(false);
        StopLooking();
        if (!ended_ || endWon_ != won) {
            ended_ = true;
            endWon_ = won;
            endFrames_ = 0;
            report_(won ? "mission end: won" : "mission end: lost");
            if (lost) ++line_.losses;
        }
        // A player answers the rating question first; a top rating waits for the store's
        // review to end, which closes the dialog.
        if (won && Shown(kRateUsDialog)) {
            if (ui->CanClick(kRateUsTopStar)) {
                report_("rate us: five stars");
                ui->Click(kRateUsTopStar);
                cooldown_ = kRewardedPatienceFrames;
            }
            return true;
        }
        if (Shown(kWinScreen)) {
            const int earnings = NumberIn(TextOf(kEarning), line_.earnings);
            earningsHeld_ = earnings == line_.earnings ? earningsHeld_ + 1 : 0;
            line_.earnings = earnings;
            line_.accuracy = NumberIn(TextOf(kAccuracy), line_.accuracy);
            line_.healthLeft = NumberIn(TextOf(kHealthLeft), line_.healthLeft);
        }
        // Let the screen count up before moving on, as a player would: the screens before it
        // (the reward box, a dialog) can take all the waiting, and leaving as it appears
        // would report a win that earned nothing.
        if (++endFrames_ < kEndScreenFrames) return true;
        if (Shown(kWinScreen) && (earningsHeld_ < 4 || line_.earnings == 0) &&
            ++winLooks_ < kSettleLooks * 10)
            return true;
    } else if (ended_ && Shown(kHudBase)) {
        // A revive brought the mission back.
        ended_ = false;
    }
    // A person reads a pop-up before answering it.
    const bool popup = Shown(kHardPopup) || Shown(kPerkPopup);
    if (!popup) {
        popupSince_ = -1;
    } else if (skill_.limited()) {
        const double now = engine::Time::unscaledTimeAsDouble;
        if (popupSince_ < 0) popupSince_ = now;
        if (now - popupSince_ < skill_.popupSeconds) return true;
    }
    for (const ScreenButton& b : kScreenButtons) {
        if (b.rewarded && triedRewarded_.count(b.path)) continue;
        if (!Shown(b.screen) || !Shown(b.path) || !ui->CanClick(b.path)) continue;
        report_(b.says);
        ui->Click(b.path);
        if (b.rewarded) {
            triedRewarded_.insert(b.path);
            cooldown_ = kRewardedPatienceFrames;
        } else {
            cooldown_ = 10;
        }
        return true;
    }
    return won || lost || Shown(kHardPopup) || Shown(kPerkPopup);
}

void HeadlessBot::Fight() {
    engine::UiAutomation* ui = Ui();
    engine::Camera* camera = engine::Camera::main();
    const bool controls = Shown(kHudBase) && !Shown(kReloading);
    if (camera == nullptr || !controls) {
        if (holding_) ReleaseFire(Shown(kSniperScope) || Shown(kPistolScope));
        StopLooking();
        // Walking to the next point (the controls go) is progress too; a reload is not.
        if (!Shown(kHudBase)) idleSince_ = -1;
        return;
    }

    // The markers on the HUD say where the targets are; the head under an on-screen marker is
    // where to aim.
    struct Candidate {
        int id = 0;
        Vector3 direction;
        bool clear = false;
        int rank = 0;  // 3 head in clear view, 2 head behind something, 1 marker at the edge
        float score = 1e9f;
        bool vip = false;
    };
    // The view's width with the weapon down, to tell a zoomed view (weapon up) by.
    if (!holding_) wideFov_ = std::max(wideFov_, camera->fieldOfView);
    Candidate best;
    const Vector3 eye = camera->transform()->position();
    const Vector3 forward = camera->transform()->forward();
    const engine::Rect view = camera->pixelRect();
    engine::RenderSystem* render = engine::RenderSystem::Find();
    // What looks like a head, where the camera shows it; found once a frame for all markers.
    // Which shapes are heads changes only as agents come and go: looked over twice a second.
    if (render != nullptr && (headShapes_.empty() || --headScan_ <= 0)) {
        headScan_ = 30;
        headShapes_.clear();
        for (engine::Renderer* r : render->renderers())
            if (LooksLikeHead(r)) headShapes_.push_back(r);
    }
    heads_.clear();
    for (const engine::Ref<engine::Renderer>& ref : headShapes_) {
        const engine::Renderer* r = ref.get();
        if (r == nullptr || !r->isActiveAndEnabled() || !camera->DrawsLayer(r->gameObject()->layer))
            continue;
        const engine::Bounds b = r->bounds();
        const Vector3 screen = camera->WorldToScreenPoint(b.center);
        if (screen.z > 0) heads_.push_back(Head{b.center, screen, b.extents.y});
    }
    if (engine::GameObject* base = Widget(kMarkers); base && render) {
        engine::Transform* t = base->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* marker = t->GetChild(i)->gameObject();
            if (marker->name.rfind("HudUi_", 0) != 0 || !marker->activeInHierarchy()) continue;
            engine::Transform* icon = marker->transform()->Find("Icon");
            if (icon != nullptr && !icon->gameObject()->activeInHierarchy()) continue;
            const int id = marker->GetInstanceID();
            if (auto o = outOfReach_.find(id); o != outOfReach_.end()) {
                if (engine::Time::unscaledTimeAsDouble - o->second < kOutOfReachSeconds) continue;
                outOfReach_.erase(o);
            }
            if (auto d = dead_.find(id); d != dead_.end()) {
                // A fallen body and its marker go a few seconds after the kill; a marker still
                // there long after was not a kill after all (or the shots went elsewhere).
                if (engine::Time::unscaledTimeAsDouble - d->second < kBodyStaysSeconds) continue;
                dead_.erase(d);
                missesAt_.erase(id);
            }
            auto* rect = dynamic_cast<engine::RectTransform*>(marker->transform());
            if (rect == nullptr) continue;
            const Vector2 at = rect->GetScreenCenter();
            Candidate c;
            c.id = id;
            c.direction = camera->ScreenPointToRay(Vector3(at.x, at.y, 0)).direction;
            // The head: the nearest head-sized round shape drawn just below the marker.
            float bestDx = 1e9f;
            float distance = 0;
            for (const Head& h : heads_) {
                const float dy = at.y - h.screen.y;
                const float dx = std::fabs(at.x - h.screen.x);
                if (dy <= 0 || dy > view.height * 0.4f || dx > 0.25f * dy + 6.0f) continue;
                if (dx < bestDx) {
                    bestDx = dx;
                    c.direction = (h.centre - eye).normalized();
                    c.clear = InClearView(camera, h.centre, h.radius);
                    distance = h.screen.z;
                }
            }
            const float margin = 0.08f * std::min(view.width, view.height);
            const bool atEdge = at.x < view.x + margin || at.x > view.xMax() - margin ||
                                at.y < view.y + margin || at.y > view.yMax() - margin;
            if (bestDx < 1e8f) {
                c.rank = c.clear ? 3 : 2;
            } else if (atEdge) {
                c.rank = 1;  // off screen: turn that way to see it
            } else {
                continue;  // a marker over nothing to be seen
            }
            // The nearest threat first; a short turn breaks ties between far ones.
            c.score = distance + Vector3::Angle(forward, c.direction);
            // A person reads the mission's banner: the VIP's marker, which looks like no other,
            // is the one to follow first, wherever it is, as it must not get away.
            c.vip = skill_.limited() && marker->name.rfind("HudUi_Vip", 0) == 0;
            if (c.vip != best.vip
                    ? c.vip
                    : c.rank > best.rank || (c.rank == best.rank && c.score < best.score))
                best = c;
        }
    }
    // No kill for a long while at one point: nothing can be reached from here. A player
    // starts the mission again from the pause screen.
    const double now = engine::Time::unscaledTimeAsDouble;
    if (idleSince_ < 0) idleSince_ = now;
    // A target that stood still where the view cannot turn, seen there again lately, with
    // nothing else to shoot: waiting longer will not bring it into reach.
    const bool parked = best.id == 0 && parkedSince_ >= 0 && now - parkedSince_ > kParkedSeconds &&
                        now - parkedLast_ < kOutOfReachSeconds + 5.0;
    if ((parked || now - idleSince_ > kGiveUpSeconds) && ui->CanClick(kPauseBtn)) {
        report_("stuck: nothing in reach; starting the mission again");
        if (holding_) ReleaseFire(false);
        StopLooking();
        givingUp_ = true;
        ui->Click(kPauseBtn);
        cooldown_ = 10;
        return;
    }
    // A sniper's job: the rifle, not the pistol a mission starts with. It is also heard where
    // its shots land, so the others take their posts at once instead of walking over to look at
    // a body in silence, where one may stop beside the route out of every view's reach.
    if (!holding_ && Shown(kRifleOffered) && ui->CanClick(kWeaponSwitch)) {
        report_("weapon: rifle");
        StopLooking();
        ui->Click(kWeaponSwitch);
        cooldown_ = 10;
        return;
    }
    if (best.id == 0) {
        if (holding_) ReleaseFire(Shown(kSniperScope) || Shown(kPistolScope));
        StopLooking();
        return;
    }
    if (skill_.limited()) {
        // Something newly seen is acted on only once the eyes have taken it in.
        auto [seen, added] = actFrom_.try_emplace(best.id, 0.0);
        if (added)
            seen->second = now + dice_.AtLeastZero(skill_.reactionMean, skill_.reactionSpread);
        if (now < seen->second) {
            StopLooking();
            return;
        }
        if (best.id != target_) restSince_ = -1;
    }
    target_ = best.id;
    aimError_ =
        AimAlong(camera, best.direction, skill_.limited() ? AimOffset(now) + flinch_ : Vector2());
    // The view will turn no further and the target is still far off: it is out of reach from
    // here for now; look at the others.
    if (stuckFrames_ >= 30 && aimError_ > 2.0f) {
        outOfReach_[best.id] = now;
        if (best.id != parkedAt_ || parkedSince_ < 0 ||
            Vector3::Angle(best.direction, parkedDirection_) > 1.0f) {
            parkedAt_ = best.id;
            parkedDirection_ = best.direction;
            parkedSince_ = now;
        }
        parkedLast_ = now;
        stuckFrames_ = 0;
        if (holding_) ReleaseFire(false);
        return;
    }

    const bool weaponUp = Shown(kSniperScope) || Shown(kPistolScope);
    if (!holding_) {
        if (aimError_ > 20.0f) return;  // turn towards the target first
        // See how the last shot went before the next: a target it killed is not shot again.
        if (!shotAnswered_ && framesSinceShot_ < kShotSettleFrames) return;
        // "0/5": the clip is empty and the reload comes before any shot.
        if (NumberIn(TextOf(kRounds), 1) == 0) return;
        const char* control = ui->CanClick(kFireArea) ? kFireArea : kFireFace;
        engine::UiAutomation::Result r = ui->Press(control);
        if (!r) return;
        holding_ = true;
        pointer_ = r.pointerId;
        holdFrames_ = 0;
        upSince_ = -1;
        // The view still zoomed in: the weapon is up from the last shot, and a tap fires at once.
        stillRaised_ = camera->fieldOfView < wideFov_ - 1.0f;
        return;
    }
    ++holdFrames_;
    if (flinchFrames_ > 0) {
        // A jerked shot: the hand has pulled off and the finger goes with it.
        if (--flinchFrames_ == 0) ReleaseFire(true);
        return;
    }
    // Hold long enough to raise the weapon, so the release fires at once (a weapon still up
    // needs only a tap), and until the crosshair is on a head nothing stands in front of.
    const int holdNeeded = stillRaised_ ? 2 : 32;
    bool settled = true;
    if (skill_.limited()) {
        if (!weaponUp)
            upSince_ = -1;
        else if (upSince_ < 0)
            upSince_ = now;
        settled = upSince_ >= 0 && now - upSince_ >= skill_.settleSeconds;
    }
    if (holdFrames_ >= holdNeeded && weaponUp && best.clear && aimError_ < 0.35f && settled) {
        if (skill_.limited() && !flinchRolled_ && now - hurtAt_ < skill_.underFireSeconds) {
            flinchRolled_ = true;
            if (dice_.Uniform() < skill_.flinchChance) {
                const double a = dice_.Uniform() * 6.283185307179586;
                flinch_ =
                    Vector2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))) *
                    skill_.flinchDegrees;
                flinchFrames_ = 3;
                return;
            }
        }
        ReleaseFire(true);
    }
    if (holdFrames_ > 600) ReleaseFire(weaponUp);  // no shot found; lift and look again
}

void HeadlessBot::ReleaseFire(bool fire) {
    if (!holding_) return;
    flinchRolled_ = false;
    flinchFrames_ = 0;
    flinch_ = Vector2();
    // The next shot lands the crosshair afresh.
    if (fire) restSince_ = -1;
    Ui()->Release(pointer_);
    holding_ = false;
    if (!fire) return;
    ++shots_;
    ++line_.shots;
    lastShotAt_ = target_;
    framesSinceShot_ = 0;
    shotAnswered_ = false;
}

Vector2 HeadlessBot::AimOffset(double now) {
    // The crosshair comes to rest near the target (the last frame's error was small): the hand
    // lands off by a drawn error, which shrinks while it rests; moving well away starts over.
    if (aimError_ > 3.0f) restSince_ = -1;
    if (restSince_ < 0) {
        if (aimError_ > 1.0f) return Vector2();
        restSince_ = now;
        const float e = skill_.aimErrorStart, t = skill_.aimTremor;
        restError_ =
            Vector2(e * static_cast<float>(dice_.Normal()), e * static_cast<float>(dice_.Normal()));
        tremor_ =
            Vector2(t * static_cast<float>(dice_.Normal()), t * static_cast<float>(dice_.Normal()));
    }
    const double halves = skill_.aimHalfLife > 0 ? (now - restSince_) / skill_.aimHalfLife : 64.0;
    return restError_ * static_cast<float>(std::exp2(-halves)) + tremor_;
}

void HeadlessBot::ReadHealth() {
    if (engine::GameObject* bar = Widget(kHealthFill)) {
        if (const engine::Image* fill = bar->GetComponent<engine::Image>()) {
            const float h = fill->fillAmount();
            if (lastHealth_ >= 0 && h < lastHealth_ - 1e-4f) {
                damage_ += 100.0f * (lastHealth_ - h);
                hurtAt_ = engine::Time::unscaledTimeAsDouble;
            }
            lastHealth_ = h;
        }
    }
    const int kits = NumberIn(TextOf(kMedKits), -1);
    if (kits < 0) return;
    if (lastMedKits_ >= 0 && kits < lastMedKits_) line_.medKitsUsed += lastMedKits_ - kits;
    lastMedKits_ = kits;
}

float HeadlessBot::AimAlong(engine::Camera* camera, Vector3 direction, Vector2 offset) {
    const Vector3 f = camera->transform()->forward();
    const Vector2 view(YawOf(f), PitchOf(f));
    // Learn how far one count of each axis turned the view last frame.
    if (haveView_) {
        const Vector2 moved(WrapDegrees(view.x - lastView_.x), view.y - lastView_.y);
        // Pushing with nothing turning: the view is at the end of its range.
        const bool pushed = lastCounts_.x != 0.0f || lastCounts_.y != 0.0f;
        const bool turned = std::fabs(moved.x) > 0.01f || std::fabs(moved.y) > 0.01f;
        stuckFrames_ = pushed && !turned ? stuckFrames_ + 1 : 0;
        yawGain_.Learn(lastCounts_.x, moved.x);
        pitchGain_.Learn(lastCounts_.y, moved.y);
    }
    lastView_ = view;
    haveView_ = true;

    const float eYaw = WrapDegrees(YawOf(direction) + offset.x - view.x);
    const float ePitch = PitchOf(direction) + offset.y - view.y;
    // A hand turns the view only so fast.
    const float cap = skill_.turnRate > 0 ? skill_.turnRate * engine::Time::unscaledDeltaTime : 0;
    // The hand's move this frame in whole counts of the device, as a finger on the look pad
    // reports whole pixels. What rounding leaves of a move is carried to the next frame's, so
    // slow turns keep their pace; within half a count of the mark the hand rests, and nothing
    // is carried, so the aim neither creeps past the mark nor hunts around it.
    auto push = [cap](float error, float gain, float& carry) {
        if (std::fabs(gain) < 1e-4f || std::fabs(error / gain) < 0.5f) {
            carry = 0;
            return 0.0f;
        }
        float step = 0.7f * error;
        if (cap > 0) step = engine::Mathf::Clamp(step, -cap, cap);
        const float want = step / gain;
        if (want * carry < 0) carry = 0;  // the mark is the other way now
        const float total = engine::Mathf::Clamp(want + carry, -kMostCounts, kMostCounts);
        // A capped turn keeps the cap's pace on average, each frame within half a count of it.
        const float counts = std::round(total);
        carry = total - counts;
        return counts;
    };
    lastCounts_ =
        Vector2(push(eYaw, yawGain_.value(), carry_.x), push(ePitch, pitchGain_.value(), carry_.y));
    engine::Input::SetAxis("Mouse X", lastCounts_.x * engine::kLookPadSensitivity);
    engine::Input::SetAxis("Mouse Y", lastCounts_.y * engine::kLookPadSensitivity);
    return std::max(std::fabs(eYaw), std::fabs(ePitch));
}

void HeadlessBot::StopLooking() {
    if (lastCounts_.x != 0.0f || lastCounts_.y != 0.0f) {
        engine::Input::SetAxis("Mouse X", 0.0f);
        engine::Input::SetAxis("Mouse Y", 0.0f);
    }
    lastCounts_ = Vector2();
    carry_ = Vector2();
    haveView_ = false;
    stuckFrames_ = 0;
}

}  // namespace frontend
