/*
 * Keeps the player's currencies, level, unlocked items and selections in PlayerPrefs, with fields
 * that mirror what is stored. Start either seeds a new save or loads an existing one, and it walks
 * ShopDatas to do so, so that list has to be filled beforehand. Stored numbers pass through Sound
 * on their way in, which clamps them to what the game could have written. Currency changes start
 * from the stored amount, write the result and then bring the mirror up to date.
 */
#include "common/GameDataHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

// Counters live in the store as plain ints that a damaged or edited save can push to the edge;
// a sum past the edge stops there instead of wrapping a full purse into a negative one.
constexpr int kMost = std::numeric_limits<int>::max();

// Adds in 64 bits, where two ints cannot overflow, and only then clamps: 2147483647 + 1 stays
// 2147483647.
int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void GameDataHandler::Awake() {
    if (instance != nullptr) return;  // a second copy neither replaces the first nor leaves
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void GameDataHandler::Start() {
    if (PlayerPrefs::GetInt(ini_system_values, 0) != 0) {
        // A missing level reads as 0, which is below the lowest legal level and so becomes 1.
        CurrentLevelNumber = Sound(LevelNumber, PlayerPrefs::GetInt(LevelNumber, 0), 1, kMost);
        // The pin replaces only the field here; the stored level stays as it was loaded.
        if (TestLevelLockedMode) CurrentLevelNumber = TestLevelNumber;
        for (ShopItemsData& d : ShopDatas.shopItemsData)
            d.selectedItemColor = GetSelectedItemDataOf(d.nameOfItem);
    } else {
        PlayerPrefs::SetInt(ini_system_values, 1);
        PlayerPrefs::SetInt(GoldValue, StartingGold);
        PlayerPrefs::SetInt(GoldProValue, StartingGoldPro);
        PlayerPrefs::SetInt(HealthKitValue, StartingHealthKit);
        CurrentLevelNumber = 1;
        PlayerPrefs::SetInt(LevelNumber, 1);
        if (TestLevelLockedMode) CurrentLevelNumber = TestLevelNumber;
        for (ShopItemsData& d : ShopDatas.shopItemsData) {
            for (int i = 0; i < d.numberOfItemColors; ++i)
                PlayerPrefs::SetInt(ItemKey(d.nameOfItem, i), 0);
            // Has to follow the loop, which has just written 0 for item 0 as well. This is what
            // makes the first item owned from the start.
            PlayerPrefs::SetInt(ItemKey(d.nameOfItem, 0), 1);
            PlayerPrefs::SetInt(d.nameOfItem + SelectedShopData, 0);
            d.selectedItemColor = 0;
        }
    }
    // Both branches end by reading the store back, so a new save and a loaded one fill the mirrors
    // the same way.
    GetGoldValue();
    GetGoldProValue();
    GetHealthKitValue();
    engine::Debug::LogVerbose("[Progress] level ", CurrentLevelNumber, ", gold ", CurrentGold,
                              ", gold pro ", CurrentGoldPro, ", med kits ", CurrentHealthKit);
}

// Item 2 of "Pistols" is stored under "Pistols2". Renaming a category therefore cuts it off from
// everything already unlocked in it.
std::string GameDataHandler::ItemKey(const std::string& name, int index) {
    return name + std::to_string(index);
}

void GameDataHandler::AddGoldValue(int v) {
    // The sum starts from the clamped amount, so a stored -50 plus 100 gives 100, not 50.
    PlayerPrefs::SetInt(GoldValue, SaturatingAdd(GetGoldValue(), v));
    GetGoldValue();
}
void GameDataHandler::AddGoldProValue(int v) {
    PlayerPrefs::SetInt(GoldProValue, SaturatingAdd(GetGoldProValue(), v));
    GetGoldProValue();
}
void GameDataHandler::AddHealthKitValue(int v) {
    PlayerPrefs::SetInt(HealthKitValue, SaturatingAdd(GetHealthKitValue(), v));
    GetHealthKitValue();
}
void GameDataHandler::SubGoldValue(int v) {
    // With 30 stored, subtracting 50 writes -20, while the mirror reads 0 because GetGoldValue
    // clamps it.
    AddGoldValue(-v);
}
void GameDataHandler::SubGoldProValue(int v) {
    AddGoldProValue(-v);
}
void GameDataHandler::SubHealthKitValue(int v) {
    AddHealthKitValue(-v);
}

// With 100 stored, an amount of 30 writes 70 to both store and mirror; an amount of 130 leaves
// -30, so neither is touched.
bool GameDataHandler::CheckAndSub(const std::string& key, int amount, int& mirror) {
    const int stored = Sound(key, PlayerPrefs::GetInt(key, 0), 0, kMost);
    const int64_t left = static_cast<int64_t>(stored) - static_cast<int64_t>(amount);
    // The upper bound matters for a negative amount, which raises the balance and could take it
    // past what an int holds.
    if (left < 0 || left > std::numeric_limits<int>::max()) return false;
    PlayerPrefs::SetInt(key, static_cast<int>(left));
    mirror = static_cast<int>(left);
    return true;
}
bool GameDataHandler::CheckAndSubGoldValue(int v) {
    return CheckAndSub(GoldValue, v, CurrentGold);
}
bool GameDataHandler::CheckAndSubGoldProValue(int v) {
    return CheckAndSub(GoldProValue, v, CurrentGoldPro);
}
bool GameDataHandler::CheckAndSubHealthKitValue(int v) {
    return CheckAndSub(HealthKitValue, v, CurrentHealthKit);
}

int GameDataHandler::GetGoldValue() {
    return CurrentGold = Sound(GoldValue, PlayerPrefs::GetInt(GoldValue, 0), 0, kMost);
}
int GameDataHandler::GetGoldProValue() {
    return CurrentGoldPro = Sound(GoldProValue, PlayerPrefs::GetInt(GoldProValue, 0), 0, kMost);
}
int GameDataHandler::GetHealthKitValue() {
    return CurrentHealthKit =
               Sound(HealthKitValue, PlayerPrefs::GetInt(HealthKitValue, 0), 0, kMost);
}

int GameDataHandler::GetCurrentLevel() {
    // Applied again on each read, so switching the pin on while the game runs takes effect at the
    // next call.
    if (TestLevelLockedMode) CurrentLevelNumber = TestLevelNumber;
    return CurrentLevelNumber;
}

void GameDataHandler::SetCurrentLevel(int LevelNumberX) {
    CurrentLevelNumber = LevelNumberX;
    // The store receives the requested level even while the pin holds the field elsewhere.
    PlayerPrefs::SetInt(LevelNumber, LevelNumberX);
    if (TestLevelLockedMode) CurrentLevelNumber = TestLevelNumber;
}

void GameDataHandler::GotoNextLevel() {
    // A jump target below 2, including the default -1, falls back to the normal step of one.
    const int step = TestLevelJumpNextMode && TestLevelJumpNextTo >= 2 ? TestLevelJumpNextTo : 1;
    SetCurrentLevel(SaturatingAdd(CurrentLevelNumber, step));
}

int GameDataHandler::GetItemDataOf(const std::string& NameOfItem, int Index) const {
    const std::string key = ItemKey(NameOfItem, Index);
    // Item 0 of a category is given on the first run and can never be sold.
    return Sound(key, PlayerPrefs::GetInt(key, 0), Index == 0 ? 1 : 0, 1);
}

void GameDataHandler::SetUnlockItemDataOf(const std::string& NameOfItem, int Index) {
    PlayerPrefs::SetInt(ItemKey(NameOfItem, Index), 1);
}

int GameDataHandler::GetSelectedItemDataOf(const std::string& NameOfItem) const {
    const std::string key = NameOfItem + SelectedShopData;
    const int stored = PlayerPrefs::GetInt(key, 0);
    const ShopItemsData* d = Category(NameOfItem);
    // Without a known item count there is no upper limit to apply. Leaving early also keeps -1
    // from reaching std::clamp as the upper bound, which must not be below the lower one.
    if (d == nullptr || d->numberOfItemColors <= 0) return Sound(key, stored, 0, kMost);
    // In a category of four, a stored 9 becomes 3; if item 3 is not owned, the second Sound call,
    // with a range of 0 to 0, turns it into 0.
    const int index = Sound(key, stored, 0, d->numberOfItemColors - 1);
    // Equipped but not owned: the player has only what was bought, and item 0 always.
    if (index != 0 && GetItemDataOf(NameOfItem, index) == 0) return Sound(key, index, 0, 0);
    return index;
}

// The pointer leads into the ShopDatas vector, so it must not be kept across a change to that
// list.
const ShopItemsData* GameDataHandler::Category(const std::string& name) const {
    for (const ShopItemsData& d : ShopDatas.shopItemsData)
        if (d.nameOfItem == name) return &d;
    return nullptr;
}

int GameDataHandler::Sound(const std::string& key, int stored, int lowest, int highest) const {
    const int sound = std::clamp(stored, lowest, highest);
    if (sound != stored && std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        engine::Debug::LogWarning("[Progress] stored \"", key, "\" = ", stored,
                                  " cannot be; playing with ", sound);
    }
    return sound;
}

void GameDataHandler::SetSelectItemDataOf(const std::string& NameOfItem, int SelectedIndex) {
    // The index is stored as given; range and ownership are checked when GetSelectedItemDataOf
    // reads it back.
    PlayerPrefs::SetInt(NameOfItem + SelectedShopData, SelectedIndex);
    for (ShopItemsData& d : ShopDatas.shopItemsData)
        if (d.nameOfItem == NameOfItem) d.selectedItemColor = SelectedIndex;
}

void GameDataHandler::ExitGame() {
    engine::Application::Quit();
}
