/*
 * Builds the daily rewards and achievements screens from their JSON layouts and connects the
 * widgets to the components that run them. BuildEngagementGroups makes each group from the
 * installed GameContent, or hands back the group whose bridge is still alive. Inside a group the
 * manager and the bridge point at each other, and the bridge carries a callback into
 * RefreshHeader. BuildEngagementMenuButtons then points the living bridges at one menu's counters
 * and adds that menu's two buttons, so the groups have to exist first for the icon targets to be
 * set.
 */
#include "scenes/EngagementScenes.h"

#include <string>

#include "engagement/AchievementBaseData.h"
#include "engagement/AchievementBtn.h"
#include "engagement/AchievementRewardData.h"
#include "engagement/AchievementsManager.h"
#include "engagement/DailyRewardIBtn.h"
#include "engagement/DailyRewardItemBase.h"
#include "engagement/DailyRewardPointBase.h"
#include "engagement/DailyRewardsManager.h"
#include "engagement/EngagementContent.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engagement/UserEngagementHandshake_DailyRewardsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "meta/HeaderManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneWiring.h"

namespace scenes {

namespace {

using engine::GameObject;
using namespace UserEngagementContent;
using namespace UserEngagementContent::AchievementSystem;
using namespace UserEngagementContent::DailyRewardSystem;

// These five paths also stand in GameContent::kLayoutFiles, which is how GameContent::Load
// validates them at start-up. Rename or add a layout in both places, or it is first read when its
// screen is built.
constexpr const char* kDailyLayout = "ui/daily_rewards.json";
constexpr const char* kAchievementsLayout = "ui/achievements.json";
constexpr const char* kCardLayout = "ui/achievement_card.json";
constexpr const char* kRewardLineLayout = "ui/achievement_reward.json";
constexpr const char* kButtonsLayout = "ui/engagement_buttons.json";

// Adds a new AudioSource on each call, so call it once per object. playOnAwake is turned off
// because the sound belongs to collecting a reward, not to the object appearing.
engine::AudioSource* CollectSound(GameObject* on) {
    auto* sound = on->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    sound->clip = engine::AudioClip::Find("ClickFreeRewards");
    return sound;
}

// The cast is unchecked: a non-null object must really carry a RectTransform, as UI objects do.
// Null passes through as null.
engine::RectTransform* RectOf(GameObject* go) {
    return go ? static_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// Every child is looked up by the slot's own path, so "DailyRewardsPanal/Ladder/Item0" takes its
// icon from "DailyRewardsPanal/Ladder/Item0/Picture". The free item and the ladder steps therefore
// need the same child names in the layout. Returns null when the slot object itself is not found.
DailyRewardItemBase* WireSlot(SceneLayout& ui, const std::string& path) {
    GameObject* go = ui.FindGameObject(path);
    if (go == nullptr) return nullptr;
    auto* slot = go->AddComponent<DailyRewardItemBase>();
    slot->RewardIconImage = ui.Find<engine::Image>(path + "/Picture");
    slot->RewardValueText = ui.Find<engine::Text>(path + "/Value");
    slot->LockedButton = ui.Find<engine::Button>(path + "/LockedButton");
    slot->AvailableButton = ui.Find<engine::Button>(path + "/AvailableButton");
    slot->CollectedButton = ui.Find<engine::Button>(path + "/CollectedButton");
    slot->CollectionSound = CollectSound(go);
    return slot;
}

// The header refresh the engagement layer cannot name itself.
template <class Kind>
void RefreshHeader(Kind kind) {
    // The header is looked up at the time of the call, so the callbacks held by the bridges hold
    // no pointer to it. Without a header there is nothing to refresh.
    HeaderManager* header = HeaderManager::instance.get();
    if (header == nullptr) return;
    // A template over the number lets DailyRewardType and AchievementRewardType share this switch,
    // so both enums must number their kinds alike: 0 is cash, 1 is gold pro, and 2 or anything
    // else refreshes the health kits.
    switch (static_cast<int>(kind)) {
        case 0:
            header->SetCashTextValues();
            break;
        case 1:
            header->SetGoldProTextValues();
            break;
        default:
            header->SetHealthKitTextValues();
            break;
    }
}

// Returns the topmost object of the loaded tree, or null when the layout has no root. The order
// matters in one place: the ladder slots are collected before the reward sets are compared with
// their number.
GameObject* BuildDailyRewards(const EngagementContent& content) {
    SceneLayout ui = SceneLayout::Load(kDailyLayout);
    if (ui.root() == nullptr) return nullptr;
    // Climbs from the layout's root to the top of its hierarchy. The bridge and the manager both
    // go on that object, so the bridge's gameObject() is later the same group that is returned
    // here.
    GameObject* group = ui.root()->transform()->root()->gameObject();
    auto* bridge = group->AddComponent<UserEngagementHandshake_DailyRewardsManager>();
    bridge->RefreshHeaderCounter = [](DailyRewardType kind) { RefreshHeader(kind); };
    auto* manager = group->AddComponent<DailyRewardsManager>();
    bridge->dailyRewardsManager = manager;
    manager->userEngagementHandshake = bridge;
    manager->DailyRewardsPanalBase = ui.FindGameObject("DailyRewardsPanal");
    manager->AllDailyRewardsScriptables = content.rewardSets;
    manager->FreeItem = WireSlot(ui, "DailyRewardsPanal/FreeItem");
    // The layout decides how many slots there are. Counting stops at the first missing number, so
    // Item0, Item1 and Item3 give two slots and Item3 is ignored; keep the names consecutive from
    // 0. The optional lookup is used because running out of items is the normal end.
    for (int i = 0;; ++i) {
        const std::string path = "DailyRewardsPanal/Ladder/Item" + std::to_string(i);
        if (ui.OptionalGameObject(path) == nullptr) break;
        manager->AllItems.emplace_back(WireSlot(ui, path));
    }
    // Each reward set must have exactly one step per ladder slot. With 7 slots, a second set of 6
    // steps is reported at "$.sets[1].ladder". The free item is held apart in FreeItem and does
    // not count as a slot.
    const size_t slots = manager->AllItems.size();
    for (size_t s = 0; s < content.rewardSets.size(); ++s)
        if (content.rewardSets[s].RewardDatas.size() != slots)
            SceneWiring::Fail(EngagementContent::kDailyRewardsFile,
                              "$.sets[" + std::to_string(s) + "].ladder",
                              "has " + std::to_string(content.rewardSets[s].RewardDatas.size()) +
                                  " steps; the panel in " + kDailyLayout + " has " +
                                  std::to_string(slots) + " ladder slots");
    // Same numbering rule as the ladder: Point0 upwards, ending at the first gap. Each point
    // brings three child objects, one for each state it can show.
    for (int i = 0;; ++i) {
        const std::string path = "DailyRewardsPanal/Points/Point" + std::to_string(i);
        GameObject* go = ui.OptionalGameObject(path);
        if (go == nullptr) break;
        auto* point = go->AddComponent<DailyRewardPointBase>();
        point->NextPoint = ui.FindGameObject(path + "/NextPoint");
        point->AvailablePoint = ui.FindGameObject(path + "/AvailablePoint");
        point->UsedPoint = ui.FindGameObject(path + "/UsedPoint");
        manager->AllPoints.emplace_back(point);
    }
    manager->PointsFiller = ui.Find<engine::Image>("DailyRewardsPanal/Points/PointsFiller");
    manager->PointsFillValues = content.fillValues;
    // Content without fill values switches the filler off, so the manager is not told to show a
    // fill it has no values for.
    manager->CanShowFill = !content.fillValues.empty();
    if (GameObject* close = ui.FindGameObject("DailyRewardsPanal/BtnClose")) {
        auto* btn = close->AddComponent<DailyRewardIBtn>();
        btn->myButton = close->GetComponent<engine::Button>();
        btn->DoShowPanal = false;
        // The panel's own close button stays when all is claimed, so the panel can be left.
        btn->HideOrDisable = false;
    }
    return group;
}

// Serves the achievements manager as its reward line factory: each call loads a new line under the
// given parent. The UiLayout is a local handle used for the lookups; what the caller keeps is the
// component on the line's root. Null means the layout gave no root.
AchievementRewardData* MakeRewardLine(engine::Transform* parent) {
    engine::UiLayout line =
        engine::UiLayout::Load(kRewardLineLayout, static_cast<engine::RectTransform*>(parent));
    GameObject* root = line.root();
    if (root == nullptr) return nullptr;
    auto* data = root->AddComponent<AchievementRewardData>();
    data->RewardsIconToShow = line.Find<engine::Image>("Icon");
    data->RewardsTextToShow = line.Find<engine::Text>("Amount");
    return data;
}

// The card counterpart of MakeRewardLine. The parent must be a RectTransform or null, since the
// cast is unchecked.
AchievementBaseData* MakeCard(engine::Transform* parent) {
    engine::UiLayout card =
        engine::UiLayout::Load(kCardLayout, static_cast<engine::RectTransform*>(parent));
    GameObject* root = card.root();
    if (root == nullptr) return nullptr;
    auto* data = root->AddComponent<AchievementBaseData>();
    // AchievementInfoText is a list, and this card layout supplies a single entry for it.
    data->AchievementInfoText.emplace_back(card.Find<engine::Text>("Info"));
    data->AchievementAvailableBase = card.FindGameObject("AvailableBase");
    data->AchievementUsedBase = card.FindGameObject("UsedBase");
    data->CollectButton = card.Find<engine::Button>("BtnCollect");
    data->CollectBtnText = card.Find<engine::Text>("BtnCollect/Text");
    data->CollectRewardedButton = card.Find<engine::Button>("BtnCollect2x");
    data->CollectRewardedBtnText = card.Find<engine::Text>("BtnCollect2x/Text");
    data->CollectedLabel = card.FindGameObject("CollectedLabel");
    data->ProgressFiller = card.Find<engine::Image>("ProgressFiller");
    data->ProgressText = card.Find<engine::Text>("ProgressText");
    // This is a container in the card, kept as a transform so that it can serve as a parent for
    // reward lines.
    data->RewardsToGetBase = card.FindGameObject("Rewards")->transform();
    data->CollectionSound = CollectSound(root);
    return data;
}

// Follows the same steps as BuildDailyRewards, but the layout holds no cards: the manager receives
// the achievements, a parent for the cards and the two functions that build them.
GameObject* BuildAchievements(const EngagementContent& content) {
    SceneLayout ui = SceneLayout::Load(kAchievementsLayout);
    if (ui.root() == nullptr) return nullptr;
    GameObject* group = ui.root()->transform()->root()->gameObject();
    auto* bridge = group->AddComponent<UserEngagementHandshake_AchievementsManager>();
    bridge->RefreshHeaderCounter = [](AchievementRewardType kind) { RefreshHeader(kind); };
    auto* manager = group->AddComponent<AchievementsManager>();
    bridge->achievementsManager = manager;
    manager->userEngagementHandshake = bridge;
    manager->AchievementsPanalBase = ui.FindGameObject("AchievementsPanal");
    manager->AllCompletedBase = ui.FindGameObject("AchievementsPanal/AllCompletedBase");
    if (GameObject* list = ui.FindGameObject("AchievementsPanal/List/Viewport/Content"))
        manager->AchievementBaseSpwanArea = list->transform();
    manager->CanDoValueWiseSort = content.sortByTarget;
    manager->CanShowUsedAchievement = content.showCollected;
    // Each achievement is copied into its own shared object, so a write to a copy's fields leaves
    // the loaded content, which is const here, as it was.
    for (const AchievementsScriptable& a : content.achievements)
        manager->AllAchievementsScriptables.push_back(std::make_shared<AchievementsScriptable>(a));
    // Functions take the place of prefabs: a card or line is built from its layout when the
    // manager calls them, so both must keep accepting a parent transform and returning the
    // component.
    manager->AchievementBasePrefab = &MakeCard;
    manager->AchievementRewardPrefab = &MakeRewardLine;
    if (GameObject* close = ui.FindGameObject("AchievementsPanal/BtnClose")) {
        auto* btn = close->AddComponent<AchievementBtn>();
        btn->myButton = close->GetComponent<engine::Button>();
        btn->DoShowPanal = false;
        btn->HideOrDisable = false;
    }
    return group;
}

}  // namespace

void BuildEngagementGroups(GameObject*& achievements, GameObject*& dailyRewards) {
    // Both outputs are cleared first, so without installed content the caller gets two nulls, even
    // if groups from an earlier call are alive.
    achievements = dailyRewards = nullptr;
    const GameContent* content = GameContent::Current();
    if (content == nullptr) return;
    // Each group is tested by its own bridge, so one can be reused while the other is built. A
    // second build beside a living bridge would leave two copies of the same screen.
    auto* a = UserEngagementHandshake_AchievementsManager::instance.get();
    achievements = a ? a->gameObject() : BuildAchievements(content->engagement);
    auto* d = UserEngagementHandshake_DailyRewardsManager::instance.get();
    dailyRewards = d ? d->gameObject() : BuildDailyRewards(content->engagement);
}

void BuildEngagementMenuButtons(GameObject* menuRoot, engine::Text* cash, engine::Text* goldPro,
                                engine::Text* medKits) {
    // Turns a missing counter into a null target instead of calling through a null pointer.
    auto at = [](engine::Text* t) { return t ? t->transform() : nullptr; };
    // The bridges outlive a menu while these counters belong to it, so the targets are set again
    // for each new menu. A group that was not built is skipped.
    if (auto* bridge = UserEngagementHandshake_AchievementsManager::instance.get()) {
        bridge->Currency1IconFinalPos = at(cash);
        bridge->Currency2IconFinalPos = at(goldPro);
        bridge->MedKitIconFinalPos = at(medKits);
    }
    if (auto* bridge = UserEngagementHandshake_DailyRewardsManager::instance.get()) {
        bridge->Currency1IconFinalPos = at(cash);
        bridge->Currency2IconFinalPos = at(goldPro);
        bridge->MedKitIconFinalPos = at(medKits);
    }
    engine::UiLayout buttons = engine::UiLayout::Load(kButtonsLayout, RectOf(menuRoot));
    if (buttons.root() == nullptr) {
        SceneWiring::Fail(buttons.errors());
        return;
    }
    if (GameObject* go = buttons.FindGameObject("BtnDailyRewards")) {
        // Unlike the close buttons, the menu buttons leave DoShowPanal and HideOrDisable at their
        // class defaults.
        auto* btn = go->AddComponent<DailyRewardIBtn>();
        btn->myButton = go->GetComponent<engine::Button>();
        btn->IsMainMenuBtn = true;
        btn->DailyRewardsAvaible = buttons.FindGameObject("BtnDailyRewards/Available");
    }
    if (GameObject* go = buttons.FindGameObject("BtnAchievements")) {
        auto* btn = go->AddComponent<AchievementBtn>();
        btn->myButton = go->GetComponent<engine::Button>();
        btn->NewAchievementIcon = buttons.FindGameObject("BtnAchievements/Badge");
        btn->NewAchievementText = buttons.Find<engine::Text>("BtnAchievements/Badge/Count");
    }
    // Reached on success as well, so the list may be empty; it also carries what the lookups above
    // have added.
    SceneWiring::Fail(buttons.errors());
}

}  // namespace scenes
