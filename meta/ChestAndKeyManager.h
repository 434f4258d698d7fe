#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "meta/ChestAndKeyScriptable.h"

class ChestAndKeyButton;
namespace engine {
class Animation;
class Animator;
class Button;
class Camera;
class GameObject;
class Image;
class Transform;
}  // namespace engine

// Keys from chests in missions, the key bar that shows them, and the room of nine chests that
// three keys open. One instance for the whole run: its object survives scene loads, and the
// start-up switches it off when the feature is off (then no chest appears in missions).
class ChestAndKeyManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<ChestAndKeyManager> instance;

    static inline const std::string KeyNumber = "$ChestAndKey_KeyNumber";
    static inline const std::string LevelNumber = "$ChestAndKey_LevelNumber";
    // The room has a slot for one key per chest; no sound count goes beyond it.
    static constexpr int kMaxKeys = 9;
    static constexpr int kChests = 9;
    static constexpr int kKeysToOpen = 3;

    // In-mission key bar (also shown on the mission screen).
    engine::Ref<engine::GameObject> KeyInGameShowBase;
    engine::Ref<engine::Transform> NewKeyEndPos;
    float NewAddKeyMoveDuration = 0.98f;  // seconds, unscaled
    engine::Ref<engine::Animator> KeyInGameShowAnimator;
    std::vector<engine::Ref<engine::Animation>> KeysBasesInGamePlay;
    std::vector<engine::Ref<engine::GameObject>> KeysInGamePlay;
    int ShowTargetAfterLevels = 3;
    engine::Ref<engine::Transform> NewKeyShow;

    // Chest room.
    engine::Ref<engine::GameObject> Header_MaskDummy;
    engine::Ref<engine::GameObject> ChestAndKeyPopup;
    std::vector<engine::Ref<engine::GameObject>> KeysBases;
    std::vector<engine::Ref<engine::GameObject>> Keys;
    float KeysUsedMoveDuration = 0.3f;  // seconds, unscaled
    engine::Ref<engine::Button> BtnClaimExtraKeys;
    engine::Ref<engine::Button> BtnNext;
    engine::Ref<engine::Button> BtnNext_OnChestEmpty;
    engine::Ref<engine::Image> BestPrizeImage;
    engine::Prefab ChestAndKeyButtonPrefab;
    engine::Ref<engine::Transform> PrefabSpawnPos;
    std::vector<int> MultiplierValues;   // by multiplier step; entry 0 unused
    std::vector<int> KeysToAddOnReward;  // by multiplier step; entry 0 unused
    int RewardValueIndex = 0;
    std::string Gold;  // prize pictures (sprite names) and the header counters they fly to
    engine::Ref<engine::Transform> Gold_TopPos;
    std::string Gold_Pro;
    engine::Ref<engine::Transform> Gold_Pro_TopPos;
    std::string Med;
    engine::Ref<engine::Transform> Med_TopPos;
    std::vector<std::shared_ptr<const ChestAndKeyScriptable>> AllChestAndKeyRewards;
    std::shared_ptr<const ChestAndKeyScriptable> ToUseChestAndKeyRewards;
    int ToUseChestAndKeyRewardIndex = -1;  // chests opened in this room; -1 before one opens
    int CurrentNumberOfLevel = 0;          // mirror of the stored level of the last key
    int CurrnetNumberOfKeys = 0;           // mirror of the stored key count
    bool ChestActive = false;
    std::vector<engine::Ref<ChestAndKeyButton>> ChestAndKeyButtonList;
    engine::Vector3 OnScreenPostions;
    engine::Ref<engine::Camera> PlayerCamera;
    int MultiplierValue = 1;
    bool MultiplierValueChanged = false;

    // Whether this mission gets a chest.
    bool CanSpawnTarget(int CurrentLevel);
    void AddNewKey(const engine::Vector3& ShowKeyStartPos, engine::Camera* PlayerCameraX,
                   int LevelNumberX);
    void InMainMenuActive(bool Value);
    void InMainMenuShow(bool Value);
    void CheckForPopupToShow();

    void OpenBtn(ChestAndKeyButton* ButtonClicked);
    void ExtraRewards();
    void PopupOff();
    void PopupOff_OnEmpty();

    void SetKeys_Inc(int Value);
    void SetKeys_Dec();
    void SetLevel(int LevelNumberX);
    void RetriveKeys();
    void RetriveLevel();

    // Both header counters refreshed at once; a scene without a header skips it.
    void RefreshHeader();

    enum class Achievement { ShootChestBoxKey, OpenChestBox };
    // Every achievement report of this feature goes through here, so the achievements bridge
    // is reached from one place.
    static void ReportAchievement(Achievement kind);

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowNewKeyAdded(int slot);
    void RebuildKeyBar();
    void SetDataForBtn(ChestAndKeyButton* ButtonClicked);
    void GiveBtnReward(ChestAndKeyButton* ButtonClicked);
    void MoveKeyToBtnBox(ChestAndKeyButton* ButtonClicked);
    void KeyToTurnOff(engine::Ref<engine::GameObject> key, engine::Ref<ChestAndKeyButton> chest);
    void CheckNextKeyAvaiable();
    void ChangeMultiplierValue();
    void ExtraRewards_Process();
    void ShowRoomKeys();
    void ClosePopup();

    bool wired_ = false;
    int warnedKeys_ = 0;  // the damaged stored count last warned about (0 is never damaged)
};
