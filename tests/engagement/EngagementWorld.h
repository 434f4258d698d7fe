#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/GameDataHandler.h"
#include "engagement/DailyRewardIBtn.h"
#include "engagement/DailyRewardItemBase.h"
#include "engagement/DailyRewardPointBase.h"
#include "engagement/DailyRewardsManager.h"
#include "engagement/UserEngagementHandshake_DailyRewardsManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/CustomAdsScript.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/SimulatedAds.h"

namespace engagement_test {

using namespace UserEngagementContent;
using namespace UserEngagementContent::DailyRewardSystem;

// The moment the first launch of every test starts at.
inline const int64_t kStart = *engine::DeviceClock::Parse("2027-03-10 08:00:00");

// One launch of the game: a world with the store, the facade over the simulated ad networks
// behind the real services (the profile says what the player does with the videos), and
// whatever the test builds. The store outlives it, as the saved progress outlives a launch.
struct Launch {
    using SimulatedAds = testing_support::SimulatedAds;
    explicit Launch(
        double hoursAfterStart, bool freshStore = false,
        const nlohmann::json& adsProfile = SimulatedAds::Profile(SimulatedAds::Rewarded::Watched)) {
        engine::Application::Reset_();
        if (freshStore) engine::PlayerPrefs::UseFreshMemoryStore();
        world = std::make_unique<testing_support::TestWorld>();
        ads = std::make_unique<SimulatedAds>(*world, adsProfile);
        world->BeginBuild(nullptr);
        store = world->Add<GameDataHandler>("GameDataHandler");
        store->StartingGold = 500;
        store->StartingGoldPro = 20;
        store->StartingHealthKit = 3;
        auto* facade = world->Add<NorvaneMediation::CustomAdsScript>("Facade");
        world->EndBuild();
        world->Step();
        ads->Start(*facade);
        // The device's date from here on: the services' start took a few seconds of the run.
        engine::DeviceClock::StartAt(kStart + static_cast<int64_t>(hoursAfterStart * 3600));
    }
    ~Launch() {
        world->Shutdown();
        world.reset();
        ads.reset();
        engine::Application::Reset_();
        engine::DeviceClock::Reset();
    }

    engine::Button* NewButton(const std::string& name, engine::Transform* parent) {
        return world->Create(name, parent)->AddComponent<engine::Button>();
    }
    engine::Text* NewText(const std::string& name, engine::Transform* parent) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent)
            ->AddComponent<engine::Text>();
    }
    DailyRewardItemBase* NewSlot(const std::string& name, engine::Transform* parent) {
        engine::GameObject* go = world->Create(name, parent);
        auto* slot = go->AddComponent<DailyRewardItemBase>();
        slot->LockedButton = NewButton("Locked", go->transform());
        slot->AvailableButton = NewButton("Available", go->transform());
        slot->CollectedButton = NewButton("Collected", go->transform());
        return slot;
    }

    // The panel with `slots` ladder slots and `markers` markers over the given reward sets.
    DailyRewardsManager* BuildDaily(std::vector<DailyRewardsScriptable> sets, int slots,
                                    int markers) {
        world->BeginBuild(nullptr);
        engine::GameObject* group = world->Create("UserEngagementDailyRewards");
        bridge = group->AddComponent<UserEngagementHandshake_DailyRewardsManager>();
        daily = group->AddComponent<DailyRewardsManager>();
        bridge->dailyRewardsManager = daily;
        daily->userEngagementHandshake = bridge;
        daily->DailyRewardsPanalBase = world->Create("Panel", group->transform());
        daily->AllDailyRewardsScriptables = std::move(sets);
        daily->FreeItem = NewSlot("Free", group->transform());
        for (int i = 0; i < slots; ++i)
            daily->AllItems.emplace_back(NewSlot("Item" + std::to_string(i), group->transform()));
        for (int i = 0; i < markers; ++i) {
            engine::GameObject* go = world->Create("Point" + std::to_string(i), group->transform());
            auto* p = go->AddComponent<DailyRewardPointBase>();
            p->NextPoint = world->Create("Next", go->transform());
            p->AvailablePoint = world->Create("Available", go->transform());
            p->UsedPoint = world->Create("Used", go->transform());
            daily->AllPoints.emplace_back(p);
        }
        world->EndBuild();
        world->Step();
        return daily;
    }
    // The main menu's button, built after the panel (as the menu scene is).
    DailyRewardIBtn* BuildMenuButton() {
        world->BeginBuild(nullptr);
        engine::GameObject* go = world->Create("BtnDailyRewards");
        auto* b = go->AddComponent<DailyRewardIBtn>();
        b->myButton = go->AddComponent<engine::Button>();
        b->IsMainMenuBtn = true;
        world->EndBuild();
        world->Step();
        return b;
    }

    std::unique_ptr<testing_support::TestWorld> world;
    std::unique_ptr<testing_support::SimulatedAds> ads;
    GameDataHandler* store = nullptr;
    UserEngagementHandshake_DailyRewardsManager* bridge = nullptr;
    DailyRewardsManager* daily = nullptr;
};

inline DailyRewardInfo Reward(DailyRewardType type, int amount) {
    DailyRewardInfo info;
    info.RewardIs = type;
    info.RewardValue = amount;
    return info;
}

// Set k pays gold k*1000 + step for its steps and k*100 free gold, so a payout names its set.
inline std::vector<DailyRewardsScriptable> Sets(int count, int steps) {
    std::vector<DailyRewardsScriptable> sets;
    for (int k = 0; k < count; ++k) {
        DailyRewardsScriptable s;
        s.FreeRewardData = Reward(DailyRewardType::Gold, k * 100 + 50);
        for (int i = 0; i < steps; ++i)
            s.RewardDatas.push_back(Reward(DailyRewardType::Gold, k * 1000 + i + 1));
        sets.push_back(s);
    }
    return sets;
}

}  // namespace engagement_test
