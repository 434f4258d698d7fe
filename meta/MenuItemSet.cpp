#include "meta/MenuItemSet.h"

#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "meta/MenuManager.h"

// Wired as soon as the scene is built (and again at Start for objects made outside a build),
// so a tap on the scene's first frame, or automation asking whether the button does anything,
// finds its listener.
void MenuItemSet::WireButtons() {
    if (!wiredNext_ && BtnNext) {
        wiredNext_ = true;
        BtnNext->onClick.AddListener(this, [this] { OnBtnNext(); });
    }
    if (!wiredBack_ && BtnBack) {
        wiredBack_ = true;
        BtnBack->onClick.AddListener(this, [this] { OnBtnBack(); });
    }
}

void MenuItemSet::Awake() {
    WireButtons();
}

void MenuItemSet::Start() {
    WireButtons();
}

void MenuItemSet::OpenMenuItem() {
    IsMenuItemOpen = true;
    UiUtil::Show(gameObject(), true);
}

void MenuItemSet::CloseMenuItem() {
    IsMenuItemOpen = false;
    UiUtil::Show(gameObject(), false);
}

void MenuItemSet::OnBtnNext() {
    if (InGameScreen) return;
    if (MenuManager* menus = MenuManager::instance.get()) menus->OpenMenu(NextTo);
}

void MenuItemSet::OnBtnBack() {
    if (InGameScreen) return;
    if (MenuManager* menus = MenuManager::instance.get()) menus->OpenMenu(BackTo);
}
