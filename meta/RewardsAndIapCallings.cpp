/*
 * Pays for watched videos in two ways: a free reward pays a random amount at once, while each of
 * ten packs counts videos and pays when its count is full. A request hands the ads facade a
 * callback, and that callback runs the give method, which changes the store, refreshes the header
 * and plays the coin bursts. Pack counts live in PlayerPrefs, so they outlast the session. A pack
 * is known by its index from 0 to 9, which picks both its row in kPacks and its fields.
 */
#include "meta/RewardsAndIapCallings.h"

#include <string>

#include "common/GameDataHandler.h"
#include "common/UiUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/CoinAnimCostum.h"
#include "meta/HeaderManager.h"
#include "services/CustomAdsScript.h"

using engine::PlayerPrefs;
using NorvaneMediation::CustomAdsScript;

// Rows 0 to 4 are the cash packs and 5 to 9 the gold pro ones. PackIndex, FieldsOf and the button
// methods below count on this order, so a moved row would pay or count for another pack. Each row
// holds the name, the PlayerPrefs key, the amount paid and whether it is paid in gold pro.
const std::array<RewardsAndIapCallings::PackInfo, 10> RewardsAndIapCallings::kPacks = {
    {PackInfo{"CashPack01", "$%_Counter_CashPack01", 10000, false},
     PackInfo{"CashPack02", "$%_Counter_CashPack02", 25000, false},
     PackInfo{"CashPack03", "$%_Counter_CashPack03", 30000, false},
     PackInfo{"CashPack04", "$%_Counter_CashPack04", 500000, false},
     PackInfo{"CashPack05", "$%_Counter_CashPack05", 2000000, false},
     PackInfo{"GoldProPack01", "$%_Counter_GoldProPack01", 100, true},
     PackInfo{"GoldProPack02", "$%_Counter_GoldProPack02", 1000, true},
     PackInfo{"GoldProPack03", "$%_Counter_GoldProPack03", 5000, true},
     PackInfo{"GoldProPack04", "$%_Counter_GoldProPack04", 8000, true},
     PackInfo{"GoldProPack05", "$%_Counter_GoldProPack05", 10000, true}}};

void RewardsAndIapCallings::Awake() {
    if (instance == nullptr) instance = this;
}

void RewardsAndIapCallings::Start() {
    if (CustomAdsScript* facade = CustomAdsScript::Instance.get())
        UiUtil::Show(CashShopRewardedObject, facade->CASH_SHOP_TYPE_REWARDED);
    StartUpAllCounterTexts();
}

// Returns pointers to this object's own members, so a write through them changes the pack itself;
// they must not be kept beyond this object's life.
RewardsAndIapCallings::PackFields RewardsAndIapCallings::FieldsOf(int pack) {
    switch (pack) {
        // clang-format off
        case 0: return {&CounterText_CashPack01, &CounterValue_CashPack01, &CounterValue_CashPack01_Max, &CounterImage_CashPack01, &CashPack01CoinAnim_Reward};
        case 1: return {&CounterText_CashPack02, &CounterValue_CashPack02, &CounterValue_CashPack02_Max, &CounterImage_CashPack02, &CashPack02CoinAnim_Reward};
        case 2: return {&CounterText_CashPack03, &CounterValue_CashPack03, &CounterValue_CashPack03_Max, &CounterImage_CashPack03, &CashPack03CoinAnim_Reward};
        case 3: return {&CounterText_CashPack04, &CounterValue_CashPack04, &CounterValue_CashPack04_Max, &CounterImage_CashPack04, &CashPack04CoinAnim_Reward};
        case 4: return {&CounterText_CashPack05, &CounterValue_CashPack05, &CounterValue_CashPack05_Max, &CounterImage_CashPack05, &CashPack05CoinAnim_Reward};
        case 5: return {&CounterText_GoldProPack01, &CounterValue_GoldProPack01, &CounterValue_GoldProPack01_Max, &CounterImage_GoldProPack01, &GoldProPack01CoinAnim_Reward};
        case 6: return {&CounterText_GoldProPack02, &CounterValue_GoldProPack02, &CounterValue_GoldProPack02_Max, &CounterImage_GoldProPack02, &GoldProPack02CoinAnim_Reward};
        case 7: return {&CounterText_GoldProPack03, &CounterValue_GoldProPack03, &CounterValue_GoldProPack03_Max, &CounterImage_GoldProPack03, &GoldProPack03CoinAnim_Reward};
        case 8: return {&CounterText_GoldProPack04, &CounterValue_GoldProPack04, &CounterValue_GoldProPack04_Max, &CounterImage_GoldProPack04, &GoldProPack04CoinAnim_Reward};
        case 9: return {&CounterText_GoldProPack05, &CounterValue_GoldProPack05, &CounterValue_GoldProPack05_Max, &CounterImage_GoldProPack05, &GoldProPack05CoinAnim_Reward};
        // clang-format on
        default:
            break;
    }
    // An unknown index gives null pointers, which Wire and Dots test for; GivePack does not and
    // needs 0 to 9.
    return {};
}

// Only stores the links. The text changes at the next SetCounterPrefAndValue, so wiring done after
// Start needs such a call, with 0 added, to be seen.
void RewardsAndIapCallings::Wire(int pack, engine::Text* counterText, int videosNeeded,
                                 CoinAnimCostum* coins) {
    const PackFields f = FieldsOf(pack);
    if (f.text == nullptr) return;
    *f.text = counterText;
    *f.max = videosNeeded;
    *f.coins = coins;
}

std::vector<engine::Ref<engine::Image>>& RewardsAndIapCallings::Dots(int pack) {
    const PackFields f = FieldsOf(pack);
    return f.dots ? *f.dots : InUseCounterPoints;
}

int RewardsAndIapCallings::PackIndex(bool IsGoldPro, int PackNumber) {
    // Pack numbers run from 1 to 5 within a currency: gold pro number 3 gives 5 + 3 - 1 = 7.
    if (PackNumber < 1 || PackNumber > 5) return -1;
    return (IsGoldPro ? 5 : 0) + PackNumber - 1;
}

void RewardsAndIapCallings::StartUpAllCounterTexts() {
    // The first counter stands for all ten: they are created together.
    if (!PlayerPrefs::HasKey(kPacks[0].key))
        for (const PackInfo& p : kPacks)
            PlayerPrefs::SetInt(p.key, 0);
    // Adding 0 leaves a valid count as it is and just draws its text and dots.
    for (int n = 1; n <= 5; ++n)
        SetCounterPrefAndValue(false, n, 0);
    for (int n = 1; n <= 5; ++n)
        SetCounterPrefAndValue(true, n, 0);
}

int RewardsAndIapCallings::ReadCounter(const char* key) const {
    // The default of -1 sends a missing key down the same path as a damaged one, so it is created
    // here at 0.
    const int stored = PlayerPrefs::GetInt(key, -1);
    if (stored >= 0 && stored <= kMaxSaneCounter) return stored;
    // A damaged or hand-edited save: counting on from it would show nonsense or never pay.
    engine::Debug::LogWarning("[Rewards] stored counter ", key, " = ", stored,
                              stored < 0 ? " is negative" : " is beyond any pack",
                              "; counting it as 0");
    PlayerPrefs::SetInt(key, 0);
    return 0;
}

// AddValue is a command more than an amount: 1 adds one video, -1 sets the count back to 0, and
// other values only redraw.
void RewardsAndIapCallings::SetCounterPrefAndValue(bool IsGoldPro, int PackNumber, int AddValue) {
    const int pack = PackIndex(IsGoldPro, PackNumber);
    if (pack < 0) return;
    const PackFields f = FieldsOf(pack);
    InUsePrefString = kPacks[pack].key;
    InUseText = *f.text;
    InUseCounterValue_Max = *f.max;
    InUseCounterPoints = *f.dots;
    if (AddValue == -1) {
        PlayerPrefs::SetInt(InUsePrefString, 0);
    } else if (AddValue == 1) {
        PlayerPrefs::SetInt(InUsePrefString, ReadCounter(kPacks[pack].key) + 1);
    }
    // Read back rather than computed, so the range check also covers the value just written and
    // the text shows what is stored.
    InUseCounterValue = ReadCounter(kPacks[pack].key);
    *f.value = InUseCounterValue;
    UiUtil::SetText(
        InUseText, std::to_string(InUseCounterValue) + "/" + std::to_string(InUseCounterValue_Max));
    CounterPointsFill(InUseCounterPoints, InUseCounterValue);
}

void RewardsAndIapCallings::CounterPointsFill(
    const std::vector<engine::Ref<engine::Image>>& CounterPoints, int ValuesFilled) {
    // All dots are dimmed first, so a count that went back to 0 leaves none lit. With 2 videos and
    // 3 dots the first two light up; a count beyond the dots lights them all.
    for (const auto& dot : CounterPoints)
        UiUtil::SetColor(dot.get(), DeactivePointColor);
    for (int i = 0; i < ValuesFilled && i < static_cast<int>(CounterPoints.size()); ++i)
        UiUtil::SetColor(CounterPoints[i].get(), ActivePointColor);
}

void RewardsAndIapCallings::RequestVideo(const char* eventText,
                                         void (RewardsAndIapCallings::*grant)()) {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    // The video may end after this component is gone, so the callback holds a handle and grants
    // nothing when it comes back empty.
    engine::Ref<RewardsAndIapCallings> self = this;
    facade->ShowRewardedVideo(eventText, [self, grant] {
        if (RewardsAndIapCallings* r = self.get()) (r->*grant)();
    });
}

void RewardsAndIapCallings::RequestPack(int pack) {
    CustomAdsScript* facade = CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    engine::Ref<RewardsAndIapCallings> self = this;
    const std::string eventText = std::string("On") + kPacks[pack].name + "_Reward_Give";
    facade->ShowRewardedVideo(eventText, [self, pack] {
        if (RewardsAndIapCallings* r = self.get()) r->GivePack(pack);
    });
}

// Counts one finished video, and pays when it is the last one needed. With a maximum of 3, counts
// 0 and 1 become 1 and 2; at 2 the third video pays and the count returns to 0.
void RewardsAndIapCallings::GivePack(int pack) {
    const PackInfo& info = kPacks[pack];
    const PackFields f = FieldsOf(pack);
    // Undoes PackIndex: pack 7 gives 7 % 5 + 1 = 3, which together with goldPro leads back to 7.
    const int number = pack % 5 + 1;
    const int counter = ReadCounter(info.key);
    // The count does not yet include this video, hence the 1 taken off.
    if (counter >= *f.max - 1) {
        SetCounterPrefAndValue(info.goldPro, number, -1);
        if (GameDataHandler* store = GameDataHandler::instance.get()) {
            if (info.goldPro)
                store->AddGoldProValue(info.pays);
            else
                store->AddGoldValue(info.pays);
        }
        engine::Debug::Log("[Rewards] ", info.name, " complete: paid ", info.pays,
                           info.goldPro ? " gold pro" : " gold");
        RefreshHeader(info.goldPro);
        Play(f.coins->get());
    } else {
        SetCounterPrefAndValue(info.goldPro, number, 1);
    }
}

void RewardsAndIapCallings::OnFreeCoinsRewads() {
    RequestVideo("Free Coins Reward", &RewardsAndIapCallings::FreeCoinsRewads_Give);
}

void RewardsAndIapCallings::OnFreeGoldProRewads() {
    RequestVideo("Free GoldPro Reward", &RewardsAndIapCallings::FreeGoldProRewads_Give);
}

void RewardsAndIapCallings::FreeCoinsRewads_Give() {
    // An empty list has no amount to draw, and indexing it would read past its end.
    if (FreeRewardsAmmounts.empty()) return;
    const int amount = FreeRewardsAmmounts[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(FreeRewardsAmmounts.size())))];
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddGoldValue(amount);
    RefreshHeader(false);
    for (size_t i = 0; i < FreeCoinsCoinAnim.size(); ++i)
        Play(FreeCoinsCoinAnim[i].get());
}

void RewardsAndIapCallings::FreeGoldProRewads_Give() {
    if (FreeGoldProRewardsAmmounts.empty()) return;
    // The upper bound is the list's size, so the draw counts on Range leaving that value out.
    const int amount = FreeGoldProRewardsAmmounts[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(FreeGoldProRewardsAmmounts.size())))];
    if (GameDataHandler* store = GameDataHandler::instance.get()) store->AddGoldProValue(amount);
    RefreshHeader(true);
    for (size_t i = 0; i < FreeGoldProCoinAnim.size(); ++i)
        Play(FreeGoldProCoinAnim[i].get());
}

void RewardsAndIapCallings::RefreshHeader(bool goldPro) {
    HeaderManager* header = HeaderManager::instance.get();
    if (header == nullptr) return;
    if (goldPro)
        header->SetGoldProTextValues();
    else
        header->SetCashTextValues();
}

void RewardsAndIapCallings::Play(CoinAnimCostum* coins) {
    // Switching the burst on plays it; a menu burst switches itself off when done.
    if (coins == nullptr) return;
    // The object and the component have separate switches, and both are turned on.
    UiUtil::Show(coins->gameObject(), true);
    coins->SetEnabled(true);
}

// The number passed is the row in kPacks, one less than the cash pack's own number.
void RewardsAndIapCallings::OnCashPack01_Reward() {
    RequestPack(0);
}
// The give methods ask for no video and count one as watched.
void RewardsAndIapCallings::OnCashPack01_Reward_Give() {
    GivePack(0);
}
void RewardsAndIapCallings::OnCashPack02_Reward() {
    RequestPack(1);
}
void RewardsAndIapCallings::OnCashPack02_Reward_Give() {
    GivePack(1);
}
void RewardsAndIapCallings::OnCashPack03_Reward() {
    RequestPack(2);
}
void RewardsAndIapCallings::OnCashPack03_Reward_Give() {
    GivePack(2);
}
void RewardsAndIapCallings::OnCashPack04_Reward() {
    RequestPack(3);
}
void RewardsAndIapCallings::OnCashPack04_Reward_Give() {
    GivePack(3);
}
void RewardsAndIapCallings::OnCashPack05_Reward() {
    RequestPack(4);
}
void RewardsAndIapCallings::OnCashPack05_Reward_Give() {
    GivePack(4);
}
// Gold pro rows start at 5, so pack 01 is row 5 and pack 05 is row 9.
void RewardsAndIapCallings::OnGoldProPack01_Reward() {
    RequestPack(5);
}
void RewardsAndIapCallings::OnGoldProPack01_Reward_Give() {
    GivePack(5);
}
void RewardsAndIapCallings::OnGoldProPack02_Reward() {
    RequestPack(6);
}
void RewardsAndIapCallings::OnGoldProPack02_Reward_Give() {
    GivePack(6);
}
void RewardsAndIapCallings::OnGoldProPack03_Reward() {
    RequestPack(7);
}
void RewardsAndIapCallings::OnGoldProPack03_Reward_Give() {
    GivePack(7);
}
void RewardsAndIapCallings::OnGoldProPack04_Reward() {
    RequestPack(8);
}
void RewardsAndIapCallings::OnGoldProPack04_Reward_Give() {
    GivePack(8);
}
void RewardsAndIapCallings::OnGoldProPack05_Reward() {
    RequestPack(9);
}
// Row 9 is the last, and GivePack uses the index without a check, so a further pack needs its row
// and its FieldsOf case first.
void RewardsAndIapCallings::OnGoldProPack05_Reward_Give() {
    GivePack(9);
}
