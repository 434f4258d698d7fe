/*
 * Shows three counters, each on its own list of texts, either at once from the store or as a timed
 * count-up. Both paths end in Write, which formats the number once and puts it on each text of
 * that counter. The count-ups take their numbers from the caller and do not read the store, and
 * one coroutine handle per counter keeps them independent of one another. Start also ties the link
 * buttons to the ads facade.
 */
#include "meta/HeaderManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/GameDataHandler.h"
#include "common/UiUtil.h"
#include "common/YieldWaitSecondsScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/CustomAdsScript.h"

using NorvaneMediation::CustomAdsScript;

void HeaderManager::Awake() {
    if (instance == nullptr) instance = this;
}

void HeaderManager::Start() {
    SetCashTextValues();
    SetGoldProTextValues();
    SetHealthKitTextValues();
    auto link = [this](const engine::Ref<engine::Button>& button, void (CustomAdsScript::*open)()) {
        if (!button) return;
        button->onClick.AddListener(this, [open] {
            // The facade is looked up at each tap, not at Start, so one created later still gets
            // the call and a missing one makes the tap do nothing.
            if (CustomAdsScript* facade = CustomAdsScript::Instance.get()) (facade->*open)();
        });
    };
    link(headerUiItems.BtnMoreGames, &CustomAdsScript::OpenLink_MoreGames);
    link(headerUiItems.BtnPrivacyPolicy, &CustomAdsScript::OpenLink_PrivacyPolicy);
    link(headerUiItems.BtnRateUs, &CustomAdsScript::OpenLink_RateUs);
}

std::vector<engine::Ref<engine::Text>>& HeaderManager::TextsOf(Counter counter) {
    switch (counter) {
        case Cash:
            return headerUiItems.HeaderCashText;
        case GoldPro:
            return headerUiItems.HeaderGoldProText;
        // HealthKit leaves the switch and uses the final return, so each path returns a real list.
        case HealthKit:
            break;
    }
    return headerUiItems.HealthKitCashText;
}

std::string HeaderManager::Format(Counter counter, int value) {
    // Health kits print in full: 1500 shows as "1500" where cash shows "1.5K".
    return counter == HealthKit ? std::to_string(value)
                                : ConvertWithPrefix(static_cast<float>(value));
}

void HeaderManager::Write(Counter counter, int value) {
    const std::string shown = Format(counter, value);
    for (auto& t : TextsOf(counter))
        UiUtil::SetText(t, shown);
}

void HeaderManager::SetCashTextValues() {
    if (GameDataHandler* store = GameDataHandler::instance.get())
        Write(Cash, store->GetGoldValue());
}
void HeaderManager::SetGoldProTextValues() {
    if (GameDataHandler* store = GameDataHandler::instance.get())
        Write(GoldPro, store->GetGoldProValue());
}
void HeaderManager::SetHealthKitTextValues() {
    if (GameDataHandler* store = GameDataHandler::instance.get())
        Write(HealthKit, store->GetHealthKitValue());
}

void HeaderManager::SetCashTextValues_UpdatedForWinScreen(int CurrentGoldValue,
                                                          int NewGoldValueToAdd) {
    StartCountUp(Cash, CurrentGoldValue, NewGoldValueToAdd);
}
void HeaderManager::SetGoldProTextValues_UpdatedForWinScreen(int CurrentGoldProValue,
                                                             int NewGoldProValueToAdd) {
    StartCountUp(GoldPro, CurrentGoldProValue, NewGoldProValueToAdd);
}
void HeaderManager::SetHealthKitValues_UpdatedForWinScreen(int CurrentHealthKitValue,
                                                           int NewHealthValueToAdd) {
    StartCountUp(HealthKit, CurrentHealthKitValue, NewHealthValueToAdd);
}

void HeaderManager::StartCountUp(Counter counter, int from, int added) {
    // A newer count-up of the same counter takes over, so two never fight over its texts.
    if (countUps_[counter]) StopCoroutine(countUps_[counter]);
    countUps_[counter] = StartCoroutine(CountUp(counter, from, added));
}

// Writes the rising number, plays the sounds, waits, and repeats until the end is reached. From
// 100 with 300 added the step is 20: it shows 100, 120 and so on to 380, then 400 from the last
// line.
engine::Coroutine HeaderManager::CountUp(Counter counter, int from, int added) {
    // In 64 bits: a purse at the top of an int (the store stops it there) must not wrap the
    // end, or the last step past it, round to a negative count that runs for ever.
    const int end = static_cast<int>(std::clamp<long long>(static_cast<long long>(from) + added,
                                                           std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
    // Integer division gives 0 for gains under 15, and a step of 0 would never finish; 10 added
    // counts up by 1.
    const int step = std::max(1, added / 15);
    for (long long value = from; value < end; value += step) {
        Write(counter, static_cast<int>(value));
        for (auto& t : TextsOf(counter)) {
            if (!t) continue;
            if (auto* sound = t->gameObject()->GetComponent<engine::AudioSource>()) sound->Play();
        }
        co_await YieldWaitSecondsScript::waitForSeconds0_05;
    }
    // The loop stops short of the end, so the exact total is written here; with nothing added, or
    // a negative amount, this is the only write.
    Write(counter, end);
}

void HeaderManager::SetHeaderBase(bool Value) {
    UiUtil::Show(headerUiItems.HeaderBase, Value);
}

std::string HeaderManager::FormatGeneral(float Value) {
    char buffer[32];
    // Seven significant digits without trailing zeros, so 0.5 gives "0.5".
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(Value));
    return buffer;
}

std::string HeaderManager::ConvertWithPrefix(float Value) {
    struct Prefix {
        double at;
        const char* letter;
    };
    // Largest first, since the first threshold reached wins: 25000 passes over M and stops at K as
    // "25.0K". Negative values reach none and take the general format.
    static constexpr Prefix kPrefixes[] = {{1e21, "Z"}, {1e18, "E"}, {1e15, "P"}, {1e12, "T"},
                                           {1e9, "G"},  {1e6, "M"},  {1e3, "K"}};
    const double v = Value;
    for (const Prefix& p : kPrefixes) {
        if (v >= p.at) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "%.1f%s", v / p.at, p.letter);
            return buffer;
        }
    }
    return FormatGeneral(Value);
}
