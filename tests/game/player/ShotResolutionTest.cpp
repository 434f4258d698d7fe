/*
 * Fires shots through FiringManager::Fire in a running mission and checks what each one leaves
 * behind: damage, alerts, impact effects, HUD texts, barrel and chest state, and mission progress.
 * The fixture first steps the mission until it is ready, then picks up the manager singletons that
 * its tests share. A typical test builds targets around a remote origin, reads the counters it
 * cares about, shoots, and compares. Effects that arrive late are checked only after the world has
 * been stepped, and slow motion stretches those waits. The last two tests run without the fixture,
 * because they need the mission at its last kill or still walking to its first point.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/PoolHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/AutoDisablerOrDestroyer.h"
#include "game/core/DamageTextToShow.h"
#include "game/core/GameManager.h"
#include "game/core/ItemHudDisplayManager.h"
#include "game/player/ChestScript.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/ExplosiveScript.h"
#include "game/player/FiringManager.h"
#include "game/player/LayerAndTagCheckerManager.h"
#include "game/player/PlayerMovePointData.h"
#include "game/player/SlowMotionBulletScript.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/game/MissionHarness.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::MissionHarness;

namespace {

// A mission of the fixture map, settled at its first point; the shots of a test are fired from
// an empty corner far from the level, where each test builds what it shoots at.
struct Shots : ::testing::Test {
    // A failed assertion here keeps the test body from running, so the tests use the three manager
    // pointers without checking them again. The singletons are read only after the mission has
    // settled. Zero inaccuracy makes a shot follow the camera's forward direction, which the exact
    // positions expected below depend on.
    void SetUp() override {
        ASSERT_TRUE(m.StepUntilReady());
        fm = FiringManager::instance.get();
        hud = ItemHudDisplayManager::instance.get();
        impacts = LayerAndTagCheckerManager::instance.get();
        ASSERT_TRUE(fm && hud && impacts);
        fm->inaccuracy = 0.0f;
    }
    // The time scale is a static value that outlives the mission. A shot barrel leaves it lowered,
    // and the next test would then run its waits in slow motion.
    void TearDown() override { engine::Time::timeScale = 1.0f; }

    Vector3 At(float x, float y, float z) const { return origin + Vector3(x, y, z); }
    // Spawns an agent and sets it up by hand, as it does not come from the map's own spawning.
    // Boss and Vip get their own HUD marker type; any other type, civilians included, is passed
    // the Enemy marker.
    AiScriptBase* Agent(const engine::Prefab& prefab, AiType type, Vector3 position,
                        float health = 100.0f) {
        GameObject* go =
            engine::Object::Instantiate(prefab, position, engine::Quaternion::identity);
        auto* ai = go->GetComponent<AiScriptBase>();
        const HudUiTypes marker = type == AiType::Boss  ? HudUiTypes::Boss
                                  : type == AiType::Vip ? HudUiTypes::Vip
                                                        : HudUiTypes::Enemy;
        ai->SetVarientToUse(0, 0, health, nullptr, type, marker, 30.0f, false);
        return ai;
    }
    AiScriptBase* Enemy(Vector3 position, float health = 100.0f) {
        return Agent(prefabs::Enemy(), AiType::Enemy, position, health);
    }
    ExplosiveScript* Barrel(Vector3 position) {
        return engine::Object::Instantiate(prefabs::Barrel(), position,
                                           engine::Quaternion::identity)
            ->GetComponent<ExplosiveScript>();
    }
    ChestScript* Chest(Vector3 position) {
        return engine::Object::Instantiate(prefabs::Chest(), position, engine::Quaternion::identity)
            ->GetComponent<ChestScript>();
    }
    // The box is 0.5 thick and centred on the position, so a shot along +z meets its face 0.25
    // before that point: a wall at z 30 is hit at 29.75. The tag decides whether an impact effect
    // is shown.
    GameObject* Wall(Vector3 position, const char* tag = "Untagged") {
        GameObject* wall = m.world().Create("Wall");
        wall->layer = layers::Building;
        wall->tag = tag;
        wall->transform()->SetPosition(position);
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6, 6, 0.5f));
        return wall;
    }
    // Points the player camera at a target and pulls the trigger.
    Vector3 Shoot(Vector3 target, WeaponType weapon, int damage = 30, int head = 100) {
        // The camera goes back to the origin for each shot, so targets must have a clear line from
        // there. A test that shoots from elsewhere has to place the camera and call Fire itself.
        engine::Transform* cam = fm->PlayerCamera->transform();
        cam->SetPosition(origin);
        cam->SetRotation(engine::Quaternion::LookRotation(target - origin));
        return fm->Fire(damage, head, weapon);
    }
    // Agents are placed with their root 1.5 below the origin, so this aims at 0.7 below the
    // camera, where the hips are hit.
    static Vector3 Body(AiScriptBase* ai) {
        return ai->transform()->position() + Vector3(0, 0.8f, 0);
    }
    // With the root at -1.5 this point lies 0.14 above the camera's height, so a head shot flies
    // nearly level.
    static Vector3 Head(AiScriptBase* ai) {
        return ai->transform()->position() + Vector3(0, 1.64f, 0);
    }
    // The index names the object handed out last, so after one impact the new object sits at the
    // old index plus one. Tests that look it up that way rely on the pool not wrapping round in
    // between.
    static int Cursor(const engine::Ref<PoolHandler>& pool) { return pool->ObjectPoolIndex; }

    // Each test gets a fresh mission. The pointers below are borrowed from the running game and
    // are not owned here.
    MissionHarness m{{.mission = 0}};
    FiringManager* fm = nullptr;
    ItemHudDisplayManager* hud = nullptr;
    LayerAndTagCheckerManager* impacts = nullptr;
    const Vector3 origin{600.0f, 40.0f, 600.0f};
};

// The agent stands about 6 from the camera, well inside the alert radius of a rifle impact, so
// only the lack of a hit explains why it stays calm. The shot climbs at 45 degrees and should end
// exactly at the weapon's range.
TEST_F(Shots, AMissReturnsThePointAtRangeAndAlertsNobody) {
    AiScriptBase* near = Enemy(At(3, -1.5f, 5));
    const size_t suspects = fm->SuspectPoints.size();
    const size_t hits = fm->HitPoints.size();
    const Vector3 end = Shoot(At(0, 10, 10), WeaponType::Sniper);
    const Vector3 d = (Vector3(0, 10, 10)).normalized();
    EXPECT_LT(Vector3::Distance(end, origin + d * fm->range), 0.01f);
    EXPECT_FALSE(near->IsAlerted);
    EXPECT_EQ(fm->SuspectPoints.size(), suspects);
    EXPECT_EQ(fm->HitPoints.size(), hits) << "no impact recorded";
}

TEST_F(Shots, ARifleShotIntoAWallAlertsAgentsWithinTheRadiusAPistolShotNobody) {
    struct Case {
        WeaponType weapon;
        bool nearAlerted;
    };
    for (Case c : {Case{WeaponType::Pistol, false}, Case{WeaponType::Sniper, true}}) {
        // Each case far from the last, so the first case's agents hear nothing of the second.
        const Vector3 shift(c.weapon == WeaponType::Pistol ? 0.0f : 200.0f, 0, 0);
        Wall(At(0, 0, 30) + shift);
        AiScriptBase* near = Enemy(At(6, -1.5f, 40) + shift);  // about 12 from the impact
        AiScriptBase* far = Enemy(At(0, -1.5f, 55) + shift);   // about 25
        // The camera is placed by hand because Shoot would fire from the unshifted origin.
        engine::Transform* cam = fm->PlayerCamera->transform();
        cam->SetPosition(origin + shift);
        cam->SetRotation(engine::Quaternion::LookRotation(Vector3(0, 0, 1)));
        const Vector3 end = fm->Fire(30, 100, c.weapon);
        // The wall's centre is at 30 and half its thickness is 0.25, which gives 29.75.
        EXPECT_NEAR(end.z, origin.z + 29.75f, 0.01f) << "hits the wall's face";
        EXPECT_EQ(near->IsAlerted, c.nearAlerted) << static_cast<int>(c.weapon);
        EXPECT_FALSE(far->IsAlerted) << "beyond 20";
    }
}

// Follows one barrel through its whole course: the immediate effects of the shot, then the end of
// the slow motion. The bystander at 12 is near enough to be alerted by the shot.
TEST_F(Shots, ABarrelShotAlertsTwiceSlowsTimeAndBlowsUpOnce) {
    ExplosiveScript* barrel = Barrel(At(0, -0.6f, 15));
    AiScriptBase* bystander = Enemy(At(12, -1.5f, 15));
    // Both counters are read before the shot, since the mission itself may already have moved
    // them.
    const size_t suspects = fm->SuspectPoints.size();
    const int label = hud->ExplosiveShotListIndex;
    Shoot(At(0, 0, 15), WeaponType::Sniper);
    EXPECT_EQ(fm->SuspectPoints.size(), suspects + 2) << "the barrel and the rifle's report";
    EXPECT_TRUE(bystander->IsAlerted);
    EXPECT_EQ(hud->ExplosiveShotListIndex, label + 1) << "the explosion label";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.45f);
    EXPECT_TRUE(barrel->IsUsed);
    EXPECT_EQ(barrel->gameObject()->tag, "Untagged");
    EXPECT_FALSE(barrel->Barrelcollider->enabled());
    // The pieces must leave the barrel's hierarchy and stop being kinematic, otherwise physics
    // could not throw them about on their own.
    for (auto& part : barrel->BrokenParts) {
        EXPECT_EQ(part->transform()->parent(), nullptr);
        EXPECT_TRUE(part->activeSelf());
        EXPECT_FALSE(part->GetComponent<engine::Rigidbody>()->isKinematic());
    }
    EXPECT_TRUE(barrel->ExplosionFX->activeSelf());
    EXPECT_EQ(barrel->ExplosionFX->transform()->parent(), nullptr);

    m.world().StepSeconds(1.8);  // 0.81 s of game time
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.45f);
    // Together the two waits make 2.2 s of real time, which at a scale of 0.45 is 0.99 s of game
    // time and so past the 0.9 s limit. The first wait stopped short of it at 0.81 s.
    m.world().StepSeconds(0.4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << "0.9 s of game time later";
    // A spent barrel is scenery: the next shot at it passes to what lies behind.
    EXPECT_FALSE(barrel->Barrelcollider->enabled());
}

// Steps to 2.4 s and then to 2.6 s, on either side of the 2.5 s delay, to show that the pieces go
// neither early nor late.
TEST_F(Shots, ABlownBarrelsDebrisStaysForTheBarrelsDelayThenGoes) {
    ExplosiveScript* barrel = Barrel(At(0, -0.6f, 15));
    barrel->TimeDelayBrokenPartsShouldDestroy = 2.5f;
    // One part already showing, with a remover of its own: it too takes the barrel's delay.
    barrel->BrokenParts[0]->SetActive(true);
    barrel->BrokenParts[0]->AddComponent<AutoDisablerOrDestroyer>();
    // Exploding the barrel directly leaves time at full speed, so stepped seconds equal game
    // seconds. After a shot at 0.45 the same delay would take more than 5 s of stepping.
    barrel->ExplodeObject();
    ASSERT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << "no shot, so no slow-down";
    m.world().StepSeconds(2.4);
    // The references stay in the list after their objects are destroyed and then read as null,
    // which is how the second loop tells that the pieces are gone.
    for (auto& part : barrel->BrokenParts)
        EXPECT_NE(part.get(), nullptr) << "still lying about";
    m.world().StepSeconds(0.2);
    for (auto& part : barrel->BrokenParts)
        EXPECT_EQ(part.get(), nullptr) << "cleared away";
}

// The barrels stand 4 apart and the enemy another 4 beyond the second, so it is 8 from the first
// and can only die through the chain. The boss is 2 from the first barrel, so its full health is
// not a matter of distance.
TEST_F(Shots, BarrelsChainAndTheBlastKillsAllButTheBossAndOpensAChestLater) {
    ExplosiveScript* first = Barrel(At(0, -0.6f, 15));
    ExplosiveScript* second = Barrel(At(4, -0.6f, 15));
    AiScriptBase* besideSecond = Enemy(At(8, -1.5f, 15), 500.0f);  // out of the first's reach
    AiScriptBase* boss = Agent(prefabs::Boss(), AiType::Boss, At(-2, -1.5f, 15), 300.0f);
    ChestScript* chest = Chest(At(1, -1.5f, 17));
    // The mission keeps its own tally, so the kill is measured as a difference. It rises by one:
    // the enemy counts and the boss does not.
    const int killsBefore = m.game().TotalKills;
    Shoot(At(0, 0, 15), WeaponType::Pistol);
    EXPECT_TRUE(first->IsUsed);
    EXPECT_TRUE(second->IsUsed) << "chained";
    EXPECT_TRUE(besideSecond->IsDead) << "the second blast reaches it";
    EXPECT_FALSE(boss->IsDead);
    EXPECT_FLOAT_EQ(boss->CurrentHealth, 300.0f) << "a blast does not hurt a boss";
    EXPECT_EQ(m.game().TotalKills, killsBefore + 1);
    EXPECT_FALSE(chest->IsUsed) << "a chest opens a moment after the blast";
    // The chest opens on a delay, so the world has to run before its state can be checked.
    m.world().StepSeconds(0.5);  // 0.15 s of game time at the blast's slow-down
    EXPECT_TRUE(chest->IsUsed);
    EXPECT_EQ(chest->KeysHandedOver, 1);
    EXPECT_FALSE(chest->ObjectToTurnOff[0]->activeSelf());
    EXPECT_TRUE(chest->ObjectToTurnOn[0]->activeSelf());
    EXPECT_FALSE(chest->TargetCollider->enabled());
    // The opened chest's collider is off, so a bullet would no longer reach it. Calling the method
    // directly shows that the chest itself refuses a second opening.
    chest->ShootChest();
    EXPECT_EQ(chest->KeysHandedOver, 1) << "one key per chest";
}

// Reverses the order of the previous test: the bullet opens the chest first and the blast comes
// afterwards, 2 away.
TEST_F(Shots, AChestShotFirstGivesNoSecondKeyWhenABlastReachesIt) {
    ChestScript* chest = Chest(At(0, -1.5f, 12));
    Shoot(At(0, -1.2f, 12), WeaponType::Pistol);
    ASSERT_TRUE(chest->IsUsed);
    Barrel(At(2, -0.6f, 12))->ExplodeObject();
    // A blast reaches a chest only after a delay. Without this wait the key count would be checked
    // before a second opening could happen.
    m.world().StepSeconds(0.5);
    EXPECT_EQ(chest->KeysHandedOver, 1);
}

// Takes one shot through each way an impact is chosen: none for the tag, the surface's own pool,
// the perk's pool in place of both dirt and blood, and blood again once the perk is cleared.
TEST_F(Shots, ImpactsComeFromTheirPoolsOrThePerksPoolAndIgnoreImpactGetsNone) {
    auto& pools = impacts->ImpactPools;
    Wall(At(0, 0, 20), "IgnoreImpact");
    const int dirt = Cursor(pools.DirtImpactPool);
    Shoot(At(0, 0, 20), WeaponType::Pistol);
    EXPECT_EQ(Cursor(pools.DirtImpactPool), dirt) << "IgnoreImpact";

    // The second wall stands 30 to the side, so the shot at it passes clear of the tagged wall.
    Wall(At(30, 0, 20));
    const Vector3 end = Shoot(At(30, 0, 20), WeaponType::Pistol);
    ASSERT_EQ(Cursor(pools.DirtImpactPool), dirt + 1);
    // The cursor has just moved to this slot, so this is the puff the shot placed. It must lie at
    // the point Fire returned.
    GameObject* puff = pools.DirtImpactPool->ObjectPool[static_cast<size_t>(dirt + 1)].get();
    EXPECT_TRUE(puff->activeSelf());
    EXPECT_LT(Vector3::Distance(puff->transform()->position(), end), 0.001f);

    // While a perk is in use its impact replaces every other.
    impacts->SetBulletPerk(PerkBulletType::Fire);
    const int fire = Cursor(pools.FireBulletImpact);
    const int blood = Cursor(pools.BloodImapctPool);
    Shoot(At(30, 0, 20), WeaponType::Pistol);
    EXPECT_EQ(Cursor(pools.DirtImpactPool), dirt + 1);
    EXPECT_EQ(Cursor(pools.FireBulletImpact), fire + 1);
    // Health of 500 keeps the target alive through both body shots. A corpse gives no blood, which
    // would spoil the last check.
    AiScriptBase* target = Enemy(At(-30, -1.5f, 20), 500.0f);
    Shoot(Body(target), WeaponType::Pistol);
    EXPECT_EQ(Cursor(pools.BloodImapctPool), blood) << "the perk impact replaces the blood";
    // The wall shot took the first fire impact and the body shot took two more, which makes three
    // since the cursor was read.
    EXPECT_EQ(Cursor(pools.FireBulletImpact), fire + 3) << "one free, one in the blood's place";
    impacts->SetBulletPerk(PerkBulletType::None);
    Shoot(Body(target), WeaponType::Pistol);
    EXPECT_EQ(Cursor(pools.BloodImapctPool), blood + 1);
    EXPECT_EQ(pools.BloodImapctPool->ObjectPool[static_cast<size_t>(blood + 1)]
                  ->transform()
                  ->parent()
                  ->gameObject()
                  ->name,
              "Hips")
        << "blood sticks to the part it hit";
}

// No agent is added here, so the marker count covers just the agents the mission spawned. A marker
// given to a civilian would break the equality.
TEST_F(Shots, TheMissionHudKnowsItsBaseAndMarksEveryTargetButCivilians) {
    EXPECT_NEAR(hud->ScreenClampXValue, 1280.0f, 1.0f) << "the laid-out base, in canvas units";
    EXPECT_NEAR(hud->ScreenClampYValue, 720.0f, 1.0f);
    const size_t targets = m.Agents(AiType::Enemy).size() + m.Agents(AiType::Vip).size() +
                           m.Agents(AiType::Boss).size();
    EXPECT_EQ(hud->MyHudUis.size(), targets);
}

// The two damage values differ on purpose: 250 health less the head damage of 100 leaves 150,
// while the number on screen reads the body damage of 30.
TEST_F(Shots, AHeadHitShowsTheBodyDamageAndAppliesTheHeadDamage) {
    AiScriptBase* target = Enemy(At(0, -1.5f, 15), 250.0f);
    // Unlike the impact pools, this index names the slot to be used next. The number shown by the
    // shot is therefore found at the old index, and the index moves on afterwards.
    const int number = hud->HitDamageTextListIndex;
    Shoot(Head(target), WeaponType::Pistol, 30, 100);
    EXPECT_FLOAT_EQ(target->CurrentHealth, 150.0f);
    DamageTextToShow* shown = hud->HitDamageTextList[static_cast<size_t>(number)].get();
    EXPECT_EQ(shown->DamageShow->GetComponent<engine::Text>()->text, "30");
    // Civilians are no targets: no number.
    AiScriptBase* civilian = Agent(prefabs::Civilian(), AiType::Civilian, At(5, -1.5f, 15), 1);
    Shoot(Body(civilian), WeaponType::Pistol);
    // Still one more than before both shots: the civilian's hit killed it but used no slot.
    EXPECT_EQ(hud->HitDamageTextListIndex, number + 1);
    EXPECT_TRUE(civilian->IsDead);
}

// The soldier is shot first because the alarm stays off after its death, which leaves the flag
// clear for the civilian's turn. With 20 health a single body shot of 30 kills it.
TEST_F(Shots, ACivilianKillRaisesTheAlarmAMomentLaterAOneShotSoldierKillDoesNot) {
    GameManager& gm = m.game();
    ASSERT_FALSE(gm.EnemiesAlerted);
    AiScriptBase* soldier = Enemy(At(0, -1.5f, 15), 20.0f);
    Shoot(Body(soldier), WeaponType::Pistol);
    ASSERT_TRUE(soldier->IsDead);
    // Twice the delay of a civilian's alarm, so an alarm wrongly raised by the soldier would have
    // shown by now.
    m.world().StepSeconds(0.5);
    EXPECT_FALSE(gm.EnemiesAlerted) << "a dead soldier raises nothing";
    AiScriptBase* civilian = Agent(prefabs::Civilian(), AiType::Civilian, At(40, -1.5f, 15), 1);
    Shoot(Body(civilian), WeaponType::Pistol);
    ASSERT_TRUE(civilian->IsDead);
    // The alarm is delayed, so it must still be off right after the shot.
    EXPECT_FALSE(gm.EnemiesAlerted);
    m.world().StepSeconds(0.3);
    EXPECT_TRUE(gm.EnemiesAlerted) << "0.25 s after a civilian's death";
    // One more frame lets the agents react to the alarm that the manager has just raised.
    m.world().Step();
    for (AiScriptBase* ai : m.Agents(AiType::Enemy))
        if (!ai->IsDead) {
            EXPECT_TRUE(ai->IsAlerted) << "every living agent follows";
        }
}

TEST_F(Shots, ShootingACorpseGivesNoBloodButShowsTheHeadShotAndPushesThePart) {
    AiScriptBase* target = Enemy(At(0, -1.5f, 15));
    GameObject* head = target->DeployedBody->transform()->Find("Hips/Spine/Head")->gameObject();
    auto* part = head->GetComponent<engine::Rigidbody>();
    // Head aims at a fixed height above the root, so the head must not sink away once the agent is
    // dead.
    part->SetUseGravity(false);
    m.Kill(target);
    ASSERT_TRUE(target->IsDead);
    auto& pools = impacts->ImpactPools;
    // These values are read after the kill, so anything the killing itself used up is not counted
    // against the shot at the corpse.
    const int blood = Cursor(pools.BloodImapctPool);
    const int pond = Cursor(pools.BloodPondPool);
    const int number = hud->HitDamageTextListIndex;
    const int label = hud->HeadShotListIndex;
    fm->BulletPushForce = 10.0f;
    Shoot(Head(target), WeaponType::Pistol);
    EXPECT_EQ(Cursor(pools.BloodImapctPool), blood);
    EXPECT_EQ(Cursor(pools.BloodPondPool), pond);
    EXPECT_EQ(hud->HitDamageTextListIndex, number) << "no number for the dead";
    EXPECT_EQ(hud->HeadShotListIndex, label + 1);
    // The shot runs along +z, so a push in its direction gives a positive z velocity.
    EXPECT_GT(part->velocity().z, 0.0f) << "pushed along the shot";
}

// The head damage of 100 equals the default health, so the shot brings it to exactly zero, which
// must count as dead.
TEST_F(Shots, AKillingHeadShotBleedsPoolsAndShowsTheLabel) {
    AiScriptBase* target = Enemy(At(0, -1.5f, 15));
    auto& pools = impacts->ImpactPools;
    const int pond = Cursor(pools.BloodPondPool);
    const int label = hud->HeadShotListIndex;
    Shoot(Head(target), WeaponType::Pistol, 30, 100);
    ASSERT_TRUE(target->IsDead);
    // Counterpart of the corpse test: a shot that kills does place a blood pool, while one at an
    // agent already dead does not.
    EXPECT_EQ(Cursor(pools.BloodPondPool), pond + 1);
    ASSERT_NE(target->DeployedBody, nullptr);
    EXPECT_EQ(pools.BloodPondPool->ObjectPool[static_cast<size_t>(pond + 1)]->transform()->parent(),
              target->DeployedBody->transform())
        << "under the body, not the agent's root";
    EXPECT_EQ(hud->HeadShotListIndex, label + 1);
}

// The rifle's last kill flies the kill camera's bullet (KillCameraTest); the pistol's is applied
// at once, seen from the far camera.
TEST(LastKill, WithThePistolSendsTheCameraFarAndIsAppliedAtOnce) {
    const Vector3 origin(600.0f, 40.0f, 600.0f);
    for (WeaponType weapon : {WeaponType::Pistol}) {
        MissionHarness mission({.mission = 0});
        ASSERT_TRUE(mission.StepUntilReady());
        GameManager& gm = mission.game();
        FiringManager* f = FiringManager::instance.get();
        f->inaccuracy = 0.0f;
        // Leaves the mission one kill short, so the next death is taken as the last.
        gm.TotalKills = gm.TotalEnemies - 1;
        GameObject* go = engine::Object::Instantiate(
            prefabs::Enemy(), origin + Vector3(0, -1.5f, 15), engine::Quaternion::identity);
        auto* target = go->GetComponent<AiScriptBase>();
        // Health of 20 is below the body damage of 30, so one shot is enough.
        target->SetVarientToUse(0, 0, 20.0f, nullptr, AiType::Enemy, HudUiTypes::Enemy, 30, false);
        engine::Transform* cam = f->PlayerCamera->transform();
        cam->SetPosition(origin);
        cam->SetRotation(engine::Quaternion::LookRotation(target->transform()->position() +
                                                          Vector3(0, 0.8f, 0) - origin));
        const Vector3 hit = f->Fire(30, 100, weapon);
        EXPECT_TRUE(target->IsDead) << static_cast<int>(weapon);
        CiniCameraController* cini = CiniCameraController::instance.get();
        EXPECT_FALSE(cini->IsCameraPosHolderClose);
        // The far camera sits halfway along the shot: for a hit about 15 away it stands about 7.5
        // in front of the shooter.
        EXPECT_LT(Vector3::Distance(cini->CameraFarPos->position(), (origin + hit) * 0.5f), 0.001f);
        EXPECT_GT(Vector3::Dot(cini->CameraFarPos->forward(), (hit - origin).normalized()), 0.999f)
            << "looks at the kill";
        // Valid points run from 0 to size minus one, so an index equal to the size means no point
        // is left to walk to.
        EXPECT_EQ(mission.player().MoveIndex, static_cast<int>(mission.player().MovePoints.size()))
            << "the route is over";
        EXPECT_FALSE(f->SlowMotionBulletObject->gameObject()->activeSelf())
            << "no bullet flies for the pistol";
        // The body of the last kill stays for the kill camera's view.
        engine::Ref<GameObject> body(go);
        mission.world().StepSeconds(6.0);
        EXPECT_TRUE(body) << static_cast<int>(weapon);
    }
}

// Guards against a mission that gets stuck: the first point's quota is met before the player
// arrives, so no kill is left to make there that could send the player on.
TEST(Walk, AKillBeforeTheFirstPositionStillLetsTheMissionBeWon) {
    MissionHarness mission({.mission = 0});
    // StartPlay is used because StepUntilReady would settle the player at the first point, and the
    // kills have to come before that.
    ASSERT_TRUE(mission.StartPlay());
    ControllerManager& c = mission.player();
    ASSERT_EQ(c.MoveIndex, 0);
    // Meet point 0's quota while the player is still on the way there.
    const int quota = c.MovePoints[0]->NumberOfEnemies;
    int killed = 0;
    for (AiScriptBase* ai : mission.Agents(AiType::Enemy))
        if (ai->MovePointCheckId == 0 && killed < quota) {
            mission.Kill(ai);
            ++killed;
        }
    // Without enough agents at point 0 the quota would stay open and the test would not reach the
    // case it is about.
    ASSERT_EQ(killed, quota);
    // The player arrives, finds nothing left to shoot there and walks on; then every other
    // point is cleared in turn until the mission is won.
    const int frames = mission.world().StepUntil(
        [&] {
            if (mission.game().gameplayState == GameplayState::Won) return true;
            // Kills only while the player stands ready at a point. A pending move means that point
            // is already cleared, and killing on would take agents the point no longer needs.
            if (!c.Moving && c.CanShoot && c.MoveIndex > 0 &&
                !c.IsInvoking("MoveToNextPoint_Delayed"))
                for (AiType kind : {AiType::Enemy, AiType::Vip})
                    for (AiScriptBase* ai : mission.Agents(kind))
                        if (!ai->IsDead && ai->MovePointCheckId == c.MoveIndex - 1) {
                            // One kill per frame, then back to stepping, so the game can react and
                            // the conditions above are checked afresh. MoveIndex is already one
                            // ahead of the point the player stands at: at point 0 it reads 1.
                            mission.Kill(ai);
                            return false;
                        }
            return false;
        },
        60 * 120);
    // The wait gives up after 7200 frames with a negative result, and the message then names the
    // point where the player stopped.
    EXPECT_GE(frames, 0) << "stuck at point " << c.MoveIndex - 1;
    EXPECT_EQ(mission.game().gameplayState, GameplayState::Won);
}

}  // namespace
