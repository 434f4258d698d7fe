#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/CharacterDataScriptable.h"
#include "common/GameEnums.h"
#include "common/WeaponDataScriptable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Animation;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One item button of the shop, bound to its catalogue record. It copies the record's figures
// when refreshed and shows the item's state: level-locked, not owned, owned, viewed, equipped.
class BtnShopDataSet : public engine::MonoBehaviour {
public:
    using ItemRecord = std::variant<std::shared_ptr<WeaponDataScriptable>,
                                    std::shared_ptr<CharacterDataScriptable>>;

    ItemRecord ItemDataInfo;
    ShopItemTypes BtnType = ShopItemTypes::Character;
    int BtnId = -1;  // item index in its category; -1 ignores clicks

    engine::Ref<engine::Text> ItemNameText;
    engine::Ref<engine::Text> ItemBuyText;
    engine::Ref<engine::Text> ItemLevelUnlockText;
    engine::Ref<engine::Text> ItemLevelUpgradeText;
    engine::Ref<engine::Image> BtnBaseImage;
    engine::Ref<engine::GameObject> SelectedBase;
    engine::Ref<engine::GameObject> NotSelectedBase;
    std::vector<engine::Ref<engine::Image>> BtnShowImages;
    std::vector<engine::Ref<engine::Image>> BtnShowImagesGrey;
    engine::Ref<engine::GameObject> BtnLevelLockImageBase;
    engine::Ref<engine::GameObject> BtnLockedImageBase;
    engine::Ref<engine::GameObject> BtnUnlockedImageBase;
    // Faces by state (sprite names; empty: tint with the colour instead).
    std::string SelectedImage;
    std::string UnLockedImage;
    std::string LockedImage;
    engine::Color SelectedColor = engine::Color(1.0f, 0.85f, 0.2f, 1.0f);
    engine::Color UnLockedColor = engine::Color(0.3f, 0.45f, 0.6f, 1.0f);
    engine::Color LockedColor = engine::Color(0.25f, 0.25f, 0.28f, 1.0f);
    engine::Ref<engine::Animation> BtnAnimation;  // optional
    std::string SelectAnim;
    std::string UnselectAnim;

    bool IsSelected = false;    // viewed
    bool IsLocked = true;       // not owned
    bool IsLevelLocked = true;  // the player's level is below the unlock level
    std::string BtnItemName = "????";
    std::string BtnShowSprite;
    std::string BtnShowSpriteGrey;
    int BtnLevelNumber = 999;  // upgrade level
    int BtnLevelUnlockAfter = 999;
    int LevetLeftToUnlockAfter = -1;
    bool HasNextUpgrade = false;
    int BtnBuyPrice = 999;  // 0 once owned
    int Base_Info_1 = -1;   // weapons: damage, range, accuracy; characters: health, hiding, reload
    int Base_Info_2 = -1;
    int Base_Info_3 = -1;
    int BtnUpgradePrice = 999;
    int Upgrade_Info_1 = -1;
    int Upgrade_Info_2 = -1;
    int Upgrade_Info_3 = -1;

    // Refreshes the data and hooks the button's click to the shop.
    void ShopBtnSetValues();
    // Loads the record and copies its figures, texts and pictures.
    void UpdateSelectedBtnData();
    // The record's next step, then the refreshed figures.
    void DoUpgrade();
    void DoLockBtnShop(bool locked);
    void SelectBtnShop(bool viewed);
    void DoEquip(bool on);

    // Whether the progress store has this item as owned.
    bool IsOwnedInStore() const;
    WeaponDataScriptable* weapon() const;
    CharacterDataScriptable* character() const;

private:
    void SetFace(const std::string& sprite, const engine::Color& color);
    bool clickHooked_ = false;
};
