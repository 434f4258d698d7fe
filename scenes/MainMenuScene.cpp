/*
 * Builds the main menu: it reads tuning numbers from one JSON file, loads the widget layout from
 * another, then adds manager components and links them to layout objects found by path.
 * BuildMainMenu is the entry point, and the helpers above it each wire one repeated or
 * self-contained piece. Tables are matched by position, so the tab and pack lists share their
 * indexes with the arrays in MenuValues. Mismatches found here between the files go to
 * SceneWiring::Fail with the file and the place. Order counts: the header texts are found before
 * the coin bursts that fly to them, and the shop is built before the tutorial that points at its
 * buttons.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SafeAreaScript.h"
#include "game/core/TutorialManager.h"
#include "meta/CoinAnimCostum.h"
#include "meta/ExitMenuHandler.h"
#include "meta/FooterBtnData.h"
#include "meta/FooterManager.h"
#include "meta/HeaderManager.h"
#include "meta/MenuItemSet.h"
#include "meta/MenuManager.h"
#include "meta/MissionPointShowData.h"
#include "meta/MissionScreenHandler.h"
#include "meta/MissionsShowManager.h"
#include "meta/RewardsAndIapCallings.h"
#include "meta/ShopMenuHandler.h"
#include "scenes/BannerPlacement.h"
#include "scenes/EngagementScenes.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneWiring.h"
#include "scenes/SettingsScreens.h"
#include "scenes/ShopScreens.h"
#include "scenes/prefabs/Prefabs.h"
#include "settings/Audio_BackGroundOnStart.h"
#include "settings/SettingsScreen.h"

using engine::GameObject;
using engine::content::JsonReader;

namespace scenes {

namespace {

// Serves both as the path to open and as the file name shown in error messages, as does
// kLayoutFile for the layout.
constexpr const char* kMenuFile = "menu/main_menu.json";
constexpr const char* kLayoutFile = "ui/main_menu.json";

// The menu's authored values (content/menu/main_menu.json): tab unlock levels, the map's
// progress line, the reward dispatcher's amounts, dot colours and videos per pack.
struct MenuValues {
    // Indexed like kTabs and like the tabs table in BuildMainMenu; reordering one of the three
    // without the others gives a tab its neighbour's level.
    std::array<int, 5> unlockAfterLevel = {0, 0, 0, 0, 0};  // Shop, Weapon, Mission, Agents, Bounty
    // One fill from 0 to 1 for each point of the mission map; BuildMainMenu compares the count
    // with the points it finds in the layout.
    std::vector<float> progressLine;
    std::vector<int> freeGold, freeGoldPro;
    // These two colours stay in force when the file leaves its colour fields out.
    engine::Color activeDot = engine::Color(1, 1, 1, 1);
    engine::Color deactiveDot = engine::Color(0, 0, 0, 1);
    // Videos needed per pack, indexed like RewardsAndIapCallings::kPacks. It holds ten entries, so
    // a longer pack table needs this array and the requests table in BuildMainMenu to grow with
    // it.
    std::array<int, 10> videos = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Doubles as the list of JSON keys, and its order sets which slot of unlockAfterLevel each level
// lands in.
constexpr const char* kTabs[5] = {"Shop", "Weapon", "Mission", "Agents", "Bounty"};

// Gathers problems in one error list while reading on, so a single run can report several
// mistakes. If the file yields no JSON, the defaults of MenuValues are what remains.
MenuValues ReadMenuValues() {
    MenuValues v;
    engine::content::ContentErrors errors;
    auto json =
        engine::content::ReadJsonFile(engine::content::ContentPath(kMenuFile), errors, kMenuFile);
    if (json) {
        const JsonReader root(*json, errors, kMenuFile);
        // Keys outside this list are reported as unknown, which catches a misspelt section name; a
        // new section must be added here as well as read below.
        root.OnlyFields({"footer", "missionMap", "rewards"});
        const JsonReader footer = root.Child("footer");
        footer.OnlyFields({"unlockAfterLevel"});
        const JsonReader unlock = footer.Child("unlockAfterLevel");
        unlock.OnlyFields({"Shop", "Weapon", "Mission", "Agents", "Bounty"});
        // Reads by name, so the order of the keys in the file does not matter; only the slot order
        // follows kTabs.
        for (size_t i = 0; i < 5; ++i)
            v.unlockAfterLevel[i] = unlock.Int(kTabs[i], 0, 100000);
        const JsonReader map = root.Child("missionMap");
        map.OnlyFields({"progressLine"});
        // An out-of-range fill is reported but still stored, so the later count check sees the
        // number of entries really written in the file and does not add a misleading second
        // complaint.
        map.ForEach("progressLine", [&](const JsonReader& e, size_t) {
            const float f = e.AsFloat();
            if (f < 0.0f || f > 1.0f) e.Error("a fill must be 0 to 1");
            v.progressLine.push_back(f);
        });
        const JsonReader rewards = root.Child("rewards");
        rewards.OnlyFields(
            {"freeGold", "freeGoldPro", "activeDotColor", "deactiveDotColor", "packs"});
        // Shared by the two free reward lists: each amount must be 1 or more, and 0 or a negative
        // number is reported at its own element.
        auto amounts = [&](const char* key, std::vector<int>& out) {
            rewards.ForEach(key, [&](const JsonReader& e, size_t) {
                const int a = e.AsInt();
                if (a <= 0) e.Error("a free reward must pay more than 0");
                out.push_back(a);
            });
            // The check for an object keeps this message quiet when the rewards section itself is
            // absent or of the wrong type, since the list is then empty for another reason.
            if (rewards.isObject() && out.empty())
                rewards.ErrorAt(key, "needs at least one amount");
        };
        amounts("freeGold", v.freeGold);
        amounts("freeGoldPro", v.freeGoldPro);
        // The current value is passed as the fallback, so the defaults are written only once, in
        // MenuValues.
        v.activeDot = rewards.OptColor("activeDotColor", v.activeDot);
        v.deactiveDot = rewards.OptColor("deactiveDotColor", v.deactiveDot);
        const JsonReader packs = rewards.Child("packs");
        // The permitted keys are taken from the pack table rather than typed again, so renaming a
        // pack there renames its JSON key too.
        std::vector<std::string_view> names;
        for (const auto& p : RewardsAndIapCallings::kPacks)
            names.push_back(p.name);
        packs.OnlyFields(names);
        // Each pack is looked up by name and stored at its table index, which BuildMainMenu later
        // uses to pair the video count with the pack's button, counter and dots.
        for (size_t i = 0; i < RewardsAndIapCallings::kPacks.size(); ++i) {
            const JsonReader pack = packs.Child(RewardsAndIapCallings::kPacks[i].name);
            pack.OnlyFields({"videos"});
            v.videos[i] = pack.Int("videos", 1, 100);
        }
    }
    // Reported once, after the whole file has been gone through, rather than at the first mistake.
    if (!errors.ok()) SceneWiring::Fail(errors);
    return v;
}

// A legacy clip for the tab looks; the locked look shakes when pressed.
void AddLookAnimation(GameObject* look, const char* clip) {
    // A look missing from the layout arrives here as null and simply gets no animation.
    if (look == nullptr) return;
    auto* animation = look->AddComponent<engine::Animation>();
    // Keeps the clip from starting by itself; it has to be played on request.
    animation->playAutomatically = false;
    animation->clip = engine::AnimationClip::Create(clip, 0.3f);
}

// Collects the parts of one look of a map point. BuildMainMenu calls it three times per point, for
// the Locked, Active and Completed subtrees, which therefore share the same child names. Parts
// fetched with the Optional calls may be absent from a look, while the others are expected in
// each.
PointInfo WirePointLook(SceneLayout& ui, const std::string& path) {
    PointInfo look;
    look.BaseObject = ui.FindGameObject(path);
    look.NormalObject = ui.FindGameObject(path + "/NormalObject");
    look.SpecialObject = ui.FindGameObject(path + "/SpecialObject");
    look.BossObject = ui.FindGameObject(path + "/BossObject");
    look.BossTagObject = ui.OptionalGameObject(path + "/BossTagObject");
    look.BossSparks = ui.OptionalGameObject(path + "/BossSparks");
    look.BossIconLogo = ui.OptionalGameObject(path + "/BossIconLogo");
    look.BossIconBase = ui.OptionalGameObject(path + "/BossIconBase");
    look.SpecialTagObject = ui.OptionalGameObject(path + "/SpecialTagObject");
    // The list is filled only when the object exists, so it is either empty or holds a real
    // object; the boss list below works the same way.
    if (GameObject* o = ui.OptionalGameObject(path + "/NormalActiveObject"))
        look.NormalActiveObject.push_back(o);
    if (GameObject* o = ui.OptionalGameObject(path + "/BossActiveObject"))
        look.BossActiveObject.push_back(o);
    look.LevelNumberText.push_back(ui.Find<engine::Text>(path + "/LevelNumberText"));
    return look;
}

// Returns null when the layout has no such burst, so callers that keep a list test the result
// before adding it.
CoinAnimCostum* WireBurst(SceneLayout& ui, const std::string& path, engine::Text* flyTo) {
    GameObject* burst = ui.FindGameObject(path);
    if (burst == nullptr) return nullptr;
    // The sound comes first, so it is switched on when the burst's own switching on plays it.
    engine::AudioSource* pop = prefabs::AddSound(burst, "CoinBurst", false);
    auto* coins = burst->AddComponent<CoinAnimCostum>();
    coins->IsInGame = false;
    coins->CoinPopSound = pop;
    // Sets where the coins fly to; with no counter given, the component keeps its own initial
    // target.
    if (flyTo) coins->upperCoinPos = flyTo->transform();
    return coins;
}

// The pointing hand of the first upgrades: it goes to the screen's upgrade button (the free one
// first) and, while that screen is closed, to the footer tab that opens it.
void BuildMenuTutorial(SceneLayout& menu, ShopMenuHandler& shop) {
    // The tutorial has a layout of its own, so the hands and rounds come from this one while the
    // footer tabs come from the menu layout passed in.
    SceneLayout ui = SceneLayout::Load("ui/tutorial.json");
    // Without that layout no TutorialManager is created and the menu goes on without the pointing
    // hand.
    if (ui.root() == nullptr) return;
    auto* tutorial = GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    tutorial->IsInGame = false;
    tutorial->WeaponUpgradeTutorial_1_Hand =
        ui.Find<engine::RectTransform>("WeaponUpgradeTutorial_1_Hand");
    tutorial->WeaponUpgradeTutorial_1_round =
        ui.Find<engine::RectTransform>("WeaponUpgradeTutorial_1_round");
    tutorial->AgentUpgradeTutorial_1_Hand =
        ui.Find<engine::RectTransform>("AgentUpgradeTutorial_1_Hand");
    tutorial->AgentUpgradeTutorial_1_round =
        ui.Find<engine::RectTransform>("AgentUpgradeTutorial_1_round");
    // The lambdas below capture this reference, which is fine because they run before the function
    // returns; the click listeners, which live longer, must not capture it.
    const ShopUiRefrences& r = shop.ShopUiRefrence;
    // The weapons screen's actions come first, the agents screen's second.
    auto points = [&](size_t screen, const char* tab) {
        // Order is priority: the free upgrade button, then the paid one, then the footer tab. With
        // both buttons present on screen 1 the list is free, paid, BtnToAgents.
        std::vector<engine::Ref<engine::RectTransform>> list;
        // Either list may be shorter than the screen index or hold an empty entry, so both are
        // tested before use and a missing button is left out of the targets.
        for (const auto* buttons : {&r.BtnUpgradeFree, &r.BtnUpgrade})
            if (screen < buttons->size() && (*buttons)[screen])
                list.emplace_back(
                    (*buttons)[screen]->gameObject()->GetComponent<engine::RectTransform>());
        // Added last and without a condition, so the tab is the target left over when the screen's
        // own buttons cannot be used.
        list.emplace_back(
            menu.Find<engine::RectTransform>(std::string("Footer/FooterBase/") + tab));
        return list;
    };
    tutorial->WeaponUpgradeTutorial_1_Points = points(0, "BtnToWeapon");
    tutorial->AgentUpgradeTutorial_1_Points = points(1, "BtnToAgents");
    // The listeners keep this handle instead of the raw pointer, so a click that comes after the
    // tutorial is gone finds null and does nothing.
    engine::Ref<TutorialManager> handle = tutorial;
    // Ends the given tutorial on a press of either the free or the paid upgrade button of that
    // screen. The method pointer is copied into the listener, so one lambda serves both tutorials.
    auto bind = [&](size_t screen, void (TutorialManager::*end)()) {
        for (const auto* buttons : {&r.BtnUpgradeFree, &r.BtnUpgrade})
            if (screen < buttons->size() && (*buttons)[screen])
                (*buttons)[screen]->onClick.AddListener(tutorial, [handle, end] {
                    if (TutorialManager* t = handle.get()) (t->*end)();
                });
    };
    bind(0, &TutorialManager::EndMainMenuWeaponsUpgradeTutorial);
    bind(1, &TutorialManager::EndMainMenuAgentsUpgradeTutorial);
}

// The settings screen over the menu, its button on the mission screen, the menu's click sounds
// and its music.
void BuildMenuSettings(SceneLayout& ui) {
    auto* settings = GameObject::Create("SettingsScreen")->AddComponent<SettingsScreen>();
    settings->Screen = ui.FindGameObject("SettingsScreen");
    settings->OpenBtn = ui.Find<engine::Button>("MissionScreen/BtnSettings");
    settings->CloseBtn = ui.Find<engine::Button>("SettingsScreen/BtnSettingsClose");
    // The rows are wired by the shared settings helper, which needs only the path of their parent
    // in this layout.
    WireSettingsRows(ui, "SettingsScreen/SettingsRows");
    WireClickSound(settings->OpenBtn.get(), ClickType::Settings_Pause);
    WireClickSound(settings->CloseBtn.get(), ClickType::BackBtn);
    WireClickSound(ui.Find<engine::Button>("MissionScreen/BtnPlay"), ClickType::PlayBtn);
    for (const char* free :
         {"ShopScreen/FreeRewards/BtnFreeCoins", "ShopScreen/FreeRewards/BtnFreeGoldPro"})
        WireClickSound(ui.FindOptional<engine::Button>(free), ClickType::FreeRewards);
    // MissionScreen is left out because it has no back button: it is the screen the other four go
    // back to.
    for (const char* screen : {"ShopScreen", "WeaponScreen", "AgentsScreen", "BountyScreen"})
        WireClickSound(ui.FindOptional<engine::Button>(std::string(screen) + "/BtnBack"),
                       ClickType::BackBtn);
    GameObject::Create("MenuMusic")->AddComponent<Audio_BackGroundOnStart>()->BackGround =
        BackGroundType::MenuIntro;
}

}  // namespace

void BuildMainMenu(engine::Scene&) {
    // Read before the layout is loaded, so mistakes in the values file come to light even when the
    // layout cannot be used.
    const MenuValues values = ReadMenuValues();
    auto* menus = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    SceneLayout ui = SceneLayout::Load(kLayoutFile);
    // The rest hangs on layout objects, so without a root nothing more is wired.
    if (ui.root() == nullptr) return;
    ui.root()->AddComponent<SafeAreaScript>();
    // The menu keeps a banner along its bottom edge; a mission shows none while played.
    PlaceBanner(ui.root(), NorvaneMediation::BannerType::SimpleBanner,
                NorvaneMediation::BannerPosition::BottomCenter);

    // Screens: the mission screen is open when the menu starts, the others come from the footer.
    struct ScreenSpec {
        const char* path;
        MenuItemType type;
        const char* name;
        // True for screens that carry a BtnBack child; pressing it leads to the mission screen.
        bool back;
    };
    const ScreenSpec screens[] = {
        {"MissionScreen", MenuItemType::MissionScreen, "Missions", false},
        {"ShopScreen", MenuItemType::ShopScreen, "Shop", true},
        {"WeaponScreen", MenuItemType::WeaponScreen, "Weapons", true},
        {"AgentsScreen", MenuItemType::AgentsScreen, "Agents", true},
        {"BountyScreen", MenuItemType::BountyScreen, "Bounty", true},
    };
    for (const ScreenSpec& s : screens) {
        GameObject* go = ui.FindGameObject(s.path);
        // A screen missing from the layout is passed over, and MenuManager then does not know of
        // it.
        if (go == nullptr) continue;
        auto* screen = go->AddComponent<MenuItemSet>();
        screen->MenuItemName = s.name;
        screen->MenuItemIs = s.type;
        screen->ShowHeaderOnThisScreen = true;
        // Taken from the object's own active flag, so the menu's record of what is open starts out
        // equal to what the layout shows. Changing the starting screen means changing the flags in
        // the layout.
        screen->IsMenuItemOpen = go->activeSelf();
        if (s.back) {
            screen->BtnBack = ui.Find<engine::Button>(std::string(s.path) + "/BtnBack");
            screen->BackTo = MenuItemType::MissionScreen;
        }
        menus->Menus.push_back(screen);
    }

    // Header: the three counters and the link buttons.
    auto* cash = ui.Find<engine::Text>("Header/HeaderBase/HeaderCashText");
    auto* goldPro = ui.Find<engine::Text>("Header/HeaderBase/HeaderGoldProText");
    auto* medKits = ui.Find<engine::Text>("Header/HeaderBase/HealthKitCashText");
    if (GameObject* headerObject = ui.FindGameObject("Header")) {
        auto* header = headerObject->AddComponent<HeaderManager>();
        header->headerUiItems.HeaderBase = ui.FindGameObject("Header/HeaderBase");
        header->headerUiItems.HeaderCashText = {cash};
        header->headerUiItems.HeaderGoldProText = {goldPro};
        header->headerUiItems.HealthKitCashText = {medKits};
        header->headerUiItems.BtnMoreGames =
            ui.Find<engine::Button>("Header/HeaderBase/BtnMoreGames");
        header->headerUiItems.BtnPrivacyPolicy =
            ui.Find<engine::Button>("Header/HeaderBase/BtnPrivacyPolicy");
        header->headerUiItems.BtnRateUs = ui.Find<engine::Button>("Header/HeaderBase/BtnRateUs");
    }

    // Footer: five tabs, each leading to its screen and unlocking at its level.
    auto* footer = GameObject::Create("FooterManager")->AddComponent<FooterManager>();
    footer->FooterBase = ui.FindGameObject("Footer/FooterBase");
    const engine::AudioClipPtr click = engine::AudioClip::Find("ClickFooter");
    const engine::AudioClipPtr errorClick = engine::AudioClip::Find("ClickError");
    // Checked once ahead of the loop because the five tabs share the same two clips.
    if (!click || !errorClick)
        SceneWiring::Fail(engine::kAudioClipTablePath, "$",
                          "the footer needs the clips \"ClickFooter\" and \"ClickError\"");
    // Member pointers name the FooterManager fields a tab belongs to, so one loop can fill five
    // differently named handles and levels.
    struct TabSpec {
        const char* name;
        MenuItemType goTo;
        engine::Ref<FooterBtnData> FooterManager::*tab;
        int FooterManager::*unlock;
    };
    const TabSpec tabs[] = {
        {"BtnToShop", MenuItemType::ShopScreen, &FooterManager::BtnToShop,
         &FooterManager::UnlockShopAfterLevel},
        {"BtnToWeapon", MenuItemType::WeaponScreen, &FooterManager::BtnToWeapon,
         &FooterManager::UnlockWeaponAfterLevel},
        {"BtnToMission", MenuItemType::MissionScreen, &FooterManager::BtnToMission,
         &FooterManager::UnlockMissionAfterLevel},
        {"BtnToAgents", MenuItemType::AgentsScreen, &FooterManager::BtnToAgents,
         &FooterManager::UnlockAgentsAfterLevel},
        {"BtnToBounty", MenuItemType::BountyScreen, &FooterManager::BtnToBounty,
         &FooterManager::UnlockBountyAfterLevel},
    };
    // The index runs over tabs and unlockAfterLevel together: at i = 3 the tab is BtnToAgents and
    // the level is the one read under "Agents".
    for (size_t i = 0; i < 5; ++i) {
        const std::string path = std::string("Footer/FooterBase/") + tabs[i].name;
        GameObject* go = ui.FindGameObject(path);
        // Skipping a missing tab also skips its unlock level, so both of its FooterManager fields
        // keep their initial values.
        if (go == nullptr) continue;
        auto* tab = go->AddComponent<FooterBtnData>();
        tab->myButton = go->GetComponent<engine::Button>();
        tab->LevelUnlockText = ui.Find<engine::Text>(path + "/LockedBase/LevelUnlockText");
        tab->LockedBase = ui.FindGameObject(path + "/LockedBase");
        tab->SelectedBase = ui.FindGameObject(path + "/SelectedBase");
        tab->UnSelectedBase = ui.FindGameObject(path + "/UnSelectedBase");
        // Only the locked and selected looks get a clip; the unselected one has none.
        AddLookAnimation(tab->LockedBase.get(), "TabLockedShake");
        AddLookAnimation(tab->SelectedBase.get(), "TabSelectedPop");
        tab->GotoMenu = tabs[i].goTo;
        auto* sound = go->AddComponent<engine::AudioSource>();
        // Keeps the tabs from clicking on their own as the menu appears.
        sound->playOnAwake = false;
        // The source starts with the normal click, and the tab also receives both clips so that it
        // can tell an accepted press from a refused one.
        sound->clip = click;
        sound->outputAudioMixerGroup = prefabs::MixerGroup("Sound");
        tab->myClickSound = sound;
        tab->NormalClickClip = click;
        tab->ErrorClickClip = errorClick;
        footer->*(tabs[i].tab) = tab;
        footer->*(tabs[i].unlock) = values.unlockAfterLevel[i];
    }

    // Mission screen: its number, Play and the map.
    auto* mission =
        GameObject::Create("MissionScreenHandler")->AddComponent<MissionScreenHandler>();
    // Climbs to the topmost ancestor, which can lie above the layout's own root object.
    mission->MainMenu_MainCanvas = ui.root()->transform()->root()->gameObject();
    mission->BtnPlay = ui.Find<engine::Button>("MissionScreen/BtnPlay");
    mission->MissionNumber = ui.Find<engine::Text>("MissionScreen/MissionNumber");

    auto* map = GameObject::Create("MissionsShowManager")->AddComponent<MissionsShowManager>();
    map->PointsData.ProgressLine = ui.Find<engine::Image>("MissionScreen/MissionMap/ProgressLine");
    // Points are counted by probing Point0, Point1 and so on until one is missing, so numbering
    // must have no gaps: with Point0, Point1 and Point3 the map gets two points. The lookup is the
    // optional kind because a miss is the normal end of the loop.
    for (int i = 0;; ++i) {
        const std::string path = "MissionScreen/MissionMap/Point" + std::to_string(i);
        GameObject* go = ui.OptionalGameObject(path);
        if (go == nullptr) break;
        auto* point = go->AddComponent<MissionPointShowData>();
        point->Locked = WirePointLook(ui, path + "/Locked");
        point->Active = WirePointLook(ui, path + "/Active");
        point->Completed = WirePointLook(ui, path + "/Completed");
        map->PointsData.MissionPoints.push_back(point);
    }
    if (map->PointsData.MissionPoints.empty())
        SceneWiring::Fail(kLayoutFile, "MissionScreen/MissionMap/Point0",
                          "the mission map needs at least one point");
    map->PointsData.ProgressLineOnPointValues = values.progressLine;
    // Fill values and points are paired by index, so the counts must match: 11 values for a map of
    // 12 points is reported here.
    if (values.progressLine.size() != map->PointsData.MissionPoints.size())
        SceneWiring::Fail(kMenuFile, "$.missionMap.progressLine",
                          "has " + std::to_string(values.progressLine.size()) +
                              " fill values; the map in " + kLayoutFile + " has " +
                              std::to_string(map->PointsData.MissionPoints.size()) + " points");

    // Reward dispatcher: free rewards and the rewarded cash shop.
    auto* rewards =
        GameObject::Create("RewardsAndIapCallings")->AddComponent<RewardsAndIapCallings>();
    rewards->CashShopRewardedObject = ui.FindGameObject("ShopScreen/CashShopRewarded");
    rewards->FreeRewardsAmmounts = values.freeGold;
    rewards->FreeGoldProRewardsAmmounts = values.freeGoldPro;
    rewards->ActivePointColor = values.activeDot;
    rewards->DeactivePointColor = values.deactiveDot;
    // Tested before adding so that the list holds no null when the layout lacks the burst.
    if (CoinAnimCostum* c = WireBurst(ui, "RewardBursts/FreeCoinsCoinAnim", cash))
        rewards->FreeCoinsCoinAnim.push_back(c);
    if (CoinAnimCostum* c = WireBurst(ui, "RewardBursts/FreeGoldProCoinAnim", goldPro))
        rewards->FreeGoldProCoinAnim.push_back(c);
    engine::Ref<RewardsAndIapCallings> dispatcher = rewards;
    // Connects a button to a dispatcher method. The path is used only during the call, while the
    // handle and the method pointer are copied into the listener, which checks that the dispatcher
    // still exists at each press.
    auto bind = [&](const char* path, void (RewardsAndIapCallings::*op)()) {
        if (auto* b = ui.Find<engine::Button>(path))
            b->onClick.AddListener(rewards, [dispatcher, op] {
                if (RewardsAndIapCallings* r = dispatcher.get()) (r->*op)();
            });
    };
    bind("ShopScreen/FreeRewards/BtnFreeCoins", &RewardsAndIapCallings::OnFreeCoinsRewads);
    bind("ShopScreen/FreeRewards/BtnFreeGoldPro", &RewardsAndIapCallings::OnFreeGoldProRewads);
    using Op = void (RewardsAndIapCallings::*)();
    // Must stay in the order of kPacks, five cash packs and then five gold ones, because button i
    // is bound to request i; a swap would make a button ask for another pack's reward.
    const Op requests[10] = {
        &RewardsAndIapCallings::OnCashPack01_Reward,
        &RewardsAndIapCallings::OnCashPack02_Reward,
        &RewardsAndIapCallings::OnCashPack03_Reward,
        &RewardsAndIapCallings::OnCashPack04_Reward,
        &RewardsAndIapCallings::OnCashPack05_Reward,
        &RewardsAndIapCallings::OnGoldProPack01_Reward,
        &RewardsAndIapCallings::OnGoldProPack02_Reward,
        &RewardsAndIapCallings::OnGoldProPack03_Reward,
        &RewardsAndIapCallings::OnGoldProPack04_Reward,
        &RewardsAndIapCallings::OnGoldProPack05_Reward,
    };
    for (size_t i = 0; i < RewardsAndIapCallings::kPacks.size(); ++i) {
        const auto& info = RewardsAndIapCallings::kPacks[i];
        const std::string path = std::string("ShopScreen/CashShopRewarded/") + info.name;
        // The temporary string lives until the end of this statement, which is long enough because
        // bind does not keep the pointer.
        bind((path + "/Btn").c_str(), requests[i]);
        // Hands over what belongs to pack i in one call: its counter text, the number of videos it
        // needs and its coin burst, which flies to the gold or the cash counter by the pack's
        // goldPro flag.
        rewards->Wire(static_cast<int>(i), ui.Find<engine::Text>(path + "/Counter"),
                      values.videos[i],
                      WireBurst(ui, std::string("RewardBursts/") + info.name + "CoinAnim_Reward",
                                info.goldPro ? goldPro : cash));
        // One dot per video the pack needs: the layout and the pack table must agree.
        for (int d = 0;; ++d) {
            // Probed from Dot0 upward like the map points, so a gap in the numbering hides the
            // dots after it.
            auto* dot = ui.FindOptional<engine::Image>(path + "/Dots/Dot" + std::to_string(d));
            if (dot == nullptr) {
                // At the first miss, d equals the number of dots found. For a pack of 3 videos,
                // Dot0 to Dot2 stop the loop at d = 3 and agree; with only Dot0 and Dot1 it stops
                // at d = 2 and the mismatch is reported.
                if (d != values.videos[i])
                    SceneWiring::Fail(kLayoutFile, path + "/Dots",
                                      "has " + std::to_string(d) + " dots; " + info.name +
                                          " needs " + std::to_string(values.videos[i]) +
                                          " videos (" + kMenuFile + ")");
                break;
            }
            rewards->Dots(static_cast<int>(i)).push_back(dot);
        }
    }

    // Daily rewards and achievements: the menu's buttons (on the mission screen, where they stay
    // clear of the shop's cards), and where their icons fly.
    GameObject* missionScreen = ui.FindGameObject("MissionScreen");
    // Falls back to the layout root when there is no mission screen, so the buttons still have a
    // parent.
    BuildEngagementMenuButtons(missionScreen != nullptr ? missionScreen : ui.root(), cash, goldPro,
                               medKits);

    // Exit confirmation, opened by the back key.
    auto* exit = GameObject::Create("ExitMenuHandler")->AddComponent<ExitMenuHandler>();
    exit->ExitDialogBase = ui.FindGameObject("ExitDialog");
    exit->ExitYesBtn = ui.Find<engine::Button>("ExitDialog/ExitYesBtn");
    exit->ExitNoBtn = ui.Find<engine::Button>("ExitDialog/ExitNoBtn");

    BuildMenuSettings(ui);

    // The shop fills the weapons and agents screens; too little money sends the player to the
    // footer's shop tab.
    if (ShopMenuHandler* shop = BuildShopScreens(ui.root(), ui.FindGameObject("WeaponScreen"),
                                                 ui.FindGameObject("AgentsScreen"))) {
        // Looks the footer up at the moment of the call instead of capturing it, so the callback
        // does nothing if no footer exists by then.
        shop->LowCashOnShopShow = [] {
            if (FooterManager* f = FooterManager::instance.get()) f->LowCashOnShopShow();
        };
        // Stays inside this branch because the tutorial reads the shop's upgrade buttons: they
        // must have been built already, and without a shop there is nothing for the hand to point
        // at.
        BuildMenuTutorial(ui, *shop);
    }
}

}  // namespace scenes
