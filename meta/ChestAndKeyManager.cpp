/*
 * Counts the keys won in missions, shows them in a key bar and spends them in a room of chests.
 * The stored key count and the stored level of the last key are the truth; the two members
 * mirroring them are read again before decisions. In the room a tap runs OpenBtn, which fixes the
 * prize, starts the key's flight, pays the store and takes the key. The flight's end opens the
 * chest and checks whether keys or chests have run out. Out of keys, the player may watch a video
 * for more keys at a higher multiplier, or leave.
 */
#include "meta/ChestAndKeyManager.h"

#include <algorithm>

#include "common/GameDataHandler.h"
#include "common/GameEnums.h"
#include "common/ItemCatalogue.h"
#include "common/UiUtil.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/ChestAndKeyButton.h"
#include "meta/HeaderManager.h"
#include "services/CustomAdsScript.h"

using engine::PlayerPrefs;

void ChestAndKeyManager::ReportAchievement(Achievement kind) {
    // The bridge drops the report when the achievements are not in this run.
    using UserEngagementContent::AchievementType;
    // Any kind other than ShootChestBoxKey is reported as OpenChestBox, so a new Achievement value
    // needs its own branch here.
    UserEngagementContent::UserEngagementHandshake_AchievementsManager::Report(
        kind == Achievement::ShootChestBoxKey ? AchievementType::ShootChestBoxKey
                                              : AchievementType::OpenChestBox);
}

void ChestAndKeyManager::Awake() {
    if (instance != nullptr) return;
    instance = this;
    // The root is what gets kept across scene loads, so everything under the same root survives
    // with this object.
    engine::Object::DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
    RetriveKeys();
    RetriveLevel();
}

void ChestAndKeyManager::Start() {
    RetriveKeys();
    RetriveLevel();
    // Listeners add up, so a second run of Start must not bind again: one tap would then call its
    // handler twice.
    if (wired_) return;
    wired_ = true;
    engine::Ref<ChestAndKeyManager> self = this;
    // The inner lambda copies self and op because it outlives this call; the outer one borrows by
    // reference only while Start runs.
    auto bind = [&](engine::Button* b, void (ChestAndKeyManager::*op)()) {
        if (b != nullptr)
            b->onClick.AddListener(this, [self, op] {
                if (ChestAndKeyManager* m = self.get()) (m->*op)();
            });
    };
    bind(BtnClaimExtraKeys.get(), &ChestAndKeyManager::ExtraRewards);
    bind(BtnNext.get(), &ChestAndKeyManager::PopupOff);
    bind(BtnNext_OnChestEmpty.get(), &ChestAndKeyManager::PopupOff_OnEmpty);
}

// ---------------------------------------------------------------- stored keys

void ChestAndKeyManager::RetriveKeys() {
    const int stored = PlayerPrefs::GetInt(KeyNumber, 0);
    // Only the mirror is corrected here, not the stored value: a stored 12 is read as 9 and stays
    // 12 until SetKeys_Inc next writes.
    const int sound = std::clamp(stored, 0, kMaxKeys);
    // Once per damaged value: the count is read again at every key, chest and menu visit.
    if (sound != stored && stored != warnedKeys_) {
        warnedKeys_ = stored;
        engine::Debug::LogWarning("[ChestAndKey] stored key count ", stored, " is not 0 to ",
                                  kMaxKeys, "; read as ", sound);
    }
    CurrnetNumberOfKeys = sound;
}

void ChestAndKeyManager::RetriveLevel() {
    CurrentNumberOfLevel = PlayerPrefs::GetInt(LevelNumber, 0);
}

// Reads before adding, so the sum starts from a count already within range, then clamps again: 8
// keys plus 3 gives 9, and 0 minus 1 stays 0. The final read brings the mirror in line with what
// was stored.
void ChestAndKeyManager::SetKeys_Inc(int Value) {
    RetriveKeys();
    PlayerPrefs::SetInt(KeyNumber, std::clamp(CurrnetNumberOfKeys + Value, 0, kMaxKeys));
    RetriveKeys();
}

void ChestAndKeyManager::SetKeys_Dec() {
    SetKeys_Inc(-1);
}

void ChestAndKeyManager::SetLevel(int LevelNumberX) {
    PlayerPrefs::SetInt(LevelNumber, LevelNumberX);
    RetriveLevel();
}

// ---------------------------------------------------------------- keys in missions

bool ChestAndKeyManager::CanSpawnTarget(int CurrentLevel) {
    // All conditions must hold. With the default gap of 3, a last key at level 5 allows the next
    // chest from level 8. With no key yet the gap alone would allow level 3, but the fixed floor
    // makes it level 4. A player who already holds three keys gets no further chest until some are
    // spent.
    RetriveKeys();
    RetriveLevel();
    return CurrentLevel >= 4 && gameObject()->activeInHierarchy() &&
           CurrentLevel >= ShowTargetAfterLevels + CurrentNumberOfLevel &&
           CurrnetNumberOfKeys < kKeysToOpen;
}

void ChestAndKeyManager::AddNewKey(const engine::Vector3& ShowKeyStartPos,
                                   engine::Camera* PlayerCameraX, int LevelNumberX) {
    UiUtil::Show(KeyInGameShowBase, false);
    PlayerCamera = PlayerCameraX;
    OnScreenPostions =
        PlayerCameraX ? PlayerCameraX->WorldToScreenPoint(ShowKeyStartPos) : engine::Vector3::zero;
    // The bar's key is moved by screen position, so the depth part of the projected point is
    // dropped.
    OnScreenPostions.z = 0.0f;
    if (engine::Transform* key = NewKeyShow.get()) {
        key->SetPosition(OnScreenPostions);
        UiUtil::Show(key->gameObject(), true);
    }

    RetriveKeys();
    // The slot is the count before the new key. Holding 1 key, the bar is rebuilt with icon 0 lit
    // and the new key flies in for slot 1. Taking the slot or rebuilding after SetKeys_Inc would
    // light the wrong icon, or light it before the key arrives.
    const int slot = CurrnetNumberOfKeys;
    RebuildKeyBar();
    // Stored before the animation starts, so the key counts even if the flight never finishes. The
    // level stored next starts the waiting gap that CanSpawnTarget measures.
    SetKeys_Inc(1);
    SetLevel(LevelNumberX);

    UiUtil::Show(KeyInGameShowBase, true);
    engine::Ref<ChestAndKeyManager> self = this;
    if (engine::Transform* key = NewKeyShow.get(); key && NewKeyEndPos) {
        // A flight left from an earlier key is stopped first, or two tweens would pull the same
        // object.
        engine::Tweens::KillTweensOf(key);
        // Unscaled: the key is collected while the kill camera may have slowed time to a crawl.
        engine::Tweens::Move(key, NewKeyEndPos->position(), NewAddKeyMoveDuration)
            .SetEase(engine::Ease::InOutFlash)
            .SetUpdate(true)
            .SetTarget(key)
            .OnComplete([self, slot] {
                if (ChestAndKeyManager* m = self.get()) m->ShowNewKeyAdded(slot);
            });
    } else {
        ShowNewKeyAdded(slot);
    }
    ReportAchievement(Achievement::ShootChestBoxKey);
}

void ChestAndKeyManager::ShowNewKeyAdded(int slot) {
    if (NewKeyShow) UiUtil::Show(NewKeyShow->gameObject(), false);
    // The count can reach 9 while the bar may have fewer places, so each list is checked against
    // its own size. A slot beyond them simply lights nothing.
    if (slot >= 0 && slot < static_cast<int>(KeysInGamePlay.size()))
        UiUtil::Show(KeysInGamePlay[static_cast<size_t>(slot)], true);
    if (slot >= 0 && slot < static_cast<int>(KeysBasesInGamePlay.size()))
        if (engine::Animation* a = KeysBasesInGamePlay[static_cast<size_t>(slot)].get()) {
            a->SetEnabled(true);
            a->Play();
        }
    if (engine::Animator* bar = KeyInGameShowAnimator.get()) bar->SetTrigger("ShowKey");
}

// Draws the bar from the mirrored count, so RetriveKeys must run first. Slot animations are
// switched off so that only the slot of a newly landed key plays, when ShowNewKeyAdded switches it
// back on.
void ChestAndKeyManager::RebuildKeyBar() {
    for (auto& icon : KeysInGamePlay)
        UiUtil::Show(icon, false);
    for (auto& slot : KeysBasesInGamePlay)
        if (engine::Animation* a = slot.get()) a->SetEnabled(false);
    const int shown = std::min(CurrnetNumberOfKeys, static_cast<int>(KeysInGamePlay.size()));
    for (int i = 0; i < shown; ++i)
        UiUtil::Show(KeysInGamePlay[static_cast<size_t>(i)], true);
}

// ---------------------------------------------------------------- key bar in the menus

void ChestAndKeyManager::InMainMenuActive(bool Value) {
    RetriveLevel();
    if (CurrentNumberOfLevel <= 0) return;  // no key ever: the bar would only show three blanks
    UiUtil::Show(KeyInGameShowBase, false);
    if (!Value) return;
    RetriveKeys();
    RebuildKeyBar();
    UiUtil::Show(KeyInGameShowBase, true);
}

void ChestAndKeyManager::InMainMenuShow(bool Value) {
    RetriveLevel();
    if (CurrentNumberOfLevel <= 0) return;
    if (engine::Animator* bar = KeyInGameShowAnimator.get()) {
        // Both triggers are cleared first, so one still waiting from an earlier call cannot play
        // after the new one.
        bar->ResetTrigger("In");
        bar->ResetTrigger("Out");
        bar->SetTrigger(Value ? "In" : "Out");
    }
    // Our animator moves no widgets, so the bar's slide in and out is its being shown or not;
    // over the open room it stays hidden.
    UiUtil::Show(KeyInGameShowBase, Value && !ChestActive);
}

// ---------------------------------------------------------------- the chest room

void ChestAndKeyManager::CheckForPopupToShow() {
    // Switched off for this run: keys saved while it was on wait for a run that has it.
    if (!gameObject()->activeInHierarchy()) return;
    RetriveKeys();
    // Too few keys, or no reward table to draw from, leaves the menu with its key bar instead of
    // the room.
    if (CurrnetNumberOfKeys < kKeysToOpen || AllChestAndKeyRewards.empty()) {
        InMainMenuActive(true);
        return;
    }
    // Each room starts afresh: multiplier 1, step 0 and a newly drawn table paid from its first
    // entry. Nothing carries over from a room that was left early except the keys.
    MultiplierValue = 1;
    RewardValueIndex = 0;
    MultiplierValueChanged = false;
    ToUseChestAndKeyRewards = AllChestAndKeyRewards[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(AllChestAndKeyRewards.size())))];
    ToUseChestAndKeyRewardIndex = 0;
    UiUtil::Show(BtnClaimExtraKeys, false);
    UiUtil::Show(BtnNext, false);
    UiUtil::Show(BtnNext_OnChestEmpty, false);

    for (auto& chest : ChestAndKeyButtonList)
        if (ChestAndKeyButton* c = chest.get()) {
            // Renamed at once: the new chests take these names before the old ones are gone.
            c->gameObject()->name = "SpentChest";
            engine::Object::Destroy(c->gameObject());
        }
    ChestAndKeyButtonList.clear();
    for (int i = 0; i < kChests && ChestAndKeyButtonPrefab; ++i) {
        engine::GameObject* go =
            engine::Object::Instantiate(ChestAndKeyButtonPrefab, PrefabSpawnPos.get());
        if (go == nullptr) break;
        // Distinct names, so a finger (or the bot) can tell the chests apart by path.
        go->name = "Chest" + std::to_string(i);
        // The list is what ChangeMultiplierValue walks to put badges on closed chests, so it holds
        // just the chests of the current room.
        if (auto* chest = go->GetComponent<ChestAndKeyButton>())
            ChestAndKeyButtonList.emplace_back(chest);
    }
    if (BestPrizeImage) UiUtil::SetSprite(BestPrizeImage, ToUseChestAndKeyRewards->BestItemImage);
    // The room draws its own row of keys, so the mission key bar is hidden below while the room is
    // open.
    ShowRoomKeys();
    ChestActive = true;
    UiUtil::Show(KeyInGameShowBase, false);
    UiUtil::Show(ChestAndKeyPopup, true);
    UiUtil::Show(Header_MaskDummy, true);
}

// Lays out the row for the current count, with at least three bases: 5 keys show 5 on 5 bases, 2
// keys show 2 on 3. Each key goes back to its base, because spending one moves it onto a chest.
void ChestAndKeyManager::ShowRoomKeys() {
    for (auto& slot : KeysBases)
        UiUtil::Show(slot, false);
    const int shown = std::min(CurrnetNumberOfKeys, static_cast<int>(Keys.size()));
    for (size_t i = 0; i < Keys.size(); ++i) {
        UiUtil::Show(Keys[i], static_cast<int>(i) < shown);
        if (engine::GameObject* k = Keys[i].get()) k->transform()->SetLocalPosition({0, 0, 0});
    }
    for (size_t i = 0; i < KeysBases.size(); ++i)
        UiUtil::Show(KeysBases[i], static_cast<int>(i) < std::max(shown, kKeysToOpen));
}

void ChestAndKeyManager::OpenBtn(ChestAndKeyButton* ButtonClicked) {
    // A chest pays once: a second tap before its opening shows must not reveal the next entry.
    if (ButtonClicked == nullptr || !ChestActive || ButtonClicked->IsOpened ||
        ButtonClicked->Index != -1 || !ToUseChestAndKeyRewards)
        return;
    RetriveKeys();
    if (CurrnetNumberOfKeys <= 0) return;
    // The order matters. SetDataForBtn writes the type and amount that GiveBtnReward pays, and it
    // also picks the flying key from the count before SetKeys_Dec lowers it. The prize is paid
    // here and not on landing, so leaving the room during the flight does not lose it.
    SetDataForBtn(ButtonClicked);
    GiveBtnReward(ButtonClicked);
    SetKeys_Dec();
    ReportAchievement(Achievement::OpenChestBox);
}

void ChestAndKeyManager::SetDataForBtn(ChestAndKeyButton* ButtonClicked) {
    // The entry depends on how many chests were opened before, not on which one was tapped.
    // Entries 0 to kPrizes - 1 come from the table, and the chest after them holds the best item,
    // whose amount of -1 is never paid out.
    const int i = ToUseChestAndKeyRewardIndex;
    const ChestAndKeyScriptable& table = *ToUseChestAndKeyRewards;
    if (i > ChestAndKeyScriptable::kPrizes - 1) {
        ButtonClicked->SetData(ChestAndKeyType::BestItem, -1, i, "NICE", table.BestItemImage);
    } else {
        const ChestAndKeyType type = table.GetIndexType(i);
        // The multiplied amount is both the one shown and the one paid: with a multiplier of 2, an
        // entry of 100 reads "200" and adds 200.
        const int amount = table.GetIndexAmmount(i) * MultiplierValue;
        const std::string& sprite = type == ChestAndKeyType::Gold       ? Gold
                                    : type == ChestAndKeyType::Gold_Pro ? Gold_Pro
                                                                        : Med;
        ButtonClicked->SetData(type, amount, i, std::to_string(amount), sprite);
    }
    ToUseChestAndKeyRewardIndex = i + 1;
    MoveKeyToBtnBox(ButtonClicked);
}

void ChestAndKeyManager::GiveBtnReward(ChestAndKeyButton* ButtonClicked) {
    GameDataHandler* store = GameDataHandler::instance.get();
    if (store == nullptr) return;
    switch (ButtonClicked->TypeIs) {
        case ChestAndKeyType::Gold:
            store->AddGoldValue(ButtonClicked->AmmountValue);
            break;
        case ChestAndKeyType::Gold_Pro:
            store->AddGoldProValue(ButtonClicked->AmmountValue);
            break;
        case ChestAndKeyType::Med:
            store->AddHealthKitValue(ButtonClicked->AmmountValue);
            break;
        case ChestAndKeyType::BestItem: {
            // The item type's number serves as the index into the category names, so the order of
            // the two must stay the same.
            const int type = static_cast<int>(ToUseChestAndKeyRewards->BestItemType);
            const std::string name =
                type >= 0 && type < 3 ? ItemCatalogue::kCategoryNames[type] : "";
            store->SetUnlockItemDataOf(name, ToUseChestAndKeyRewards->BestItemIndex);
            store->SetSelectItemDataOf(name, ToUseChestAndKeyRewards->BestItemIndex);
            break;
        }
    }
}

void ChestAndKeyManager::MoveKeyToBtnBox(ChestAndKeyButton* ButtonClicked) {
    RetriveKeys();
    // ShowRoomKeys lights keys from index 0 up, so the last lit one is at count - 1: with 3 keys
    // Keys[2] flies first, then Keys[1]. This holds only while the key being spent is still
    // counted.
    const int k = CurrnetNumberOfKeys - 1;
    engine::Ref<ChestAndKeyButton> chest = ButtonClicked;
    engine::Ref<ChestAndKeyManager> self = this;
    engine::GameObject* key =
        k >= 0 && k < static_cast<int>(Keys.size()) ? Keys[static_cast<size_t>(k)].get() : nullptr;
    if (key == nullptr) {
        KeyToTurnOff(nullptr, chest);
        return;
    }
    engine::Ref<engine::GameObject> keyRef = key;
    if (auto* sound = key->GetComponent<engine::AudioSource>()) sound->Play();
    engine::Tweens::KillTweensOf(key->transform());
    engine::Tweens::Move(key->transform(), ButtonClicked->transform()->position(),
                         KeysUsedMoveDuration)
        .SetEase(engine::Ease::InOutFlash)
        .SetUpdate(true)
        .SetTarget(key->transform())
        .OnComplete([self, keyRef, chest] {
            // Both objects are held by reference and looked up again on landing, since the chest
            // may have been destroyed for a new room by then.
            if (ChestAndKeyManager* m = self.get()) m->KeyToTurnOff(keyRef, chest);
        });
}

void ChestAndKeyManager::KeyToTurnOff(engine::Ref<engine::GameObject> key,
                                      engine::Ref<ChestAndKeyButton> chest) {
    if (engine::GameObject* k = key.get()) {
        UiUtil::Show(k, false);
        // Hidden first, then put back on its base, so the jump home is not seen and the key is in
        // place when a video lights it again.
        k->transform()->SetLocalPosition({0, 0, 0});
    }
    if (ChestAndKeyButton* c = chest.get()) {
        c->ButtonClicked();
        engine::Transform* target = nullptr;
        switch (c->TypeIs) {
            case ChestAndKeyType::Gold:
                target = Gold_TopPos.get();
                break;
            case ChestAndKeyType::Gold_Pro:
                target = Gold_Pro_TopPos.get();
                break;
            case ChestAndKeyType::Med:
                target = Med_TopPos.get();
                break;
            case ChestAndKeyType::BestItem:
                break;
        }
        // The best item has no header counter, so it stays in the opened chest.
        if (c->TypeIs != ChestAndKeyType::BestItem) c->FlyPrizeTo(target);
    }
    CheckNextKeyAvaiable();
}

void ChestAndKeyManager::CheckNextKeyAvaiable() {
    // A key can land after the room was closed; its buttons must not be brought up then.
    if (!ChestActive) return;
    // An empty room offers its way out even with keys left over (a video can give more keys
    // than chests remain); they are kept for the next room.
    if (ToUseChestAndKeyRewardIndex > ChestAndKeyScriptable::kPrizes) {
        UiUtil::Show(BtnNext_OnChestEmpty, true);
        return;
    }
    RetriveKeys();
    // Several chests may be tapped in quick succession. The first landing can then already find no
    // keys, while others are still in the air.
    if (CurrnetNumberOfKeys > 0) return;
    UiUtil::Show(BtnClaimExtraKeys, true);
    UiUtil::Show(BtnNext, true);
    ChangeMultiplierValue();
}

// Moves one step up when the keys run out. The flag keeps later landings from raising it again,
// until ExtraRewards_Process clears it. The first time, step 0 becomes 1, so entry 1 of
// MultiplierValues applies to the chests opened from then on.
void ChestAndKeyManager::ChangeMultiplierValue() {
    if (MultiplierValueChanged) return;
    MultiplierValueChanged = true;
    RewardValueIndex += 1;
    // Content check makes the array long enough for every step a room can reach.
    if (RewardValueIndex < static_cast<int>(MultiplierValues.size()))
        MultiplierValue = MultiplierValues[static_cast<size_t>(RewardValueIndex)];
    for (auto& chest : ChestAndKeyButtonList)
        if (ChestAndKeyButton* c = chest.get(); c && !c->IsOpened && c->Index == -1)
            c->ShowMultiplier(MultiplierValue);
}

void ChestAndKeyManager::ExtraRewards() {
    NorvaneMediation::CustomAdsScript* facade = NorvaneMediation::CustomAdsScript::Instance.get();
    if (facade == nullptr) return;
    engine::Ref<ChestAndKeyManager> self = this;
    // Keys are added only in the callback for the reward; until it comes, both buttons stay up and
    // the player can still leave.
    facade->ShowRewardedVideo("Chest And Key : x" + std::to_string(MultiplierValue), [self] {
        if (ChestAndKeyManager* m = self.get()) m->ExtraRewards_Process();
    });
}

void ChestAndKeyManager::ExtraRewards_Process() {
    // A reward that lands after the room was left has no chests to spend its keys on.
    if (!ChestActive) return;
    // Allows the next step once these keys are spent too. The multiplier itself is kept, since it
    // is what the badges on the closed chests promise.
    MultiplierValueChanged = false;
    const int add =
        RewardValueIndex >= 0 && RewardValueIndex < static_cast<int>(KeysToAddOnReward.size())
            ? KeysToAddOnReward[static_cast<size_t>(RewardValueIndex)]
            : 0;
    SetKeys_Inc(add);
    ShowRoomKeys();
    UiUtil::Show(BtnNext, false);
    UiUtil::Show(BtnClaimExtraKeys, false);
}

void ChestAndKeyManager::ClosePopup() {
    UiUtil::Show(ChestAndKeyPopup, false);
    UiUtil::Show(Header_MaskDummy, false);
    // Cleared so that taps, landing keys and late video rewards no longer act on the closed room.
    ChestActive = false;
    InMainMenuActive(true);
    // Prizes still on their way to the header are already in the store, so this shows their
    // amounts without waiting for them to land.
    RefreshHeader();
}

// Leaves with chests still closed. They are not kept: the next room replaces them and draws a
// table again.
void ChestAndKeyManager::PopupOff() {
    ClosePopup();
}

void ChestAndKeyManager::PopupOff_OnEmpty() {
    ClosePopup();
    // A fresh menu shows the best item as the equipped one everywhere.
    engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
}

void ChestAndKeyManager::RefreshHeader() {
    if (HeaderManager* header = HeaderManager::instance.get()) {
        header->SetCashTextValues();
        header->SetGoldProTextValues();
        header->SetHealthKitTextValues();
    }
}
