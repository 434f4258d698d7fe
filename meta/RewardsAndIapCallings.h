#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class CoinAnimCostum;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// Turns rewarded videos watched in the menu into currency: two free rewards of a random amount
// per video, and ten packs (five of gold, five of gold pro) that each pay a large amount once
// enough videos were watched for them. Nothing is granted unless the video completed.
class RewardsAndIapCallings : public engine::MonoBehaviour {
public:
    static inline engine::Ref<RewardsAndIapCallings> instance;

    // Shown only when the remote value CASH_SHOP_TYPE_REWARDED is set.
    engine::Ref<engine::GameObject> CashShopRewardedObject;
    std::vector<engine::Ref<CoinAnimCostum>> FreeCoinsCoinAnim;
    std::vector<engine::Ref<CoinAnimCostum>> FreeGoldProCoinAnim;
    engine::Ref<CoinAnimCostum> CashPack01CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> CashPack02CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> CashPack03CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> CashPack04CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> CashPack05CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> GoldProPack01CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> GoldProPack02CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> GoldProPack03CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> GoldProPack04CoinAnim_Reward;
    engine::Ref<CoinAnimCostum> GoldProPack05CoinAnim_Reward;
    std::vector<int> FreeRewardsAmmounts;
    std::vector<int> FreeGoldProRewardsAmmounts;

    engine::Ref<engine::Text> CounterText_CashPack01;
    int CounterValue_CashPack01 = -1;
    int CounterValue_CashPack01_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_CashPack01;
    engine::Ref<engine::Text> CounterText_CashPack02;
    int CounterValue_CashPack02 = -1;
    int CounterValue_CashPack02_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_CashPack02;
    engine::Ref<engine::Text> CounterText_CashPack03;
    int CounterValue_CashPack03 = -1;
    int CounterValue_CashPack03_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_CashPack03;
    engine::Ref<engine::Text> CounterText_CashPack04;
    int CounterValue_CashPack04 = -1;
    int CounterValue_CashPack04_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_CashPack04;
    engine::Ref<engine::Text> CounterText_CashPack05;
    int CounterValue_CashPack05 = -1;
    int CounterValue_CashPack05_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_CashPack05;
    engine::Ref<engine::Text> CounterText_GoldProPack01;
    int CounterValue_GoldProPack01 = -1;
    int CounterValue_GoldProPack01_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_GoldProPack01;
    engine::Ref<engine::Text> CounterText_GoldProPack02;
    int CounterValue_GoldProPack02 = -1;
    int CounterValue_GoldProPack02_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_GoldProPack02;
    engine::Ref<engine::Text> CounterText_GoldProPack03;
    int CounterValue_GoldProPack03 = -1;
    int CounterValue_GoldProPack03_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_GoldProPack03;
    engine::Ref<engine::Text> CounterText_GoldProPack04;
    int CounterValue_GoldProPack04 = -1;
    int CounterValue_GoldProPack04_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_GoldProPack04;
    engine::Ref<engine::Text> CounterText_GoldProPack05;
    int CounterValue_GoldProPack05 = -1;
    int CounterValue_GoldProPack05_Max = 1;  // videos the pack needs
    std::vector<engine::Ref<engine::Image>> CounterImage_GoldProPack05;

    engine::Color ActivePointColor = engine::Color(1, 1, 1, 1);
    engine::Color DeactivePointColor = engine::Color(0, 0, 0, 1);

    // Working copies of the pack being updated.
    std::string InUsePrefString;
    engine::Ref<engine::Text> InUseText;
    int InUseCounterValue = -1;
    int InUseCounterValue_Max = -1;
    std::vector<engine::Ref<engine::Image>> InUseCounterPoints;

    void OnFreeCoinsRewads();
    void OnFreeGoldProRewads();
    void FreeCoinsRewads_Give();
    void FreeGoldProRewads_Give();
    void OnCashPack01_Reward();
    void OnCashPack01_Reward_Give();
    void OnCashPack02_Reward();
    void OnCashPack02_Reward_Give();
    void OnCashPack03_Reward();
    void OnCashPack03_Reward_Give();
    void OnCashPack04_Reward();
    void OnCashPack04_Reward_Give();
    void OnCashPack05_Reward();
    void OnCashPack05_Reward_Give();
    void OnGoldProPack01_Reward();
    void OnGoldProPack01_Reward_Give();
    void OnGoldProPack02_Reward();
    void OnGoldProPack02_Reward_Give();
    void OnGoldProPack03_Reward();
    void OnGoldProPack03_Reward_Give();
    void OnGoldProPack04_Reward();
    void OnGoldProPack04_Reward_Give();
    void OnGoldProPack05_Reward();
    void OnGoldProPack05_Reward_Give();

    void StartUpAllCounterTexts();
    // AddValue -1 stores 0, 1 adds one video, 0 only shows the stored state. PackNumber 1 to 5.
    void SetCounterPrefAndValue(bool IsGoldPro, int PackNumber, int AddValue);
    void CounterPointsFill(const std::vector<engine::Ref<engine::Image>>& CounterPoints,
                           int ValuesFilled);

    // Scene wiring of a pack by its index in kPacks.
    void Wire(int pack, engine::Text* counterText, int videosNeeded, CoinAnimCostum* coins);
    std::vector<engine::Ref<engine::Image>>& Dots(int pack);

    // What a pack pays, and the key its counter lives under.
    struct PackInfo {
        const char* name;
        const char* key;
        int pays;
        bool goldPro;
    };
    static const std::array<PackInfo, 10> kPacks;
    // A stored counter above this is not something the game could have written.
    static constexpr int kMaxSaneCounter = 100000;

protected:
    void Awake() override;
    void Start() override;

private:
    struct PackFields {
        engine::Ref<engine::Text>* text;
        int* value;
        int* max;
        std::vector<engine::Ref<engine::Image>>* dots;
        engine::Ref<CoinAnimCostum>* coins;
    };
    PackFields FieldsOf(int pack);
    static int PackIndex(bool IsGoldPro, int PackNumber);
    void RequestPack(int pack);
    void GivePack(int pack);
    void RequestVideo(const char* eventText, void (RewardsAndIapCallings::*grant)());
    int ReadCounter(const char* key) const;
    static void Play(CoinAnimCostum* coins);
    void RefreshHeader(bool goldPro);
};
