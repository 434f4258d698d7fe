#pragma once

#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

// One reward of the win screen's reward box, in the order they are offered.
struct WinScreenRewardsItemsData {
    std::string RewardName;
    ShopItemTypes RewardTypeIs = ShopItemTypes::Character;
    std::string RewardImage;  // sprite name
    float FillAmountValueIncPerWin = 0.5f;
    int RewardsId = -1;  // item index in its shop category; -1: the entry named no known item
};

// The reward box of the win screen: fills a little with every win and, once full, offers its
// character or weapon. Fill and reward index persist across missions.
class WinScreenRewardsScript : public engine::MonoBehaviour {
public:
    static inline engine::Ref<WinScreenRewardsScript> instance;
    static inline const char* kFillUpValueKey = "_$FillUpValue";
    static inline const char* kRewardsListValueKey = "_$RewardsListValue";

    engine::Ref<engine::Image> BoxFillerBase;
    engine::Ref<engine::Image> BoxFiller;
    engine::Ref<engine::Text> BoxPercentageText;
    engine::Ref<engine::Button> BtnUnlockFree;
    engine::Ref<engine::Button> BtnUnlock;
    engine::Ref<engine::Button> BtnNoThanksUnlock;
    float FillAmountValueIncPerWin = 0.5f;
    float FillAmountInc = 0.01f;  // fill per animation step
    engine::Ref<engine::AudioSource> FillingSoundObject;
    float FillSoundLengthMulti = 0.5f;  // step duration as a fraction of the tick's length
    std::vector<WinScreenRewardsItemsData> AllRewardsList;
    int CurrentRewardIndex = -1;
    WinScreenRewardsItemsData CurrentReward;
    float FillAmountValue = -1.0f;     // 0..1
    float FillAmountValueNew = -1.0f;  // the target of this win

    // Hides the panel and lets the win sequence go on.
    void OnBtnOkClicked();
    void SelectedRewardsGiveCall();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Coroutine FillProcess();
    engine::Coroutine ShowUnlockButtons();
    void ShowFill(float fill);
    void OnBtnUnlock();
    bool IsGivable(const WinScreenRewardsItemsData& reward) const;

    bool granted_ = false;  // one grant per offer, however many presses or callbacks arrive
};
