#include "meta/MissionScreenHandler.h"

#include <cstdio>

#include "common/GameDataHandler.h"
#include "common/LoadingScreen.h"
#include "common/MissionDataManager.h"
#include "common/UiUtil.h"
#include "common/YieldWaitSecondsScript.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/ChestAndKeyManager.h"
#include "services/CustomAdsScript.h"

using NorvaneMediation::CustomAdsScript;

std::string MissionScreenHandler::FormatMissionNumber(int Level) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "MISSION : %02d", Level);
    return buffer;
}

// Wired as soon as the scene is built (and again at Start for objects made outside a build),
// so a tap on the scene's first frame, or automation asking whether the button does anything,
// finds its listener.
void MissionScreenHandler::WireButtons() {
    if (wired_ || !BtnPlay) return;
    wired_ = true;
    BtnPlay->onClick.AddListener(this, [this] { PlayButton(); });
}

void MissionScreenHandler::Awake() {
    WireButtons();
}

void MissionScreenHandler::Start() {
    WireButtons();
    SetShowCaseOnFile();
}

void MissionScreenHandler::SetShowCaseOnFile() {
    if (GameDataHandler* store = GameDataHandler::instance.get())
        UiUtil::SetText(MissionNumber, FormatMissionNumber(store->GetCurrentLevel()));
}

void MissionScreenHandler::ShowPlayBtnAds() {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    GameDataHandler* store = GameDataHandler::instance.get();
    if (facade == nullptr || facade->PLAY_BTN_MOD <= 0 || store == nullptr) return;
    if (store->GetCurrentLevel() % facade->PLAY_BTN_MOD == 0)
        facade->ShowIntersitial("ShowPlayBtnAds", NorvaneMediation::InterstitialType::Mediation,
                                true, true);
}

void MissionScreenHandler::PlayButton() {
    // A second press while the mission is loading would load it twice.
    if (starting_) return;
    starting_ = true;
    if (ChestAndKeyManager* keys = ChestAndKeyManager::instance.get())
        keys->InMainMenuActive(false);
    ShowPlayBtnAds();
    UiUtil::Show(MainMenu_MainCanvas, false);
    LoadingScreen::SetActive(true, 0.0f);
    StartCoroutine(PlayAfterLoading());
}

engine::Coroutine MissionScreenHandler::PlayAfterLoading() {
    co_await YieldWaitSecondsScript::waitForSeconds3;
    if (MissionDataManager* missions = MissionDataManager::instance.get())
        missions->ActivateLevel();
}
