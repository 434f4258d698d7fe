/*
 * Keeps one shop button in step with its weapon or character record. UpdateSelectedBtnData copies
 * the record into the public fields and works out IsLevelLocked; DoLockBtnShop, SelectBtnShop and
 * DoEquip then choose looks from that flag, and DoLockBtnShop sets IsLocked. Refresh before
 * locking, and lock before equipping, or the looks follow stale flags. Selecting and upgrading
 * refresh by themselves.
 */
#include "meta/BtnShopDataSet.h"

#include <algorithm>
#include <limits>

#include "common/GameDataHandler.h"
#include "common/ItemCatalogue.h"
#include "common/UiUtil.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "meta/ShopMenuHandler.h"

// Null both when the record is of the other kind and when the held pointer is empty, as in a
// default ItemDataInfo, so one null test covers both. The raw pointer lives only as long as some
// shared_ptr keeps the record.
WeaponDataScriptable* BtnShopDataSet::weapon() const {
    const auto* w = std::get_if<std::shared_ptr<WeaponDataScriptable>>(&ItemDataInfo);
    return w ? w->get() : nullptr;
}

CharacterDataScriptable* BtnShopDataSet::character() const {
    const auto* c = std::get_if<std::shared_ptr<CharacterDataScriptable>>(&ItemDataInfo);
    return c ? c->get() : nullptr;
}

// The id is tested before the lookup, so an unbound button (-1) never reaches the store. With no
// store the item counts as not owned. The numeric value of BtnType indexes the name table, so the
// two must stay in the same order.
bool BtnShopDataSet::IsOwnedInStore() const {
    GameDataHandler* store = GameDataHandler::instance.get();
    return store != nullptr && BtnId >= 0 &&
           store->GetItemDataOf(ItemCatalogue::kCategoryNames[static_cast<int>(BtnType)], BtnId) ==
               1;
}

void BtnShopDataSet::ShopBtnSetValues() {
    UpdateSelectedBtnData();
    // The data is refreshed on every call but the listener is added once; a second one would
    // report each tap to the shop twice.
    if (clickHooked_) return;
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button->onClick.AddListener(this, [this] {
            if (BtnId == -1) return;
            if (ShopMenuHandler* shop = ShopMenuHandler::instance.get()) shop->OnClickShopBtn(this);
        });
        // Set only when a Button was found, so a later call can still hook one added afterwards.
        clickHooked_ = true;
    }
}

void BtnShopDataSet::UpdateSelectedBtnData() {
    if (WeaponDataScriptable* w = weapon()) {
        w->LoadData();
        BtnItemName = w->WeaponName;
        BtnLevelUnlockAfter = w->LevelUnlockAfter;
        BtnLevelNumber = w->WeaponLevelNumber;
        BtnShowSprite = w->WeaponImage;
        BtnBuyPrice = w->BaseInfo.PriceForThis;
        const WeaponInfoData now = w->GetWeaponBaseValue();
        Base_Info_1 = now.Damage;
        Base_Info_2 = now.Range;
        Base_Info_3 = now.Accuracy;
        HasNextUpgrade = w->IsUpgradeable();
        // Without a next step the upgrade price and figures keep their earlier values, so readers
        // must test HasNextUpgrade first.
        if (HasNextUpgrade) {
            const WeaponInfoData next = w->GetWeaponUpgrade();
            BtnUpgradePrice = next.PriceForThis;
            Upgrade_Info_1 = next.Damage;
            Upgrade_Info_2 = next.Range;
            Upgrade_Info_3 = next.Accuracy;
        }
    } else if (CharacterDataScriptable* c = character()) {
        c->LoadData();
        BtnItemName = c->CharacterName;
        BtnLevelUnlockAfter = c->LevelUnlockAfter;
        BtnLevelNumber = c->CharacterLevelNumber;
        BtnShowSprite = c->CharacterImage;
        BtnShowSpriteGrey = c->CharacterImageGrey;
        BtnBuyPrice = c->BaseInfo.PriceForThis;
        const CharacterInfoData now = c->GetCharacterBaseValue();
        Base_Info_1 = now.Health;
        Base_Info_2 = now.Hiding;
        Base_Info_3 = now.Reload;
        HasNextUpgrade = c->IsUpgradeable();
        if (HasNextUpgrade) {
            const CharacterInfoData next = c->GetCharacterUpgrade();
            BtnUpgradePrice = next.PriceForThis;
            Upgrade_Info_1 = next.Health;
            Upgrade_Info_2 = next.Hiding;
            Upgrade_Info_3 = next.Reload;
        }
    } else {
        return;  // an unbound button keeps its defaults
    }
    if (!IsLocked) BtnBuyPrice = 0;  // owned: nothing left to pay
    GameDataHandler* store = GameDataHandler::instance.get();
    // Without a store the player counts as level 1. An item with unlock level 5 has 2 levels left
    // at level 3 and is locked; at level 5 it has 0 left and is open.
    const int level = store ? store->GetCurrentLevel() : 1;
    // In 64 bits: a damaged stored level must not wrap a level-locked item into an open one.
    LevetLeftToUnlockAfter = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(BtnLevelUnlockAfter) - level,
                              std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    UiUtil::SetText(ItemNameText, BtnItemName);
    UiUtil::SetText(ItemBuyText, std::to_string(BtnBuyPrice));
    UiUtil::SetText(ItemLevelUnlockText, std::to_string(LevetLeftToUnlockAfter) + " LV LEFT");
    UiUtil::SetText(ItemLevelUpgradeText, std::to_string(BtnLevelNumber));
    // An item the player already owns (a reward can give one early) is never out of reach:
    // locking it would hide an item that is equipped.
    IsLevelLocked = LevetLeftToUnlockAfter > 0 && !IsOwnedInStore();
    for (auto& image : BtnShowImages)
        UiUtil::SetSprite(image, BtnShowSprite);
    // Only the character branch fills the grey sprite; for a weapon the field passes on whatever
    // it already held.
    for (auto& image : BtnShowImagesGrey)
        UiUtil::SetSprite(image, BtnShowSpriteGrey);
}

// The record has to advance before the refresh, or the button would go on showing the old step.
void BtnShopDataSet::DoUpgrade() {
    if (WeaponDataScriptable* w = weapon())
        w->SetNextUpgrade();
    else if (CharacterDataScriptable* c = character())
        c->SetNextUpgrade();
    UpdateSelectedBtnData();
}

void BtnShopDataSet::SetFace(const std::string& sprite, const engine::Color& color) {
    if (BtnBaseImage == nullptr) return;
    if (!sprite.empty()) {
        UiUtil::SetSprite(BtnBaseImage, sprite);
        // White leaves the sprite untinted; without it a colour set earlier by the other branch
        // would still tint the picture.
        BtnBaseImage->color = engine::Color::white;
    } else {
        BtnBaseImage->color = color;
    }
}

// Exactly one of the three bases is shown, and the level lock wins: a level-locked item shows
// neither of the other two, whatever `locked` says.
void BtnShopDataSet::DoLockBtnShop(bool locked) {
    IsLocked = locked;
    UiUtil::Show(BtnLevelLockImageBase, IsLevelLocked);
    UiUtil::Show(BtnLockedImageBase, locked && !IsLevelLocked);
    UiUtil::Show(BtnUnlockedImageBase, !locked && !IsLevelLocked);
    if (locked) {
        SetFace(LockedImage, LockedColor);
    } else {
        SetFace(UnLockedImage, UnLockedColor);
        BtnBuyPrice = 0;
    }
}

void BtnShopDataSet::SelectBtnShop(bool viewed) {
    UpdateSelectedBtnData();
    IsSelected = viewed;
    // A level-locked button being viewed shows neither base, since the other one depends on
    // `viewed` alone.
    UiUtil::Show(SelectedBase, viewed && !IsLevelLocked);
    UiUtil::Show(NotSelectedBase, !viewed);
    if (BtnAnimation) {
        const std::string& clip = viewed ? SelectAnim : UnselectAnim;
        if (!clip.empty()) BtnAnimation->Play(clip);
    }
}

void BtnShopDataSet::DoEquip(bool on) {
    // A locked button keeps the face DoLockBtnShop gave it; otherwise unequipping would paint it
    // as owned.
    if (IsLocked || IsLevelLocked) return;
    if (on)
        SetFace(SelectedImage, SelectedColor);
    else
        SetFace(UnLockedImage, UnLockedColor);
}
