#pragma once

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The menu switcher of the main menu scene. When the menu opens it takes the loading overlay
// down and puts time back to normal speed (a mission may have been left paused).
class MenuManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<MenuManager> instance;
    MenuItemType DisplayedScreen = MenuItemType::MissionScreen;

protected:
    void Awake() override;
    void Start() override;
};
