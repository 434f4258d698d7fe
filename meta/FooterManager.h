#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class FooterBtnData;
namespace engine {
class GameObject;
}

// The footer of screen tabs. Its selection follows tab presses only: screens opened by Next,
// Back or other code leave it where it is.
class FooterManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<FooterManager> instance;

    engine::Ref<engine::GameObject> FooterBase;
    engine::Ref<FooterBtnData> BtnToShop;
    int UnlockShopAfterLevel = 0;
    engine::Ref<FooterBtnData> BtnToWeapon;
    int UnlockWeaponAfterLevel = 0;
    engine::Ref<FooterBtnData> BtnToMission;
    int UnlockMissionAfterLevel = 0;
    engine::Ref<FooterBtnData> BtnToAgents;
    int UnlockAgentsAfterLevel = 0;
    engine::Ref<FooterBtnData> BtnToBounty;
    int UnlockBountyAfterLevel = 0;
    engine::Ref<FooterBtnData> SelectedBtn;
    // The menu's key counter, shown on the mission screen only (may be unset).
    engine::Ref<engine::GameObject> ShowKeyBase;

    void OnBtnClick(FooterBtnData* tab);
    // A tab press from another button bound to the same tab.
    void PlusSign(FooterBtnData* tab);
    // The shop's answer to an item the player cannot afford.
    void LowCashOnShopShow();
    void SetFooterBase(bool Value);
    void SetShowKeyBase(bool Value);
    void ShowFirstScreen();
    void SetupFooterBtns();
    void StartUpFooter();

protected:
    void Awake() override;
    void Start() override;
};
