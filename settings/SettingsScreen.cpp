/*
 * Switches a screen object on and off from two button clicks; the screen and both buttons are
 * optional, and a missing one is skipped without affecting the others.
 */
#include "settings/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void SettingsScreen::Awake() {
    if (engine::Button* open = OpenBtn.get()) open->onClick.AddListener(this, [this] { Open(); });
    if (engine::Button* close = CloseBtn.get())
        close->onClick.AddListener(this, [this] { Close(); });
}

void SettingsScreen::Open() {
    if (engine::GameObject* screen = Screen.get()) screen->SetActive(true);
}

void SettingsScreen::Close() {
    if (engine::GameObject* screen = Screen.get()) screen->SetActive(false);
}
