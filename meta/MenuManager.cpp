/*
 * Switches between full-screen menus. Opening by type finds the first matching screen and passes
 * it to the other overload, which closes the screens marked open, sets the header for the new one
 * and then shows it. Awake also restores normal game speed, and Start takes the loading overlay
 * down before checking for a chest popup.
 */
#include "meta/MenuManager.h"

#include "common/LoadingScreen.h"
#include "engine/core/Time.h"
#include "meta/ChestAndKeyManager.h"
#include "meta/HeaderManager.h"
#include "meta/MenuItemSet.h"

void MenuManager::Awake() {
    if (instance == nullptr) instance = this;
    // A mission left from the pause screen leaves time stopped.
    engine::Time::timeScale = 1.0f;
}

void MenuManager::Start() {
    LoadingScreen::SetActive(false, 0.0f);
    if (ChestAndKeyManager* keys = ChestAndKeyManager::instance.get()) keys->CheckForPopupToShow();
}

void MenuManager::OpenMenu(MenuItemType type) {
    for (size_t i = 0; i < Menus.size(); ++i) {
        MenuItemSet* screen = Menus[i].get();
        if (screen != nullptr && screen->MenuItemIs == type) {
            OpenMenu(screen);
            return;
        }
    }
}

void MenuManager::OpenMenu(MenuItemSet* screen) {
    if (screen == nullptr) return;
    engine::Ref<MenuItemSet> target = screen;
    // By index and through handles: hiding a screen runs its OnDisable, which may change menus.
    for (size_t i = 0; i < Menus.size(); ++i) {
        MenuItemSet* open = Menus[i].get();
        // A target that is already open is closed here too, then shown again below.
        if (open != nullptr && open->IsMenuItemOpen) open->CloseMenuItem();
    }
    if (!target) return;
    SelectDisplayScreen(target.get());
    if (target) target->OpenMenuItem();
}

// Leaves DisplayedScreen and the header unchanged; SelectDisplayScreen is what updates them.
void MenuManager::CloseMenu(MenuItemSet* screen) {
    if (screen != nullptr) screen->CloseMenuItem();
}

void MenuManager::SelectDisplayScreen(MenuItemSet* screen) {
    if (screen == nullptr) return;
    DisplayedScreen = screen->MenuItemIs;
    if (HeaderManager* header = HeaderManager::instance.get())
        header->SetHeaderBase(screen->ShowHeaderOnThisScreen);
}
