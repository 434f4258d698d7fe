#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "meta/ShopItemsSettings.h"
#include "meta/ShopUiRefrences.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class BtnShopDataSet;
class CameraRotate;
class MainMenuPlayerItemSelector;

// The shop of the main menu: the agents screen and the weapons screen (pistol and sniper
// panels). Each category lists its items; viewing one shows its showcase model, its three stat
// bars and one action: buy, equip, upgrade, upgrade for a rewarded video, or maxed out. Weapons
// cost gold, characters gold pro; upgrades cost gold. Ownership and the equipped items live in
// the progress store; upgrade levels in the item records.
class ShopMenuHandler : public engine::MonoBehaviour {
public:
    static inline engine::Ref<ShopMenuHandler> instance;

    ShopUiRefrences ShopUiRefrence;
    std::array<ShopItemsSettings, 3> ShopItemData;  // by ShopItemTypes
    engine::Ref<MainMenuPlayerItemSelector> mainMenuPlayerItemSelector;
    engine::Ref<CameraRotate> WeaponShowCaseCameraRotater;
    engine::Ref<CameraRotate> CharacterShowCaseCameraRotater;
    engine::Ref<engine::GameObject> WeaponsUpgradesParticles;
    engine::Ref<engine::GameObject> CharactersUpgradesParticles;
    bool TestBuyMode = false;  // developer switch: buying and upgrading take no currency
    ShopItemTypes SelectedDatasIndex = ShopItemTypes::Character;

    // Scene wiring to managers of the menu that this layer cannot name. Each may be unset; an
    // unset one is skipped, as a missing optional manager is.
    // Opens the footer's shop tab (the player could not afford something).
    std::function<void()> LowCashOnShopShow;
    // Hears "UnlockCharacter", "UnlockWeapon", "UpgradeCharacter", "UpgradeWeapon" (the
    // achievements bridge and analytics).
    std::function<void(std::string_view)> ReportShopAchievement;

    static inline const std::string ValueSetKey = "#_ValueSet";
    // How long a message stays up, and how long the upgrade effect plays (seconds of game time).
    float MessageShowTime = 2.0f;
    float UpgradeVfxTime = 1.5f;

    void ShowingCharacterScreen();
    void ShowingWeaponsScreen();
    void ShopPanalChanger(ShopItemTypes type);
    void OnClickShopBtn(BtnShopDataSet* btn);
    void ChangeItemData(BtnShopDataSet* btn, bool DoSnap);
    void OnEquipItem();
    void OnBtnBuyItem();
    void OnBtnUpgradeItem();
    void OnBtnUpgradeItemFree();
    void OnBtnUpgradeItemFree_Give();
    void OnBtnMaxedOutItem();
    void CheckEquipped();
    void SetUpgradeVfx(bool on);
    void Character_SnapTo(engine::RectTransform* target);
    void Pistol_SnapTo(engine::RectTransform* target);
    void Sniper_SnapTo(engine::RectTransform* target);

    // The button being viewed in the current category (null before the first view).
    BtnShopDataSet* ViewedButton() const;
    // The equipped button of a category (null when the category has none).
    BtnShopDataSet* EquippedButton(ShopItemTypes type) const;
    bool isReady() const { return ready_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void IniAllValues();
    void IniBtns();
    void IniShopChangerButtons();
    void ShowMessage(const std::string& message);
    void Report(std::string_view achievement);
    void OpenShopTab();
    // The whole upgrade step after the price was settled (or waived).
    void FinishUpgrade(BtnShopDataSet* btn);
    void SnapTo(engine::RectTransform* target, engine::RectTransform* content,
                engine::ScrollRect* scroll, float offset);
    void FillBarsComparing(const BtnShopDataSet& viewed);
    static const std::string& CategoryName(ShopItemTypes type);

    bool ready_ = false;
    // A screen that opened before the shop started; it is shown once the shop is ready.
    int pendingScreen_ = -1;
    // The item a rewarded video was asked for; the reward upgrades that item.
    engine::Ref<BtnShopDataSet> freeUpgradeFor_;
};
