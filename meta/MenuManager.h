#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class MenuItemSet;

// The menu switcher of the main menu scene: one screen of `Menus` is shown at a time. When the
// menu opens it takes the loading overlay down.
class MenuManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<MenuManager> instance;

    std::vector<engine::Ref<MenuItemSet>> Menus;
    MenuItemType DisplayedScreen = MenuItemType::MissionScreen;

    // The first screen of that type; a type with no screen leaves the current one open.
    void OpenMenu(MenuItemType type);
    void OpenMenu(MenuItemSet* screen);
    void CloseMenu(MenuItemSet* screen);
    void SelectDisplayScreen(MenuItemSet* screen);

protected:
    void Awake() override;
    void Start() override;
};
