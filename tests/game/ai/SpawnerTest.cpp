/*
 * Checks that the spawner turns down agents it cannot field and explains why in the log, and that
 * the game's own templates pass the same test. The refusal test first starts a valid mission, then
 * spoils the soldier template and the VIP's route and calls the spawner again directly. Refusals
 * have to show in three places: the counter, the error log and the number of enemies the mission
 * waits for.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/VipAi.h"
#include "game/core/GameManager.h"
#include "game/core/LevelObjectsSpawner.h"
#include "game/player/MovePointsHolder.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/MissionHarness.h"

using testing_support::MissionHarness;

namespace {

// A soldier whose only body template has an animator and a hand but no hit box.
engine::Prefab SoldierWithoutHitBoxes() {
    // The prefab is built from a function, which starts from the regular enemy and swaps its list
    // of bodies for a single one, so the hollow body is the one there to pick.
    return engine::Prefab("BrokenEnemy", [] {
        engine::GameObject* root = engine::Object::Instantiate(prefabs::Enemy());
        root->GetComponent<EnemyAi>()->Varients = {engine::Prefab("HollowBody", [] {
            engine::GameObject* body = engine::GameObject::Create("HollowBody");
            auto* helper = body->AddComponent<AIBodyHelperScript>();
            // Animator and hand are supplied so that the hit box is the part lacking, and the
            // refusal can name just that.
            helper->myAnimator = body->AddComponent<engine::Animator>();
            helper->RightHandPos = body->transform();
            return body;
        })};
        return root;
    });
}

TEST(SpawnerRefusals, ABrokenTemplateOrAnEmptyRouteIsRefusedNamingMapMissionAndPoint) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    LevelObjectsSpawner* spawner = LevelObjectsSpawner::instance.get();
    const auto soldiers = spawner->EnemiesSpwanPoints;
    auto vips = spawner->VipSpwanPoints;
    // The list is a copy but its entries refer to the live spawn points, so this empties the route
    // in the running world.
    vips[0]->GetComponent<MovePointsHolder>()->MovePoints.clear();
    spawner->EnemiesPrefab = SoldierWithoutHitBoxes();
    // Must exist before the spawn call, since the messages looked for below are logged during it.
    testing_support::LogCapture log;
    spawner->SpwanEnemiesAndBoss({soldiers[0], soldiers[1]}, 0, 0, 100, 100, nullptr, 0, 0, 0, 0,
                                 vips, 0, 0, 100, 100, {}, nullptr);
    // Two soldiers with the hollow body and one VIP without a route.
    EXPECT_EQ(spawner->Refused, 3);
    EXPECT_TRUE(
        log.Contains("map MapCity, mission 0, spawn point \"Enemy0\": agent refused: its "
                     "body template \"HollowBody\" lacks a hit box",
                     engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("spawn point \"Enemy1\"", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("spawn point \"Vip0\": agent refused: its route is empty",
                             engine::LogLevel::Error));
    EXPECT_TRUE(spawner->Spawned.empty());
    // If refused agents were counted, the mission would wait for kills that could not happen.
    EXPECT_EQ(m.game().TotalEnemies, 0) << "refused agents are not waited for";
}

TEST(SpawnerRefusals, TheShippedTemplatesAreWhole) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    for (const engine::Prefab& prefab :
         {prefabs::Enemy(), prefabs::Boss(), prefabs::Vip(), prefabs::Civilian()}) {
        engine::GameObject* go = engine::Object::Instantiate(prefab);
        auto* ai = go->GetComponent<AiScriptBase>();
        // A null result means no problem was found; otherwise it is the text of the reason. Both
        // values of the flag are tried on each template.
        EXPECT_EQ(LevelObjectsSpawner::AgentTemplateProblem(*ai, false), nullptr) << prefab.name();
        EXPECT_EQ(LevelObjectsSpawner::AgentTemplateProblem(*ai, true), nullptr) << prefab.name();
    }
}

}  // namespace
