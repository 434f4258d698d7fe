#include "meta/MissionScreenHandler.h"

#include <string>

#include "common/GameDataHandler.h"
#include "common/LoadingScreen.h"
#include "common/MissionDataManager.h"
#include "common/YieldWaitSecondsScript.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/CustomAdsScript.h"

using NorvaneMediation::CustomAdsScript;

void MissionScreenHandler::Start() {
    if (GameDataHandler* store = GameDataHandler::instance.get())
        if (MissionNumber)
            MissionNumber->text = "MISSION " + std::to_string(store->GetCurrentLevel());
    if (BtnPlay) BtnPlay->onClick.AddListener(this, [this] { PlayButton(); });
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
    ShowPlayBtnAds();
    if (MainMenu_MainCanvas) MainMenu_MainCanvas->SetActive(false);
    LoadingScreen::SetActive(true, 0.0f);
    StartCoroutine(PlayAfterLoading());
}

engine::Coroutine MissionScreenHandler::PlayAfterLoading() {
    co_await YieldWaitSecondsScript::waitForSeconds3;
    if (MissionDataManager* missions = MissionDataManager::instance.get())
        missions->ActivateLevel();
}
