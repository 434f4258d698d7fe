#pragma once

#include <string>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// One full-screen menu. Its Next and Back buttons (either may be unset) open the screens they
// name; a screen that lives in a mission scene does not navigate.
class MenuItemSet : public engine::MonoBehaviour {
public:
    bool InGameScreen = false;
    std::string MenuItemName = "Screen Name";
    MenuItemType MenuItemIs = MenuItemType::MissionScreen;
    bool ShowHeaderOnThisScreen = false;
    bool IsMenuItemOpen = false;
    engine::Ref<engine::Button> BtnNext;
    MenuItemType NextTo = MenuItemType::MissionScreen;
    engine::Ref<engine::Button> BtnBack;
    MenuItemType BackTo = MenuItemType::MissionScreen;

    void OpenMenuItem();
    void CloseMenuItem();
    void OnBtnNext();
    void OnBtnBack();

protected:
    void Awake() override;
    void Start() override;

private:
    void WireButtons();
    bool wiredNext_ = false;
    bool wiredBack_ = false;
};
