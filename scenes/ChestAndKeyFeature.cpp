/*
 * Builds the key bar and the chest room from one layout file and wires their widgets, clips,
 * sounds and authored values into a ChestAndKeyManager on the canvas root. While a manager
 * instance exists, a further call builds nothing and returns that manager's object. The chests
 * come from a second layout through BuildChest, first as a probe during the build and later
 * through the prefab function stored on the manager. That function takes the next grid cell from
 * the length of the manager's chest list, so the list has to grow with each chest placed.
 */
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "meta/ChestAndKeyButton.h"
#include "meta/ChestAndKeyManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"

namespace scenes {

namespace {

using engine::GameObject;

constexpr const char* kRoomFile = "ui/chest_and_key.json";
constexpr const char* kChestFile = "ui/chest_and_key_chest.json";
// The room's chests stand in a grid of three by three, filled row by row.
constexpr float kChestColumnStep = 180.0f;
constexpr float kChestRowStep = 115.0f;

// Automatic play is off, so the clip waits until other code starts it.
engine::Animation* ClipPlayer(GameObject* go, const char* clip, float length) {
    auto* animation = go->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->clip = engine::AnimationClip::Create(clip, length);
    return animation;
}

// One chest of the room, built under the room's chest area; `report` says whether its failed
// lookups fail the scene (at build time) or are only logged (when a room is filled).
GameObject* BuildChest(engine::RectTransform* parent, int slot, float flySeconds, bool report) {
    engine::UiLayout ui = engine::UiLayout::Load(kChestFile, parent);
    GameObject* root = ui.root();
    if (root != nullptr) {
        auto* chest = root->AddComponent<ChestAndKeyButton>();
        chest->myButton = ui.Find<engine::Button>("");
        chest->ClosedLook = ui.FindGameObject("ClosedLook");
        chest->OpenedLook = ui.FindGameObject("OpenedLook");
        chest->ShowIcon = ui.Find<engine::Image>("OpenedLook/ShowIcon");
        chest->AmmountText = ui.Find<engine::Text>("OpenedLook/AmmountText");
        chest->ShowIconToMove = ui.Find<engine::Image>("ShowIconToMove");
        chest->MultiValueBase = ui.FindGameObject("MultiValueBase");
        chest->MultiValueText = ui.Find<engine::Text>("MultiValueBase/MultiValueText");
        chest->ChestAnimation = ClipPlayer(root, "ChestOpen", 0.4f);
        chest->ShowIconToMoveSpeed = flySeconds;
        // Slot 0 becomes column 0, row 0 and sits at (-180, 115); slot 4 is the centre at (0, 0);
        // slot 8 is at (180, -115). Nothing limits the slot to the grid: slot 9 would give row 3
        // and y -230, outside the three rows.
        const int column = slot % 3, row = slot / 3;
        static_cast<engine::RectTransform*>(root->transform())
            ->SetAnchoredPosition({(static_cast<float>(column) - 1.0f) * kChestColumnStep,
                                   (1.0f - static_cast<float>(row)) * kChestRowStep});
    }
    // This stands outside the root check, so errors are also passed on when the layout gives no
    // root. With `report` false the caller learns of that only from the null result.
    if (report) SceneWiring::Fail(ui.errors());
    return root;
}

}  // namespace

// Returns the object that carries the manager, or null when the room layout has no root. Loaded
// content is optional here: without it the widgets are still wired, and the manager keeps the
// rewards and durations it was created with.
GameObject* BuildChestAndKeyFeature() {
    if (ChestAndKeyManager::instance) return ChestAndKeyManager::instance->gameObject();
    const GameContent* content = GameContent::Current();
    SceneLayout ui = SceneLayout::Load(kRoomFile);
    if (ui.root() == nullptr) return nullptr;
    // Its own canvas, kept across scene loads with the manager: the key bar shows in missions
    // and in the menu, and the room opens over the menu.
    GameObject* canvasRoot = ui.root()->transform()->root()->gameObject();
    auto* keys = canvasRoot->AddComponent<ChestAndKeyManager>();

    keys->KeyInGameShowBase = ui.FindGameObject("KeyInGameShowBase");
    keys->NewKeyEndPos = ui.FindGameObject("KeyInGameShowBase/NewKeyEndPos")->transform();
    if (GameObject* bar = keys->KeyInGameShowBase.get()) {
        auto* animator = bar->AddComponent<engine::Animator>();
        auto controller = engine::AnimatorController::Find("KeyBar");
        if (!controller)
            SceneWiring::Fail(engine::kAnimationContentPath, "$.controllers",
                              "no animator controller named \"KeyBar\"");
        animator->SetRuntimeAnimatorController(std::move(controller));
        keys->KeyInGameShowAnimator = animator;
    }
    for (int i = 0; i < 3; ++i) {
        const std::string slot = "KeyInGameShowBase/Slot" + std::to_string(i);
        if (GameObject* s = ui.FindGameObject(slot)) {
            engine::Animation* pop = ClipPlayer(s, "KeySlotPop", 0.4f);
            // A slot's player starts disabled as well as without automatic play, so it has to be
            // enabled before its pop can run; the chest's own player is left enabled.
            pop->SetEnabled(false);
            keys->KeysBasesInGamePlay.emplace_back(pop);
        }
        // Added even when the lookup finds nothing, so entry i belongs to slot i.
        keys->KeysInGamePlay.emplace_back(ui.FindGameObject(slot + "/Key"));
    }
    if (GameObject* k = ui.FindGameObject("NewKeyShow")) keys->NewKeyShow = k->transform();

    keys->Header_MaskDummy = ui.FindGameObject("Header_MaskDummy");
    keys->ChestAndKeyPopup = ui.FindGameObject("ChestAndKeyPopup");
    // Looked up once, before the loop, because the sources of all the keys share this one clip.
    const engine::AudioClipPtr keySound = engine::AudioClip::Find("KeyUsed");
    if (!keySound)
        SceneWiring::Fail(engine::kAudioClipTablePath, "$",
                          "the chest room needs the clip \"KeyUsed\"");
    for (int i = 0; i < ChestAndKeyManager::kMaxKeys; ++i) {
        const std::string slot = "ChestAndKeyPopup/KeysBase/Slot" + std::to_string(i);
        keys->KeysBases.emplace_back(ui.FindGameObject(slot));
        GameObject* key = ui.FindGameObject(slot + "/Key");
        if (key != nullptr) {
            auto* sound = key->AddComponent<engine::AudioSource>();
            sound->playOnAwake = false;
            sound->clip = keySound;
        }
        // Both lists get an entry for every slot, a null one included, so the same index means the
        // same slot in Keys and in KeysBases.
        keys->Keys.emplace_back(key);
    }
    keys->BtnClaimExtraKeys = ui.Find<engine::Button>("ChestAndKeyPopup/BtnClaimExtraKeys");
    keys->BtnNext = ui.Find<engine::Button>("ChestAndKeyPopup/BtnNext");
    keys->BtnNext_OnChestEmpty = ui.Find<engine::Button>("ChestAndKeyPopup/BtnNext_OnChestEmpty");
    keys->BestPrizeImage = ui.Find<engine::Image>("ChestAndKeyPopup/BestPrize/BestPrizeImage");
    keys->Gold = "coin";
    keys->Gold_Pro = "coin_pro";
    keys->Med = "icon_med";
    keys->Gold_TopPos = ui.FindGameObject("Gold_TopPos")->transform();
    keys->Gold_Pro_TopPos = ui.FindGameObject("Gold_Pro_TopPos")->transform();
    keys->Med_TopPos = ui.FindGameObject("Med_TopPos")->transform();

    // Fallback for a build without content, equal to the default in ChestAndKeyFile. The value is
    // not stored on the manager: it goes to the probe and, by copy, into the prefab function,
    // which sets it on each chest it builds.
    float flySeconds = 0.65f;
    if (content != nullptr) {
        const ChestAndKeyFile& file = content->chestAndKey;
        // Tables() returns newly made shared copies, so the manager does not depend on the content
        // object staying loaded.
        keys->AllChestAndKeyRewards = file.Tables();
        keys->MultiplierValues = file.MultiplierValues;
        keys->KeysToAddOnReward = file.KeysToAddOnReward;
        keys->ShowTargetAfterLevels = file.ShowTargetAfterLevels;
        keys->NewAddKeyMoveDuration = file.NewAddKeyMoveDuration;
        keys->KeysUsedMoveDuration = file.KeysUsedMoveDuration;
        flySeconds = file.ShowIconToMoveSpeed;
    }

    GameObject* area = ui.FindGameObject("ChestAndKeyPopup/PrefabSpawnPos");
    if (area != nullptr) {
        // The cast is unchecked and relies on the layout giving its objects a RectTransform.
        auto* rect = static_cast<engine::RectTransform*>(area->transform());
        keys->PrefabSpawnPos = rect;
        // The chest layout is checked once here, so a broken file fails the load instead of
        // leaving a room with chests that cannot be opened.
        if (GameObject* probe = BuildChest(rect, 0, flySeconds, true))
            engine::Object::Destroy(probe);
        // The prefab function outlives this call, so it captures Refs and tests them each time it
        // runs: without the area it builds nothing, and without the manager it falls back to slot
        // 0.
        engine::Ref<engine::RectTransform> parent = rect;
        engine::Ref<ChestAndKeyManager> manager = keys;
        keys->ChestAndKeyButtonPrefab =
            engine::Prefab("ChestAndKeyButton", [parent, manager, flySeconds] {
                // The list length before the new chest is added is that chest's slot: with four
                // chests listed, the fifth gets slot 4, the centre. The list must be empty before
                // a room is filled again, or the first new chest would start past the old ones.
                const int slot =
                    manager ? static_cast<int>(manager->ChestAndKeyButtonList.size()) : 0;
                return parent ? BuildChest(parent.get(), slot, flySeconds, false) : nullptr;
            });
    }
    return canvasRoot;
}

}  // namespace scenes
