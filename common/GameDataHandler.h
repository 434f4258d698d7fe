#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// One shop category as the progress store knows it.
struct ShopItemsData {
    std::string nameOfItem;      // category name, also the stem of its keys
    int numberOfItemColors = 0;  // items in the category
    int selectedItemColor = 0;   // selected index, kept in step with the store
};

struct ShopItemsInfo {
    std::vector<ShopItemsData> shopItemsData;
};

// Owner of the player's lasting progress: currencies, current level, unlocked and selected
// items. Every change is written through to the key-value store at once; the fields mirror it.
class GameDataHandler : public engine::MonoBehaviour {
public:
    static inline engine::Ref<GameDataHandler> instance;

    int StartingGold = 10000;
    int CurrentGold = 0;
    int StartingGoldPro = 10000;
    int CurrentGoldPro = 0;
    int StartingHealthKit = 10000;
    int CurrentHealthKit = 0;
    int CurrentLevelNumber = -1;  // valid once started

    // Developer switches: pin the level, or advance it by more than one per win.
    bool TestLevelLockedMode = false;
    int TestLevelNumber = -1;
    bool TestLevelJumpNextMode = false;
    int TestLevelJumpNextTo = -1;

    ShopItemsInfo ShopDatas;

    static inline const std::string GoldValue = "Gold_";
    static inline const std::string GoldProValue = "GoldPro_";
    static inline const std::string HealthKitValue = "HealthKit_";
    static inline const std::string LevelNumber = "_Level";
    static inline const std::string SelectedShopData = "_Selected";
    static inline const std::string ini_system_values = "IniSystemsValues";

    void AddGoldValue(int GoldValueX);
    void AddGoldProValue(int GoldProValueX);
    void AddHealthKitValue(int HealthKitValueX);
    // No floor: callers subtract only after a check.
    void SubGoldValue(int GoldValueX);
    void SubGoldProValue(int GoldProValueX);
    void SubHealthKitValue(int HealthKitValueX);
    // Subtracts and returns true when the stored amount covers it; otherwise changes nothing.
    bool CheckAndSubGoldValue(int GoldValueX);
    bool CheckAndSubGoldProValue(int GoldProValueX);
    bool CheckAndSubHealthKitValue(int HealthKitValueX);
    int GetGoldValue();
    int GetGoldProValue();
    int GetHealthKitValue();

    int GetCurrentLevel();
    void SetCurrentLevel(int LevelNumberX);
    void GotoNextLevel();

    int GetItemDataOf(const std::string& NameOfItem, int Index) const;
    void SetUnlockItemDataOf(const std::string& NameOfItem, int Index);
    int GetSelectedItemDataOf(const std::string& NameOfItem) const;
    void SetSelectItemDataOf(const std::string& NameOfItem, int SelectedIndex);

    void ExitGame();

    // Whether Start has loaded or initialised the values.
    bool isLoaded() const { return CurrentLevelNumber != -1; }

protected:
    void Awake() override;
    void Start() override;

private:
    static std::string ItemKey(const std::string& name, int index);
    // A stored value the game could never have written (gold below 0, level 0, a selection past
    // the category) is played as the nearest one it could, with one warning per key; the store
    // keeps what it holds until the game next writes the key.
    int Sound(const std::string& key, int stored, int lowest, int highest) const;
    const ShopItemsData* Category(const std::string& name) const;
    mutable std::vector<std::string> warned_;
    bool CheckAndSub(const std::string& key, int amount, int& mirror);
};
