/*
 * Runs the menu shop: it draws one viewed item at a time and turns button taps into purchases,
 * equips and upgrades. Start loads ownership and the equipped indices, hooks the buttons, then
 * opens a screen that was asked for too early. Navigation and successful actions end in
 * ChangeItemData, which redraws the item's name, showcase model, action button and stat bars from
 * the button's own state. The action handlers find their item through SelectedDatasIndex and that
 * category's SelectedShopBtns, so both must be current before a tap. Changes go to the store or
 * the item first and to the screen afterwards.
 */
#include "meta/ShopMenuHandler.h"

#include "common/GameDataHandler.h"
#include "common/ItemCatalogue.h"
#include "common/UiUtil.h"
#include "engagement/AchievementStrings.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "meta/BtnShopDataSet.h"
#include "meta/CameraRotate.h"
#include "meta/HeaderManager.h"
#include "meta/MainMenuPlayerItemSelector.h"
#include "meta/ShopInfoHolder.h"
#include "services/CustomAdsScript.h"

using engine::PlayerPrefs;

namespace {

void ShowAll(const std::vector<engine::Ref<engine::Button>>& buttons, bool on) {
    for (const auto& b : buttons)
        UiUtil::Show(b, on);
}

void SetAll(const std::vector<engine::Ref<engine::Text>>& texts, const std::string& value) {
    for (const auto& t : texts)
        UiUtil::SetText(t, value);
}

// The widgets come in lists, so one handler is attached to each button of a list; null entries are
// skipped. The member pointer is called on the owner at tap time, so the handler works on the item
// viewed then, not the one viewed when the hook was made.
void Hook(ShopMenuHandler* owner, const std::vector<engine::Ref<engine::Button>>& buttons,
          void (ShopMenuHandler::*handler)()) {
    for (const auto& b : buttons)
        if (b) b->onClick.AddListener(owner, [owner, handler] { (owner->*handler)(); });
}

}  // namespace

// The names are also the keys under which the store keeps ownership and selection, so changing one
// would orphan saved progress. The static array lets callers hold the reference. The type is used
// as an index without a check and must be 0 to 2.
const std::string& ShopMenuHandler::CategoryName(ShopItemTypes type) {
    static const std::string names[3] = {ItemCatalogue::kCategoryNames[0],
                                         ItemCatalogue::kCategoryNames[1],
                                         ItemCatalogue::kCategoryNames[2]};
    return names[static_cast<int>(type)];
}

// The first handler to wake becomes the shared instance; a later one does not replace it.
void ShopMenuHandler::Awake() {
    if (instance == nullptr) instance = this;
}

// Clears the shared pointer only if it is this object, so destroying a duplicate leaves the
// registered handler reachable.
void ShopMenuHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShopMenuHandler::Start() {
    IniAllValues();
    IniBtns();
    IniShopChangerButtons();
    // Must be set before the calls below: while it is false the screen methods only note their
    // request in pendingScreen_ and return, and the reset to -1 would then lose it.
    ready_ = true;
    if (pendingScreen_ == 0) ShowingCharacterScreen();
    if (pendingScreen_ == 1) ShowingWeaponsScreen();
    pendingScreen_ = -1;
}

void ShopMenuHandler::IniAllValues() {
    GameDataHandler* store = GameDataHandler::instance.get();
    // A missing key reads as -1, which marks the first run. Item 0 of each category is then
    // unlocked in the store, before the loop below asks the buttons whether they are owned.
    if (PlayerPrefs::GetInt(ValueSetKey, -1) == -1) {
        PlayerPrefs::SetInt(ValueSetKey, 1);
        if (store)
            for (int t = 0; t < 3; ++t)
                store->SetUnlockItemDataOf(CategoryName(static_cast<ShopItemTypes>(t)), 0);
    }
    for (int t = 0; t < 3; ++t) {
        ShopItemsSettings& cat = ShopItemData[static_cast<size_t>(t)];
        cat.nameOfItem = CategoryName(static_cast<ShopItemTypes>(t));
        for (auto& ref : cat.ShopBtns) {
            BtnShopDataSet* btn = ref.get();
            if (btn == nullptr) continue;
            // The button loads its values first, then its lock is set from the store's record, so
            // what the store says about ownership has the last word.
            btn->ShopBtnSetValues();
            btn->DoLockBtnShop(!btn->IsOwnedInStore());
        }
        int equipped = store ? store->GetSelectedItemDataOf(cat.nameOfItem) : 0;
        if (equipped < 0 || equipped >= static_cast<int>(cat.ShopBtns.size())) {
            // A damaged or out-of-date selection: show item 0 as equipped, but leave the stored
            // value for the store's owner to judge.
            engine::Debug::LogWarning("[Shop] ", cat.nameOfItem, ": equipped index ", equipped,
                                      " is not an item of the shop (", cat.ShopBtns.size(),
                                      " items); showing item 0");
            equipped = 0;
        }
        // From here on the shop compares against this copy of the equipped index; OnEquipItem is
        // the other place that updates it.
        cat.SelectedItemInUseIndex = equipped;
    }
    SelectedDatasIndex = ShopItemTypes::Character;
}

void ShopMenuHandler::IniBtns() {
    ShopUiRefrences& ui = ShopUiRefrence;
    Hook(this, ui.BtnBuy, &ShopMenuHandler::OnBtnBuyItem);
    Hook(this, ui.BtnEquip, &ShopMenuHandler::OnEquipItem);
    Hook(this, ui.BtnUpgrade, &ShopMenuHandler::OnBtnUpgradeItem);
    Hook(this, ui.BtnUpgradeFree, &ShopMenuHandler::OnBtnUpgradeItemFree);
    Hook(this, ui.BtnMaxedOut, &ShopMenuHandler::OnBtnMaxedOutItem);
}

void ShopMenuHandler::IniShopChangerButtons() {
    ShopUiRefrences& ui = ShopUiRefrence;
    // These two need an argument for the handler, so they use their own lambdas instead of Hook.
    if (ui.PistolPanalButton)
        ui.PistolPanalButton->onClick.AddListener(
            this, [this] { ShopPanalChanger(ShopItemTypes::Pistol); });
    if (ui.SniperPanalButton)
        ui.SniperPanalButton->onClick.AddListener(
            this, [this] { ShopPanalChanger(ShopItemTypes::Sniper); });
}

// Looks only in the category of SelectedDatasIndex. ChangeItemData files an item under its own
// BtnType and does not move that index, so showing a pistol while Sniper is selected leaves the
// action buttons on the sniper.
BtnShopDataSet* ShopMenuHandler::ViewedButton() const {
    return ShopItemData[static_cast<size_t>(SelectedDatasIndex)].SelectedShopBtns.get();
}

BtnShopDataSet* ShopMenuHandler::EquippedButton(ShopItemTypes type) const {
    const ShopItemsSettings& cat = ShopItemData[static_cast<size_t>(type)];
    const int i = cat.SelectedItemInUseIndex;
    // An empty category keeps index 0 with size 0, so it ends here and yields null, which
    // ChangeItemData ignores.
    if (i < 0 || i >= static_cast<int>(cat.ShopBtns.size())) return nullptr;
    return cat.ShopBtns[static_cast<size_t>(i)].get();
}

void ShopMenuHandler::ShowingCharacterScreen() {
    // Before Start has run there are no hooked buttons or equipped indices to show, so the request
    // is parked. Only one is kept: a later request overwrites an earlier one.
    if (!ready_) {
        pendingScreen_ = 0;
        return;
    }
    SetUpgradeVfx(false);
    SelectedDatasIndex = ShopItemTypes::Character;
    ChangeItemData(EquippedButton(ShopItemTypes::Character), true);
}

void ShopMenuHandler::ShowingWeaponsScreen() {
    if (!ready_) {
        pendingScreen_ = 1;
        return;
    }
    // Stops an upgrade effect still playing from the previous screen, together with its timer.
    SetUpgradeVfx(false);
    ChangeItemData(EquippedButton(ShopItemTypes::Pistol), true);
    ShopPanalChanger(ShopItemTypes::Pistol);
}

void ShopMenuHandler::ShopPanalChanger(ShopItemTypes type) {
    ShopUiRefrences& ui = ShopUiRefrence;
    auto setButton = [](engine::Button* b, bool clickable) {
        if (b) b->interactable = clickable;
    };
    // Both tabs go back to the closed state first, so the branch below only has to open one. With
    // Character neither branch runs and both weapon panels stay hidden.
    setButton(ui.PistolPanalButton.get(), true);
    setButton(ui.SniperPanalButton.get(), true);
    UiUtil::Show(ui.PistolPanalButtonActiveText, false);
    UiUtil::Show(ui.PistolPanalButtonDeactiveText, true);
    UiUtil::Show(ui.SniperPanalButtonActiveText, false);
    UiUtil::Show(ui.SniperPanalButtonDeactiveText, true);
    UiUtil::Show(ui.PistolPanal, false);
    UiUtil::Show(ui.PistolShowObjectsBase, false);
    UiUtil::Show(ui.SniperPanal, false);
    UiUtil::Show(ui.SnipersShowObjectsBase, false);
    if (type == ShopItemTypes::Pistol) {
        // The open tab's button is made unclickable, so tapping it again does not reload the panel
        // and throw away the item being viewed.
        setButton(ui.PistolPanalButton.get(), false);
        UiUtil::Show(ui.PistolPanalButtonActiveText, true);
        UiUtil::Show(ui.PistolPanalButtonDeactiveText, false);
        UiUtil::Show(ui.PistolPanal, true);
        UiUtil::Show(ui.PistolShowObjectsBase, true);
    } else if (type == ShopItemTypes::Sniper) {
        setButton(ui.SniperPanalButton.get(), false);
        UiUtil::Show(ui.SniperPanalButtonActiveText, true);
        UiUtil::Show(ui.SniperPanalButtonDeactiveText, false);
        UiUtil::Show(ui.SniperPanal, true);
        UiUtil::Show(ui.SnipersShowObjectsBase, true);
    }
    // The action buttons resolve their item through this index, so it must name the opened
    // category before the player can tap.
    SelectedDatasIndex = type;
    // Viewing each category's equipped item leaves every showcase on its equipped model; the
    // opened category goes last so that its item is the one on screen.
    ChangeItemData(EquippedButton(ShopItemTypes::Pistol), true);
    ChangeItemData(EquippedButton(ShopItemTypes::Sniper), true);
    ChangeItemData(EquippedButton(ShopItemTypes::Character), true);
    ChangeItemData(EquippedButton(type), true);
}

void ShopMenuHandler::OnClickShopBtn(BtnShopDataSet* btn) {
    // A tapped button is already in view, so the list is not scrolled to it.
    ChangeItemData(btn, false);
}

void ShopMenuHandler::FillBarsComparing(const BtnShopDataSet& viewed) {
    const BtnShopDataSet* equipped = EquippedButton(viewed.BtnType);
    // With nothing equipped the item is compared with itself, so both values of each bar are
    // equal.
    if (equipped == nullptr) equipped = &viewed;
    ShopUiRefrences& ui = ShopUiRefrence;
    // The equipped rating goes first and the viewed one second. With 70 equipped and 55 viewed the
    // call is SetValues(70, 55, true, true), and the bar shows the equipped 70 in the comparing
    // colour above the 55.
    if (ui.Info1) ui.Info1->SetValues(equipped->Base_Info_1, viewed.Base_Info_1, true, true);
    if (ui.Info2) ui.Info2->SetValues(equipped->Base_Info_2, viewed.Base_Info_2, true, true);
    if (ui.Info3) ui.Info3->SetValues(equipped->Base_Info_3, viewed.Base_Info_3, true, true);
}

void ShopMenuHandler::ChangeItemData(BtnShopDataSet* btn, bool DoSnap) {
    if (btn == nullptr) return;
    ShopUiRefrences& ui = ShopUiRefrence;
    // Returns before anything is changed: a level-locked item only raises the message, and the
    // earlier item stays viewed with its buttons and bars.
    if (btn->IsLevelLocked) {
        ShowMessage("AVAILABLE AFTER " + std::to_string(btn->LevetLeftToUnlockAfter) + " LEVEL");
        return;
    }
    CheckEquipped();
    ShopItemsSettings& cat = ShopItemData[static_cast<size_t>(btn->BtnType)];
    // The old button is deselected only when it differs from the new one, as the same item is
    // often redrawn after a purchase or an upgrade.
    if (BtnShopDataSet* previous = cat.SelectedShopBtns.get(); previous && previous != btn)
        previous->SelectBtnShop(false);
    cat.SelectedShopBtns = btn;
    btn->SelectBtnShop(true);
    SetAll(ui.ItemNameText, btn->BtnItemName);

    // The cast is unchecked, so a shop button must be a UI object whose transform is a
    // RectTransform.
    auto* rect = static_cast<engine::RectTransform*>(btn->transform());
    MainMenuPlayerItemSelector* showcase = mainMenuPlayerItemSelector.get();
    switch (btn->BtnType) {
        case ShopItemTypes::Sniper:
            if (showcase) showcase->SelectSniperById(btn->BtnId);
            if (DoSnap) Sniper_SnapTo(rect);
            if (WeaponShowCaseCameraRotater) WeaponShowCaseCameraRotater->ResetGunShowCamera();
            break;
        case ShopItemTypes::Pistol:
            if (showcase) showcase->SelectPistolById(btn->BtnId);
            if (DoSnap) Pistol_SnapTo(rect);
            if (WeaponShowCaseCameraRotater) WeaponShowCaseCameraRotater->ResetGunShowCamera();
            break;
        case ShopItemTypes::Character:
            if (showcase) showcase->SelectCharacterById(btn->BtnId);
            if (DoSnap) Character_SnapTo(rect);
            if (CharacterShowCaseCameraRotater)
                CharacterShowCaseCameraRotater->ResetGunShowCamera();
            break;
    }

    // Everything is hidden first; the branches below then show a single kind of action button.
    SetAll(ui.BtnBuyText, "0");
    SetAll(ui.BtnUpgradeText, "0");
    ShowAll(ui.BtnBuy, false);
    ShowAll(ui.BtnEquip, false);
    ShowAll(ui.BtnUpgrade, false);
    ShowAll(ui.BtnUpgradeFree, false);
    ShowAll(ui.BtnMaxedOut, false);

    // A store id is compared with a list position here, so each button's BtnId must equal its
    // place in ShopBtns. EquippedButton relies on the same match.
    const bool equipped = cat.SelectedItemInUseIndex == btn->BtnId;
    // The lock is tested before the equipped state, so a locked item at the equipped index, such
    // as the fallback item 0, offers Buy and not an upgrade.
    if (btn->IsLocked) {
        SetAll(ui.BtnBuyText, std::to_string(btn->BtnBuyPrice));
        ShowAll(ui.BtnBuy, true);
        FillBarsComparing(*btn);
    } else if (equipped) {
        if (btn->HasNextUpgrade) {
            SetAll(ui.BtnUpgradeText, std::to_string(btn->BtnUpgradePrice));
            GameDataHandler* store = GameDataHandler::instance.get();
            const int gold = store ? store->GetGoldValue() : 0;
            // Too little gold swaps the paid button for the rewarded video. With a price of 600,
            // 599 gold shows the free button and 600 the paid one. Without a store gold counts as
            // 0.
            ShowAll(gold >= btn->BtnUpgradePrice ? ui.BtnUpgrade : ui.BtnUpgradeFree, true);
        } else {
            ShowAll(ui.BtnMaxedOut, true);
        }
        // An equipped item is measured against its own next step, not against another item; at the
        // top level the overlay is switched off.
        if (ui.Info1)
            ui.Info1->SetValues(btn->Base_Info_1, btn->Upgrade_Info_1, btn->HasNextUpgrade, false);
        if (ui.Info2)
            ui.Info2->SetValues(btn->Base_Info_2, btn->Upgrade_Info_2, btn->HasNextUpgrade, false);
        if (ui.Info3)
            ui.Info3->SetValues(btn->Base_Info_3, btn->Upgrade_Info_3, btn->HasNextUpgrade, false);
    } else {
        ShowAll(ui.BtnEquip, true);
        FillBarsComparing(*btn);
    }
}

void ShopMenuHandler::CheckEquipped() {
    // All marks are cleared before the equipped one is set, so a category cannot keep two marked
    // buttons after a change.
    for (int t = 0; t < 3; ++t) {
        for (auto& b : ShopItemData[static_cast<size_t>(t)].ShopBtns)
            if (b) b->DoEquip(false);
        if (BtnShopDataSet* on = EquippedButton(static_cast<ShopItemTypes>(t))) on->DoEquip(true);
    }
}

void ShopMenuHandler::OnEquipItem() {
    BtnShopDataSet* btn = ViewedButton();
    GameDataHandler* store = GameDataHandler::instance.get();
    if (btn == nullptr || store == nullptr || btn->IsLocked) return;
    ShopItemsSettings& cat = ShopItemData[static_cast<size_t>(btn->BtnType)];
    if (cat.SelectedItemInUseIndex == btn->BtnId) return;
    store->SetSelectItemDataOf(cat.nameOfItem, btn->BtnId);
    // The index is read back from the store, so the shop follows what was actually kept. The
    // redraw after it moves the equipped mark and replaces the Equip button.
    cat.SelectedItemInUseIndex = store->GetSelectedItemDataOf(cat.nameOfItem);
    ChangeItemData(btn, false);
}

void ShopMenuHandler::OnBtnBuyItem() {
    BtnShopDataSet* btn = ViewedButton();
    GameDataHandler* store = GameDataHandler::instance.get();
    // Owned already: a second tap in the same frame, or a stale button, buys nothing.
    if (btn == nullptr || store == nullptr || !btn->IsLocked || btn->IsOwnedInStore()) return;
    const bool character = btn->BtnType == ShopItemTypes::Character;
    if (!TestBuyMode) {
        const int price = btn->BtnBuyPrice;
        // Characters are charged in gold pro and weapons in gold. Payment comes before the unlock:
        // a refused charge opens the shop tab and leaves the item locked.
        const bool paid =
            character ? store->CheckAndSubGoldProValue(price) : store->CheckAndSubGoldValue(price);
        if (!paid) {
            OpenShopTab();
            return;
        }
        if (HeaderManager* header = HeaderManager::instance.get()) {
            if (character)
                header->SetGoldProTextValues();
            else
                header->SetCashTextValues();
        }
    }
    // The unlock is stored first, then shown on the button, and the view is redrawn last because
    // it picks its action from the button's state. Buying does not equip: the item offers Equip
    // next.
    store->SetUnlockItemDataOf(CategoryName(btn->BtnType), btn->BtnId);
    btn->DoLockBtnShop(false);
    ChangeItemData(btn, false);
    engine::Debug::Log("[Shop] bought ", btn->BtnItemName, TestBuyMode ? " (test mode)" : "");
    if (!TestBuyMode) Report(character ? "UnlockCharacter" : "UnlockWeapon");
}

void ShopMenuHandler::OnBtnUpgradeItem() {
    BtnShopDataSet* btn = ViewedButton();
    GameDataHandler* store = GameDataHandler::instance.get();
    if (btn == nullptr || store == nullptr || btn->IsLocked || !btn->HasNextUpgrade) return;
    if (!TestBuyMode) {
        // Upgrades take gold for characters too, so only the cash text of the header needs
        // refreshing.
        if (!store->CheckAndSubGoldValue(btn->BtnUpgradePrice)) {
            OpenShopTab();
            return;
        }
        if (HeaderManager* header = HeaderManager::instance.get()) header->SetCashTextValues();
    }
    FinishUpgrade(btn);
}

void ShopMenuHandler::FinishUpgrade(BtnShopDataSet* btn) {
    // The upgrade must precede the redraw, which reads the price, the stats and HasNextUpgrade
    // from the button. The paid and the free route both end here, so neither charge belongs in
    // this method.
    btn->DoUpgrade();
    ChangeItemData(btn, false);
    SetUpgradeVfx(true);
    engine::Debug::Log("[Shop] upgraded ", btn->BtnItemName, " to level ", btn->BtnLevelNumber,
                       TestBuyMode ? " (test mode)" : "");
    if (!TestBuyMode)
        Report(btn->BtnType == ShopItemTypes::Character ? "UpgradeCharacter" : "UpgradeWeapon");
}

void ShopMenuHandler::OnBtnUpgradeItemFree() {
    BtnShopDataSet* btn = ViewedButton();
    NorvaneMediation::CustomAdsScript* facade = NorvaneMediation::CustomAdsScript::Instance.get();
    if (btn == nullptr || facade == nullptr || btn->IsLocked || !btn->HasNextUpgrade) return;
    // Remembered now because the player can view another item before the reward arrives.
    freeUpgradeFor_ = btn;
    // The callback may run long after this call, so it tests the reference before using the shop.
    engine::Ref<ShopMenuHandler> self = this;
    facade->ShowRewardedVideo("Upgrade Item", [self] {
        if (self) self->OnBtnUpgradeItemFree_Give();
    });
}

void ShopMenuHandler::OnBtnUpgradeItemFree_Give() {
    // The reward belongs to the item the video was asked for, even if the view moved since.
    BtnShopDataSet* btn = freeUpgradeFor_ ? freeUpgradeFor_.get() : ViewedButton();
    // Cleared before the checks, so a reward that is turned down does not leave its item behind
    // for a later one.
    freeUpgradeFor_ = nullptr;
    // Checked again because the item's state can have changed since the video was requested.
    if (btn == nullptr || btn->IsLocked || !btn->HasNextUpgrade) return;
    if (HeaderManager* header = HeaderManager::instance.get()) header->SetCashTextValues();
    FinishUpgrade(btn);
}

void ShopMenuHandler::OnBtnMaxedOutItem() {
    if (BtnShopDataSet* btn = ViewedButton()) ShowMessage(btn->BtnItemName + " MAXED OUT");
}

void ShopMenuHandler::SetUpgradeVfx(bool on) {
    if (!on) {
        CancelInvoke("UpgradeVfxDone");
        UiUtil::Show(WeaponsUpgradesParticles, false);
        UiUtil::Show(CharactersUpgradesParticles, false);
        return;
    }
    // The effect follows the selected category, not the upgraded item. Weapons of both kinds share
    // one effect.
    engine::Ref<engine::GameObject>& effect = SelectedDatasIndex == ShopItemTypes::Character
                                                  ? CharactersUpgradesParticles
                                                  : WeaponsUpgradesParticles;
    // Hiding before showing restarts an effect that is still active from the previous upgrade.
    UiUtil::Show(effect, false);
    UiUtil::Show(effect, true);
    // The effect plays once, as a particle burst would.
    CancelInvoke("UpgradeVfxDone");
    // The timer goes through the off branch, which hides both effects, so it still works if the
    // category changed meanwhile.
    Invoke("UpgradeVfxDone", UpgradeVfxTime, [this] { SetUpgradeVfx(false); });
}

void ShopMenuHandler::SnapTo(engine::RectTransform* target, engine::RectTransform* content,
                             engine::ScrollRect* scroll, float offset) {
    if (target == nullptr || content == nullptr || scroll == nullptr) return;
    // The positions read below are only valid once the list is laid out, and a panel that was just
    // shown may not be yet.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    engine::Transform* view = scroll->transform();
    // Both points are taken in the scroll view's space, so their difference is the list's new
    // offset. With the content at 0, the target at 300 and no offset, the content moves to x =
    // -300. The y is fixed at 0, as these lists scroll sideways.
    const engine::Vector3 a = view->InverseTransformPoint(content->position());
    const engine::Vector3 b =
        view->InverseTransformPoint(target->position() + engine::Vector3(offset, 0.0f, 0.0f));
    content->SetAnchoredPosition(engine::Vector2(a.x - b.x, 0.0f));
    // A clamped list leaves no gap in its viewport, however far the target asked it to go.
    if (scroll->movementType == engine::ScrollRect::MovementType::Unrestricted) return;
    const engine::Rect bounds = scroll->contentBounds();
    const engine::RectTransform* viewRect = scroll->viewRect();
    if (viewRect == nullptr) return;
    const engine::Rect viewport = viewRect->rect();
    float shift = 0.0f;
    // A list narrower than the viewport, or one that starts right of its left edge, is aligned
    // left. Otherwise a gap on the right is closed: with a viewport from -200, width 400, and a
    // list from -500, width 600, the right edges are 200 and 100, so the shift is 100.
    if (bounds.width <= viewport.width || bounds.x > viewport.x)
        shift = viewport.x - bounds.x;
    else if (bounds.x + bounds.width < viewport.x + viewport.width)
        shift = viewport.x + viewport.width - (bounds.x + bounds.width);
    if (shift != 0.0f)
        content->SetAnchoredPosition(content->anchoredPosition() + engine::Vector2(shift, 0.0f));
}

void ShopMenuHandler::Character_SnapTo(engine::RectTransform* target) {
    SnapTo(target, ShopUiRefrence.CharactercontentPanel.get(),
           ShopUiRefrence.CharacterscrollRect.get(), ShopUiRefrence.Characteranchorpos_offset);
}
void ShopMenuHandler::Pistol_SnapTo(engine::RectTransform* target) {
    SnapTo(target, ShopUiRefrence.PistolcontentPanel.get(), ShopUiRefrence.PistolscrollRect.get(),
           ShopUiRefrence.Pistolanchorpos_offset);
}
void ShopMenuHandler::Sniper_SnapTo(engine::RectTransform* target) {
    SnapTo(target, ShopUiRefrence.SnipercontentPanel.get(), ShopUiRefrence.SniperscrollRect.get(),
           ShopUiRefrence.Sniperanchorpos_offset);
}

void ShopMenuHandler::ShowMessage(const std::string& message) {
    ShopUiRefrences& ui = ShopUiRefrence;
    ui.TextShowString = message;
    UiUtil::SetText(ui.TextShowText, message);
    UiUtil::Show(ui.TextShowBaseObject, true);
    // The pop-up goes away by itself; a new message keeps it up for the full time again.
    CancelInvoke("HideMessage");
    Invoke("HideMessage", MessageShowTime,
           [this] { UiUtil::Show(ShopUiRefrence.TextShowBaseObject, false); });
}

void ShopMenuHandler::Report(std::string_view achievement) {
    engine::Debug::LogVerbose("[Shop] report ", achievement);
    // A name that FromName does not know skips the achievements manager, but the callback below
    // still hears it.
    if (auto type =
            UserEngagementContent::AchievementSystem::AchievementStrings::FromName(achievement))
        UserEngagementContent::UserEngagementHandshake_AchievementsManager::Report(*type);
    if (ReportShopAchievement) ReportShopAchievement(achievement);
}

void ShopMenuHandler::OpenShopTab() {
    engine::Debug::Log("[Shop] not enough to pay: opening the shop tab");
    // With no callback set, a failed payment is only logged and the shop stays as it was.
    if (LowCashOnShopShow) LowCashOnShopShow();
}
