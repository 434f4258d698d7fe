/*
 * Builds a running main menu over an in-memory store and simulated ads, and gives shop tests short
 * calls to open screens, tap, and read widgets. The constructor sets up the store, content, world,
 * services and menu scene in that order, since each relies on the ones before. Taps and lookups go
 * through UiAutomation by widget path, while the public pointers let a test compare the screen
 * with the data behind it. The destructor takes everything down again, so worlds can follow one
 * another but should not overlap.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/GameDataHandler.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/BtnShopDataSet.h"
#include "meta/ShopMenuHandler.h"
#include "scenes/GameContent.h"
#include "scenes/SceneBuilders.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SimulatedAds.h"

namespace shop_testing {

// Both prefixes end in a slash, so a child path can be appended directly.
inline const std::string kWeapons = "MainMenuCanvas/MainMenu/WeaponScreen/WeaponsShop/";
inline const std::string kAgents = "MainMenuCanvas/MainMenu/AgentsScreen/AgentsShop/";

// The main menu as the game builds it, on a store that started with the given amounts, with
// the facade and the simulated ad networks behind the real services. The store is fresh unless
// `keepStore` (a later run).
struct ShopWorld {
    using Rewarded = testing_support::SimulatedAds::Rewarded;
    // Tests fill this with designated initializers, which must name the fields in the order
    // declared here.
    struct Options {
        int gold = 500;
        int goldPro = 20;
        int level = 1;
        bool keepStore = false;
        Rewarded rewarded = Rewarded::Watched;  // what the player does with every video
    };
    explicit ShopWorld(Options o) {
        engine::Application::Reset_();
        if (!o.keepStore) engine::PlayerPrefs::UseFreshMemoryStore();
        // Content stays loaded from one world to the next. It is loaded again when there is none
        // or when the current catalogue has fewer than five pistols, because tests reach up to
        // index 4.
        if (GameContent::Current() == nullptr ||
            GameContent::Current()->items.CategorySize(ShopItemTypes::Pistol) < 5) {
            engine::content::ContentErrors errors;
            GameContent::Load(errors);
        }
        world = std::make_unique<testing_support::TestWorld>(engine::WorldConfig{.seed = 3});
        ads = std::make_unique<testing_support::SimulatedAds>(*world, o.rewarded);
        scenes::RegisterScenes();
        // Components added between BeginBuild and EndBuild get their fields set before the first
        // step, so the starting amounts and the category list are in place when the store begins
        // to run.
        world->BeginBuild(nullptr);
        store = world->Add<GameDataHandler>("GameDataHandler");
        store->StartingGold = o.gold;
        store->StartingGoldPro = o.goldPro;
        for (const auto& c : GameContent::Current()->items.categories)
            store->ShopDatas.shopItemsData.push_back({c.name, static_cast<int>(c.items.size()), 0});
        facade = world->Add<NorvaneMediation::CustomAdsScript>("CustomAdsScript");
        world->EndBuild();
        world->Step();
        // Set after the store has had its first step and before the menu loads, so the menu is
        // built with this level. A kept store keeps its own level, and the option is ignored.
        if (!o.keepStore) store->SetCurrentLevel(o.level);
        ads->Start(*facade);
        engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
        // The handler comes with the menu scene, so its instance can be read only after the scene
        // has had frames to come up.
        world->StepFrames(2);
        shop = ShopMenuHandler::instance.get();
        // The mission screen is closed while a shop screen is open, as the menu does it.
        if (auto* m = Find("MainMenuCanvas/MainMenu/MissionScreen")) m->SetActive(false);
    }
    // Stands in for a default argument, which GCC and Clang reject here because the member
    // initializers of Options are not usable until the outer class is complete.
    ShopWorld() : ShopWorld(Options{}) {}
    ~ShopWorld() {
        // The world goes before the ads, so its services still have their networks during
        // shutdown. Left to the members, the order would be the reverse, as the last declared is
        // destroyed first.
        world->Shutdown();
        world.reset();
        ads.reset();
        engine::Application::Reset_();
    }

    static engine::GameObject* Find(std::string_view path) {
        return engine::UiAutomation::Get()->FindWidget(path);
    }
    void Open(bool weapons) {
        Find(std::string("MainMenuCanvas/MainMenu/") + (weapons ? "WeaponScreen" : "AgentsScreen"))
            ->SetActive(true);
        world->Step();
    }
    // Taps a widget as a finger does and lets the frame process it.
    bool Tap(const std::string& path) {
        // The frames run even when the click is refused. The result says only that the click was
        // accepted, not what it led to.
        auto r = engine::UiAutomation::Get()->Click(path);
        world->StepFrames(2);
        return r.ok;
    }
    static bool Visible(const std::string& path) {
        engine::GameObject* go = Find(path);
        // A missing widget counts as hidden, and so does one that is active itself under a closed
        // parent.
        return go != nullptr && go->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        return engine::UiAutomation::Get()->TextOf(path);
    }
    BtnShopDataSet* Button(ShopItemTypes type, int index) const {
        return shop->ShopItemData[static_cast<size_t>(type)]
            .ShopBtns[static_cast<size_t>(index)]
            .get();
    }
    static std::string ItemPath(ShopItemTypes type, int index) {
        switch (type) {
            case ShopItemTypes::Character:
                return kAgents + "CharacterPanal/CharacterList/Viewport/Content/Character" +
                       std::to_string(index);
            case ShopItemTypes::Pistol:
                return kWeapons + "PistolPanal/PistolList/Viewport/Content/Pistol" +
                       std::to_string(index);
            case ShopItemTypes::Sniper:
                return kWeapons + "SniperPanal/SniperList/Viewport/Content/Sniper" +
                       std::to_string(index);
        }
        // Reached only by a value outside the enumeration. Without a default case the compiler can
        // warn about a type that has no path yet.
        return {};
    }
    // Which of the five actions shows on a screen.
    static std::string Action(bool weapons) {
        const std::string base = (weapons ? kWeapons : kAgents) + "Actions/";
        // Visible actions are joined with a plus, as in "BtnBuy+BtnEquip", so comparing with a
        // single name also proves that the others are hidden. With none visible the result is
        // empty.
        std::string shown;
        for (const char* a : {"BtnBuy", "BtnEquip", "BtnUpgrade", "BtnUpgradeFree", "BtnMaxedOut"})
            if (Visible(base + a)) shown += (shown.empty() ? "" : "+") + std::string(a);
        return shown;
    }
    std::string Message() const {
        // A hidden message reads as empty whatever text its widget still holds.
        return Visible("MainMenuCanvas/MainMenu/ShopMessages/TextShowBaseObject")
                   ? TextOf("MainMenuCanvas/MainMenu/ShopMessages/TextShowBaseObject/TextShowText")
                   : "";
    }

    std::unique_ptr<testing_support::TestWorld> world;
    std::unique_ptr<testing_support::SimulatedAds> ads;
    // These three point into the world, which owns the objects, and are valid only while it lives.
    GameDataHandler* store = nullptr;
    NorvaneMediation::CustomAdsScript* facade = nullptr;
    ShopMenuHandler* shop = nullptr;
};

}  // namespace shop_testing
