#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The header's elements; each counter may show on several texts.
struct HeaderUiRefrences {
    engine::Ref<engine::GameObject> HeaderBase;
    std::vector<engine::Ref<engine::Text>> HeaderCashText;
    std::vector<engine::Ref<engine::Text>> HeaderGoldProText;
    std::vector<engine::Ref<engine::Text>> HealthKitCashText;
    engine::Ref<engine::Button> BtnMoreGames;  // each link button may be unset
    engine::Ref<engine::Button> BtnPrivacyPolicy;
    engine::Ref<engine::Button> BtnRateUs;
};

// The three currency counters of the menus and of the mission-end screens. The count-ups only
// animate the display: callers change the store themselves.
class HeaderManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<HeaderManager> instance;

    HeaderUiRefrences headerUiItems;

    // Refresh from the progress store.
    void SetCashTextValues();
    void SetGoldProTextValues();
    void SetHealthKitTextValues();

    void SetCashTextValues_UpdatedForWinScreen(int CurrentGoldValue, int NewGoldValueToAdd);
    void SetGoldProTextValues_UpdatedForWinScreen(int CurrentGoldProValue,
                                                  int NewGoldProValueToAdd);
    void SetHealthKitValues_UpdatedForWinScreen(int CurrentHealthKitValue, int NewHealthValueToAdd);
    void SetHeaderBase(bool Value);

    // 1234 -> "1.2K", 1234567 -> "1.2M"; below 1000 the plain general format ("500").
    static std::string ConvertWithPrefix(float Value);
    // The shortest general float text, as the counters and offers write numbers ("104.1667").
    static std::string FormatGeneral(float Value);

protected:
    void Awake() override;
    void Start() override;

private:
    enum Counter { Cash, GoldPro, HealthKit };
    void StartCountUp(Counter counter, int from, int added);
    engine::Coroutine CountUp(Counter counter, int from, int added);
    std::vector<engine::Ref<engine::Text>>& TextsOf(Counter counter);
    static std::string Format(Counter counter, int value);
    void Write(Counter counter, int value);

    engine::CoroutineHandle countUps_[3] = {};
};
