/*
 * Keeps one footer tab selected and opens the screen it names. Start locks or unlocks the tabs
 * from the stored level, then presses the mission tab in code, so the first screen takes the same
 * path as a player's tap. A press asks the tab first: a locked one refuses, and the selection, key
 * counter and open menu stay as they were.
 */
#include "meta/FooterManager.h"

#include "common/GameDataHandler.h"
#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "meta/ChestAndKeyManager.h"
#include "meta/FooterBtnData.h"
#include "meta/MenuManager.h"

void FooterManager::Awake() {
    if (instance == nullptr) instance = this;
}

void FooterManager::Start() {
    StartUpFooter();
}

void FooterManager::StartUpFooter() {
    SetupFooterBtns();
    ShowFirstScreen();
    SetFooterBase(true);
}

void FooterManager::SetupFooterBtns() {
    GameDataHandler* store = GameDataHandler::instance.get();
    // Without a store the player counts as level 1, so a tab with unlock level 2 stays locked with
    // 1 level left.
    const int level = store ? store->GetCurrentLevel() : 1;
    const struct {
        FooterBtnData* tab;
        int unlockAfter;
    } tabs[] = {{BtnToShop.get(), UnlockShopAfterLevel},
                {BtnToWeapon.get(), UnlockWeaponAfterLevel},
                {BtnToMission.get(), UnlockMissionAfterLevel},
                {BtnToAgents.get(), UnlockAgentsAfterLevel},
                {BtnToBounty.get(), UnlockBountyAfterLevel}};
    for (const auto& t : tabs)
        if (t.tab) t.tab->SetupFooterBtn(t.unlockAfter, level);
}

void FooterManager::ShowFirstScreen() {
    // During start-up the setup has just reset the tabs' looks, so there is no earlier selection
    // to undo.
    SelectedBtn = nullptr;
    OnBtnClick(BtnToMission.get());
}

void FooterManager::OnBtnClick(FooterBtnData* tab) {
    if (tab == nullptr) return;
    engine::Ref<FooterBtnData> pressed = tab;
    if (!tab->CheckAndSetNewState(FooterBtnState::Selected)) return;
    // Pressing the selected tab again must skip this, or it would be unselected right after being
    // selected.
    if (FooterBtnData* previous = SelectedBtn.get(); previous && previous != tab)
        previous->CheckAndSetNewState(FooterBtnState::UnSelected);
    SelectedBtn = pressed;
    SetShowKeyBase(tab->GotoMenu == MenuItemType::MissionScreen);
    if (MenuManager* menus = MenuManager::instance.get()) menus->OpenMenu(pressed->GotoMenu);
}

void FooterManager::PlusSign(FooterBtnData* tab) {
    OnBtnClick(tab);
}

void FooterManager::LowCashOnShopShow() {
    OnBtnClick(BtnToShop.get());
}

void FooterManager::SetFooterBase(bool Value) {
    UiUtil::Show(FooterBase, Value);
}

void FooterManager::SetShowKeyBase(bool Value) {
    UiUtil::Show(ShowKeyBase, Value);
    if (ChestAndKeyManager* keys = ChestAndKeyManager::instance.get()) keys->InMainMenuShow(Value);
}
