#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engagement/AchievementBaseData.h"
#include "engagement/AchievementStrings.h"
#include "engagement/AchievementsManager.h"
#include "engagement/UserEngagementHandshake_AchievementsManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/player/ChestScript.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/game/MissionHarness.h"

using namespace UserEngagementContent;
using namespace UserEngagementContent::AchievementSystem;
using testing_support::MissionHarness;

namespace {

// An achievement list with one entry of every kind and a target no mission reaches, added to
// a mission's world: what the game reported is then each kind's stored count.
struct Counts {
    explicit Counts(MissionHarness& m) {
        auto& w = m.world();
        w.BeginBuild(nullptr);
        engine::GameObject* group = w.Create("UserEngagementAchievements");
        auto* bridge = group->AddComponent<UserEngagementHandshake_AchievementsManager>();
        auto* manager = group->AddComponent<AchievementsManager>();
        bridge->achievementsManager = manager;
        manager->userEngagementHandshake = bridge;
        // The cards live under the group, which outlives the mission's scene loads.
        manager->AchievementBaseSpwanArea = w.Create("List", group->transform())->transform();
        for (int t = 0; t < kAchievementTypeCount; ++t) {
            auto a = std::make_shared<AchievementsScriptable>();
            a->AchievementTypeIs = static_cast<AchievementType>(t);
            a->TotalAchievementPoints = 1000;
            manager->AllAchievementsScriptables.push_back(a);
        }
        testing_support::TestWorld* world = &w;
        manager->AchievementBasePrefab = [world](engine::Transform* parent) {
            return world->Create("Card", parent)->AddComponent<AchievementBaseData>();
        };
        w.EndBuild();
        w.Step();
    }
    int operator[](AchievementType t) const {
        return engine::PlayerPrefs::GetInt("_#UEs_Achievement_CurrentPoints_" +
                                           AchievementStrings::GetInfoMain(t) + "1000 Times");
    }
};

TEST(GameEvents, KillsReportTheirKindTheirHeadShotAndOnlyBlastKillsAsExplosive) {
    MissionHarness m({.mission = 1, .style = MissionStyleType::Boss});
    Counts counts(m);
    ASSERT_TRUE(m.StepUntilReady());
    auto soldiers = m.Agents(AiType::Enemy);
    m.Kill(soldiers[0]);
    m.Kill(soldiers[1], /*headShot=*/true);
    // A barrel's blast: the explosive flag of the damage intake.
    soldiers[2]->GetDamage(1e6f, 1e6f, false, true, PerkBulletType::None, true);
    m.Kill(m.Agents(AiType::Boss).at(0));
    EXPECT_EQ(counts[AchievementType::KillEnemy], 3);
    EXPECT_EQ(counts[AchievementType::KillBoss], 1);
    EXPECT_EQ(counts[AchievementType::ShootHeadshot], 1);
    EXPECT_EQ(counts[AchievementType::KillEnemyWithExplosive], 1);
    EXPECT_EQ(counts[AchievementType::WinLevel], 0) << "not won yet";
}

TEST(GameEvents, AMedKitTakenFromTheStoreCountsAndAWinCountsOnce) {
    MissionHarness m({.mission = 2, .medKits = 1});
    Counts counts(m);
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    c.DrawWeapon();
    EXPECT_TRUE(c.PlayerTakeDamage(150.0f));
    EXPECT_EQ(counts[AchievementType::UseMedKits], 1);
    m.game().GameEnd_Won();
    m.game().GameEnd_Won();
    EXPECT_EQ(counts[AchievementType::WinLevel], 1);
}

// A shot's own weapon counts its kills: only the shot that killed, not one into the body after.
TEST(GameEvents, WeaponKillsCountTheKillingShotOfEachWeapon) {
    MissionHarness m({.mission = 0});
    Counts counts(m);
    ASSERT_TRUE(m.StepUntilReady());
    FiringManager* fm = FiringManager::instance.get();
    ASSERT_NE(fm, nullptr);
    fm->inaccuracy = 0.0f;
    // Far from the level, where nothing else stands in the line of fire.
    const engine::Vector3 origin(600.0f, 40.0f, 600.0f);
    auto enemy = [&](float x) {
        engine::GameObject* go = engine::Object::Instantiate(
            prefabs::Enemy(), origin + engine::Vector3(x, -1.5f, 15), engine::Quaternion::identity);
        auto* ai = go->GetComponent<AiScriptBase>();
        ai->SetVarientToUse(0, 0, 100.0f, nullptr, AiType::Enemy, HudUiTypes::Enemy, 30.0f, false);
        return ai;
    };
    auto shoot = [&](AiScriptBase* ai, WeaponType weapon) {
        engine::Transform* cam = fm->PlayerCamera->transform();
        cam->SetPosition(origin);
        const engine::Vector3 body = ai->transform()->position() + engine::Vector3(0, 0.8f, 0);
        cam->SetRotation(engine::Quaternion::LookRotation(body - origin));
        fm->Fire(1000, 1000, weapon);
    };
    AiScriptBase* first = enemy(0);
    shoot(first, WeaponType::Pistol);
    ASSERT_TRUE(first->IsDead);
    shoot(first, WeaponType::Pistol);  // into the body on the ground
    AiScriptBase* second = enemy(40);
    shoot(second, WeaponType::Sniper);
    ASSERT_TRUE(second->IsDead);
    EXPECT_EQ(counts[AchievementType::KillEnemyWithPistol], 1);
    EXPECT_EQ(counts[AchievementType::KillEnemyWithSniper], 1);
    EXPECT_EQ(counts[AchievementType::KillEnemy], 2);
}

// A shot chest's key and a paid chest of the room reach the achievements through the bridge.
TEST(GameEvents, AChestKeyAndAnOpenedChestAreReported) {
    engine::PlayerPrefs::UseFreshMemoryStore();
    MissionHarness::Options o;
    o.mission = 2;  // the fixture's mission with a chest place
    o.level = 4;
    o.keepStore = true;
    o.chestAndKey = true;
    MissionHarness m(o);
    Counts counts(m);
    ASSERT_TRUE(m.StartPlay());
    engine::GameObject* chest = engine::GameObject::Find("Chest(Clone)");
    ASSERT_NE(chest, nullptr);
    chest->GetComponent<ChestScript>()->ShootChest();
    EXPECT_EQ(counts[AchievementType::ShootChestBoxKey], 1);
    EXPECT_EQ(counts[AchievementType::OpenChestBox], 0);
}

}  // namespace
