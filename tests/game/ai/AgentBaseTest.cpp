/*
 * Puts AI agents into a started mission and checks their bodies, damage intake, perk effects,
 * awareness and sounds. A test either picks agents the mission deployed or places a loose one far
 * away, where only the effects under test should act on it. It then hits, kills or alarms the
 * agent and steps the world to let timed effects play out. A check made right after a call sees
 * only what that call did at once, while the stepped durations are chosen to fall just before or
 * just after a deadline. Play has to be started before agents are fetched or placed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiIK.h"
#include "game/ai/AiWeaponData.h"
#include "game/ai/BossAi.h"
#include "game/ai/BulletMoveTowardsPoint.h"
#include "game/ai/CharacterAnimRunSoundHelper.h"
#include "game/ai/CivilianAi.h"
#include "game/ai/EnemyAi.h"
#include "game/core/GameManager.h"
#include "game/core/LevelObjectsSpawner.h"
#include "game/player/ControllerManager.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/MissionHarness.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::MissionHarness;

namespace {

// An agent placed far off the fixture's ground, set up by hand: no route, so its routines
// idle and only the base's rules act.
template <class TAi>
TAi* Loose(const engine::Prefab& prefab, AiType kind, float health, Vector3 at) {
    GameObject* go = engine::Object::Instantiate(prefab, at, engine::Quaternion::identity);
    // TAi may also be the common base class, as in the damage table, where a single loop handles
    // every kind of agent.
    auto* ai = go->GetComponent<TAi>();
    // Civilians have no case of their own and get the enemy marker.
    const HudUiTypes marker = kind == AiType::Boss  ? HudUiTypes::Boss
                              : kind == AiType::Vip ? HudUiTypes::Vip
                                                    : HudUiTypes::Enemy;
    ai->SetVarientToUse(0, 0, health, nullptr, kind, marker, 30.0f, false);
    return ai;
}

// The default spot suits a single agent. Tests that place a second one pass another position so
// the two do not overlap.
EnemyAi* LooseSoldier(float health, Vector3 at = Vector3(500, 0, 500)) {
    return Loose<EnemyAi>(prefabs::Enemy(), AiType::Enemy, health, at);
}

// Returns the first box of the wanted sort, or null when the body has none. The body still owns
// the box.
AiHitBox* HitBox(AiScriptBase* ai, bool head) {
    for (const auto& box : ai->DeployedBody->myBodyPartsHitBoxs)
        if (box->IsHead == head) return box.get();
    return nullptr;
}

TEST(AgentBody, TheBodyComesFromItsTemplateWithOneLookPartPerSlotAndItsGuns) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    for (AiScriptBase* ai : m.Agents(AiType::Enemy)) {
        AIBodyHelperScript* body = ai->DeployedBody.get();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->transform()->parent(), ai->transform());
        EXPECT_GE(body->myBodyParts.size(), 5u) << "a ragdoll of several jointed bones";
        EXPECT_EQ(body->myBodyPartsHitBoxs.size(), body->myBodyParts.size());
        for (const auto& box : body->myBodyPartsHitBoxs)
            EXPECT_EQ(box->myAi.get(), ai);
        const BodyVariants& look = body->BodyPresetInUse.BodyVariantData;
        // Pointers to the four lists let one loop check them all without copying. Every part of a
        // slot exists on the body, and the active flag alone decides which is shown.
        for (const auto* slot : {&look.Hair, &look.Face, &look.Body, &look.Shoes}) {
            int shown = 0;
            for (const auto& part : *slot)
                shown += part->activeSelf() ? 1 : 0;
            EXPECT_EQ(shown, 1) << "one part of each slot";
        }
        ASSERT_TRUE(ai->myVarientWeapon);
        EXPECT_EQ(ai->myVarientWeapon->transform()->parent(), body->RightHandPos.get());
        // A soldier with two guns has no free hand, so the left hand's grip target is checked only
        // for the others.
        if (ai->Is2HandedEnemy) {
            ASSERT_TRUE(ai->myVarientWeapon_Left_For2HandedEnemyOnly);
            EXPECT_EQ(ai->myVarientAnimator->GetFloat("weapon_type"), 1.0f);
        } else {
            EXPECT_EQ(body->IkScript->LeftHandObj.get(), ai->myVarientWeapon->LeftHandIK.get())
                << "the free hand grips the gun";
        }
    }
}

TEST(AgentBody, UnarmedKindsCarryNoGun) {
    MissionHarness v({.mission = 0});
    ASSERT_TRUE(v.StartPlay());
    for (AiType kind : {AiType::Vip, AiType::Civilian})
        for (AiScriptBase* ai : v.Agents(kind)) {
            // The agent and its body each carry a weapon flag of their own, and the two must
            // agree.
            EXPECT_FALSE(ai->HasWeapon);
            EXPECT_FALSE(ai->DeployedBody->WeaponInHand);
        }
}

TEST(AgentBody, DeathDropsGunsAndRagdollKeepsTheRootAndHidesLater) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    AiScriptBase* ai = nullptr;
    // Keeps the last match. A soldier with two guns is needed so that both drops can be checked.
    for (AiScriptBase* a : m.Agents(AiType::Enemy))
        if (a->Is2HandedEnemy) ai = a;
    ASSERT_NE(ai, nullptr);
    // These references are taken before the kill, so the later checks do not depend on what a dead
    // agent still points to.
    engine::Ref<AIBodyHelperScript> body = ai->DeployedBody;
    engine::Ref<AiWeaponData> right = ai->myVarientWeapon;
    engine::Ref<AiWeaponData> left = ai->myVarientWeapon_Left_For2HandedEnemyOnly;
    engine::Ref<engine::Transform> anchor = ai->HudFollowPoint;
    m.Kill(ai);
    EXPECT_TRUE(ai->IsDead);
    EXPECT_EQ(body->transform()->parent(), nullptr) << "the body is left in the world";
    EXPECT_FALSE(body->myAnimator->enabled());
    for (const auto& part : body->myBodyParts)
        EXPECT_FALSE(part->isKinematic());
    for (const auto& gun : {right, left}) {
        EXPECT_FALSE(gun->IsGunActive);
        EXPECT_EQ(gun->transform()->parent(), nullptr);
    }
    EXPECT_FALSE(ai->myNavAgent->enabled()) << "navigation off";
    EXPECT_EQ(anchor->parent(), ai->transform()) << "the marker anchor stays with the agent";
    EXPECT_FALSE(anchor->gameObject()->activeSelf()) << "and points at nothing";
    engine::Transform* head = body->transform()->Find("Hips/Spine/Head");
    engine::Transform* spine = body->transform()->Find("Hips/Spine");
    // Height and neck length are read before any time passes, as the standing pose to compare the
    // fallen body with.
    const float standing = head->position().y;
    const float neck = Vector3::Distance(head->position(), spine->position());
    m.world().StepSeconds(3.0);
    EXPECT_LT(head->position().y, standing - 0.8f) << "the body falls";
    EXPECT_NEAR(Vector3::Distance(head->position(), spine->position()), neck, 0.15f)
        << "its bones hang together";
    // Together with the 3 seconds above this makes 5.2, just past the 5 second hiding delay.
    m.world().StepSeconds(2.2);
    EXPECT_FALSE(right->gameObject()->activeSelf()) << "a dropped gun hides 5 s later";
    EXPECT_FALSE(body->gameObject()->activeSelf()) << "a hideable body too";
    EXPECT_TRUE(ai->gameObject()) << "the root stays";
}

TEST(AgentDamage, IntakeByKindAndTheDeadIgnoreHits) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    // One row is one hit of 30 body damage and 100 head damage. The field left is the health that
    // remains, which stops at 0.
    struct Case {
        const char* what;
        AiType kind;
        bool head, explosive;
        float health, left;
        bool killable;  // CheckKillableDamge(30, 100) on that box
    };
    // The health values show which damage counted. A soldier's 200 falls to 170 by the body amount
    // and to 100 by the head amount, and a blast takes all 200 although neither amount is that
    // large. The VIP has 90, which 30 could not finish but 100 does. The civilian has 1 and dies
    // from the hit, yet is never reported as killable.
    const Case cases[] = {
        {"soldier body", AiType::Enemy, false, false, 200, 170, false},
        {"soldier head takes the head damage", AiType::Enemy, true, false, 200, 100, false},
        {"soldier blast takes all", AiType::Enemy, false, true, 200, 0, false},
        {"boss head takes the body damage", AiType::Boss, true, false, 200, 170, false},
        {"boss blast takes the passed damage", AiType::Boss, false, true, 200, 170, false},
        {"boss killable only by body damage", AiType::Boss, true, false, 30, 0, true},
        {"VIP killable by the head damage", AiType::Vip, true, false, 90, 0, true},
        {"civilian never killable", AiType::Civilian, false, false, 1, 0, false},
    };
    float x = 500;
    for (const Case& c : cases) {
        const engine::Prefab prefab = c.kind == AiType::Boss       ? prefabs::Boss()
                                      : c.kind == AiType::Vip      ? prefabs::Vip()
                                      : c.kind == AiType::Civilian ? prefabs::Civilian()
                                                                   : prefabs::Enemy();
        // Each row moves 10 units further along x, from 510 to 580, so no agent stands inside
        // another.
        auto* ai = Loose<AiScriptBase>(prefab, c.kind, c.health, Vector3(x += 10, 0, 500));
        AiHitBox* box = HitBox(ai, c.head);
        ASSERT_NE(box, nullptr) << c.what;
        // Asked before the hit lands. It must only predict, since the health check below allows
        // for a single hit.
        EXPECT_EQ(box->CheckKillableDamge(30, 100), c.killable) << c.what;
        EXPECT_TRUE(box->GetDamage(30, 100, c.explosive, PerkBulletType::None, true)) << c.what;
        EXPECT_FLOAT_EQ(ai->CurrentHealth, c.left) << c.what;
        // Survivors are done. For the dead, even 1000 damage must not count as a kill, and another
        // hit must be refused.
        if (!ai->IsDead) continue;
        EXPECT_FALSE(box->CheckKillableDamge(1000, 1000)) << c.what;
        EXPECT_FALSE(box->GetDamage(30, 100, false, PerkBulletType::Fire, true)) << c.what;
    }
}

TEST(AgentPerks, FireBurnsInTicksOfAQuarterUntilDeath) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    struct Case {
        float hit, health, tick;
    };
    // A tick is a quarter of the hit, rounded down: 10 gives 2, 3 gives 0 and 50 gives 12.
    for (const Case& c : {Case{10, 100, 2}, Case{3, 100, 0}, Case{50, 100, 12}}) {
        EnemyAi* ai = LooseSoldier(c.health, Vector3(500 + c.hit, 0, 500));
        ai->GetDamage(c.hit, c.hit, false, false, PerkBulletType::Fire, true);
        EXPECT_TRUE(ai->IsPerkEffectOn);
        EXPECT_FALSE(ai->IsPerkEffectWait) << "a burning agent keeps acting";
        EXPECT_TRUE(ai->FireEffectSpawn->gameObject()->activeSelf());
        EXPECT_EQ(ai->FireEffectSpawn->parent(), ai->DeployedBody->SpineForPerkEffect.get());
        // The first tick lands the frame after the hit, then one every 0.25 s.
        m.world().StepSeconds(1.0 + 0.5 / 60.0);
        // Five ticks fit, at 0, 0.25, 0.5, 0.75 and 1 second. The hit of 10 leaves 100 - 10 - 10 =
        // 80, the hit of 3 leaves 97, and the hit of 50 would reach -10 and stops at 0.
        const float expected = std::max(0.0f, c.health - c.hit - 5 * c.tick);
        EXPECT_FLOAT_EQ(ai->CurrentHealth, expected) << c.hit;
        // A tick of 0 takes no health, so that agent would burn on without dying and is left out.
        if (c.tick > 0) {
            // The slowest case has 80 health left and loses 2 every quarter second, so it needs 40
            // ticks, or 10 seconds.
            m.world().StepSeconds(12.0);
            EXPECT_TRUE(ai->IsDead) << "fire never goes out before death";
            m.world().StepSeconds(3.1);
            EXPECT_FALSE(ai->FireEffectSpawn->gameObject()->activeSelf())
                << "perk particles go 3 s after death";
        }
    }
}

TEST(AgentPerks, LightningShocksForFourTicksAndDyingFrozenBreaksTheIce) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    EnemyAi* shocked = LooseSoldier(500);
    shocked->GetDamage(100, 100, false, false, PerkBulletType::Lighting, true);
    EXPECT_TRUE(shocked->IsPerkEffectWait);
    EXPECT_TRUE(shocked->myVarientAnimator->GetBool("Electric"));
    EXPECT_FALSE(shocked->DeployedBody->IkScript->IsActive) << "hands let go while shocked";
    // A second perk hit starts nothing new and plays no hurt sound.
    shocked->GetDamage(10, 10, false, false, PerkBulletType::Fire, true);
    // The second hit still costs its 10 health, as the sum below shows. Only its fire is refused,
    // because one perk effect is already running.
    EXPECT_FALSE(shocked->FireEffectSpawn->gameObject()->activeSelf());
    for (const auto& s : shocked->HurtSoundsList)
        EXPECT_FALSE(s->activeSelf());
    m.world().StepSeconds(2.0);
    // The result is 370. Each tick is a twentieth of the first hit, and the later hit of 10 does
    // not change the tick.
    EXPECT_FLOAT_EQ(shocked->CurrentHealth, 500 - 100 - 10 - 4 * 5) << "four ticks of 100 / 20";
    EXPECT_FALSE(shocked->IsPerkEffectOn);
    EXPECT_FALSE(shocked->myVarientAnimator->GetBool("Electric"));
    EXPECT_TRUE(shocked->DeployedBody->IkScript->IsActive);

    // Dying frozen breaks the ice with the kill animation.
    EnemyAi* frozen = LooseSoldier(100, Vector3(520, 0, 500));
    // A hit of 1 leaves the soldier alive with 99 health, so the kill that follows finds it still
    // frozen.
    frozen->GetDamage(1, 1, false, false, PerkBulletType::Ice, true);
    m.Kill(frozen);
    m.world().StepSeconds(0.6);
    EXPECT_TRUE(frozen->IceEffectAnim->GetCurrentAnimatorStateInfo(0).IsName("BreakKill"));
    // The wait ends with the death, well before the roughly five seconds that ice holds a living
    // soldier.
    EXPECT_FALSE(frozen->IsPerkEffectWait);
}

TEST(AgentPerks, IcePausesEveryRoutineForItsDuration) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    // Ice: a frozen soldier's alert routine does not run to cover until the ice breaks.
    AiScriptBase* soldier = nullptr;
    // Needs a soldier with a cover to run to, because the last check proves the thaw by its
    // movement.
    for (AiScriptBase* ai : m.Agents(AiType::Enemy))
        if (ai->HasCover && !ai->Is2HandedEnemy) soldier = ai;
    ASSERT_NE(soldier, nullptr);
    m.world().StepSeconds(0.5);
    const Vector3 at = soldier->transform()->position();
    soldier->GetDamage(1, 1, false, false, PerkBulletType::Ice, true);
    EXPECT_TRUE(soldier->IsPerkEffectWait);
    EXPECT_TRUE(soldier->IceEffectSpawn->gameObject()->activeSelf());
    // The ice has no parent: it stands in the world and not under the agent.
    EXPECT_EQ(soldier->IceEffectSpawn->parent(), nullptr);
    // Stops shortly before the ice breaks. The 0.4 seconds below bring the total to 5.2, by which
    // time it must have broken.
    m.world().StepSeconds(4.8);
    EXPECT_TRUE(soldier->IsAlerted) << "hit a moment ago";
    EXPECT_LT(Vector3::Distance(soldier->transform()->position(), at), 0.05f) << "frozen";
    m.world().StepSeconds(0.4);
    EXPECT_FALSE(soldier->IsPerkEffectWait);
    EXPECT_EQ(soldier->myNavAgent->speed, soldier->Run_MoveSpeed);
    m.world().StepSeconds(2.0);
    auto* nav = soldier->myNavAgent.get();
    // The message prints the navigation state, so a failure shows whether the path, the mesh or
    // the stop flag held the soldier back.
    EXPECT_GT(Vector3::Distance(soldier->transform()->position(), at), 0.5f)
        << "off to cover: stopped " << nav->isStopped << " enabled " << nav->enabled() << " path "
        << nav->hasPath() << " on mesh " << nav->isOnNavMesh() << " dest " << nav->destination().x
        << "," << nav->destination().z << " at " << at.x << "," << at.z << " can move "
        << soldier->CanMove << " speed " << nav->speed;
}

TEST(AgentPerks, TheBossTakesOnlyTheHitAndHurtSoundsCycle) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    auto* boss = Loose<BossAi>(prefabs::Boss(), AiType::Boss, 500, Vector3(500, 0, 520));
    for (PerkBulletType perk :
         {PerkBulletType::Fire, PerkBulletType::Ice, PerkBulletType::Lighting}) {
        // Each perk comes with 10 damage, so three hits take 500 to 470. The two seconds that
        // follow would reveal any tick.
        boss->GetDamage(10, 10, true, false, perk, true);
        EXPECT_FALSE(boss->IsPerkEffectOn);
    }
    m.world().StepSeconds(2.0);
    EXPECT_FLOAT_EQ(boss->CurrentHealth, 470.0f);

    EnemyAi* soldier = LooseSoldier(500);
    ASSERT_EQ(soldier->HurtSoundsList.size(), 2u);
    EXPECT_EQ(soldier->HurtSoundsList[1]->name, "Enemy Hurt Sound (1)");
    ASSERT_EQ(soldier->DeathSoundsList.size(), 1u);
    // Two sounds taken in turn, so the third hit wraps round to the first.
    const int order[] = {0, 1, 0};
    for (int expected : order) {
        // All sounds are switched off before each hit, so an active one can only have been started
        // by that hit.
        for (const auto& s : soldier->HurtSoundsList)
            s->SetActive(false);
        soldier->GetDamage(1, 1, false, false, PerkBulletType::None, true);
        EXPECT_TRUE(soldier->HurtSoundsList[static_cast<size_t>(expected)]->activeSelf());
    }
    m.Kill(soldier);
    EXPECT_TRUE(soldier->DeathSoundsList[0]->activeSelf());
}

TEST(AgentAwareness, SuspicionRunsToTheSpotLooksDownAndRaisesTheAlert) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    AiScriptBase* soldier = m.Agents(AiType::Enemy)[0];
    const Vector3 spot = soldier->transform()->position() + Vector3(4, 0, 0);
    soldier->SetSuspicious(true, spot);
    // Yields a negative value if the soldier has not arrived within 600 steps. Distance is
    // measured on the ground plane only, so a difference in height does not matter.
    const int reach = m.world().StepUntil(
        [&] {
            const Vector3 p = soldier->transform()->position();
            return std::hypot(p.x - spot.x, p.z - spot.z) <= 1.0f;
        },
        600);
    ASSERT_GE(reach, 0);
    EXPECT_TRUE(soldier->DeployedBody->SupsiciousIcon->activeSelf());
    EXPECT_FALSE(soldier->IsAlerted);
    // The look down lasts between 1.8 and 2.2 seconds after arrival, and the two checks stand on
    // either side of its end.
    m.world().StepSeconds(1.8);
    EXPECT_FALSE(m.game().EnemiesAlerted) << "still looking down";
    m.world().StepSeconds(0.4);
    EXPECT_TRUE(m.game().EnemiesAlerted) << "the look ends in the alert";
    // The alert is raised on the game first, and one more step lets every agent take it up.
    m.world().Step();
    for (AiType kind : {AiType::Enemy, AiType::Boss})
        for (AiScriptBase* ai : m.Agents(kind))
            EXPECT_TRUE(ai->IsAlerted);
}

TEST(AgentAwareness, TheMarkerShowsOnlyWhileThePlayerStandsAtTheAgentsPoint) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    AiScriptBase* near = nullptr;
    AiScriptBase* far = nullptr;
    // The conditional picks which pointer is assigned, so each ends up with the last agent of its
    // group: near for point 0, far for any other.
    for (AiScriptBase* ai : m.Agents(AiType::Enemy))
        (ai->MovePointCheckId == 0 ? near : far) = ai;
    ASSERT_TRUE(near && far);
    m.world().Step();
    // Even the agent belonging to point 0 stays unmarked until the player has stopped there.
    EXPECT_FALSE(near->HudFollowPoint->gameObject()->activeSelf()) << "the player is walking";
    ASSERT_TRUE(m.StepUntilReady());
    m.world().Step();
    EXPECT_TRUE(near->HudFollowPoint->gameObject()->activeSelf());
    EXPECT_FALSE(far->HudFollowPoint->gameObject()->activeSelf()) << "engaged from point 1";
}

}  // namespace

namespace {

TEST(AgentBody, TheHealthBarFillsByHealthAndPlaysItsHitAndUnknownParametersAreNamed) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    EnemyAi* ai = LooseSoldier(200);
    AIBodyHelperScript* body = ai->DeployedBody.get();
    EXPECT_FLOAT_EQ(body->HealthFill->fillAmount(), 1.0f);
    EXPECT_FALSE(body->HealthFillBaseAnim->isPlaying());
    ai->GetDamage(50, 50, false, false, PerkBulletType::None, true);
    // 150 of 200 health is left, so the bar fills to 0.75.
    EXPECT_FLOAT_EQ(body->HealthFill->fillAmount(), 0.75f);
    EXPECT_TRUE(body->HealthFillBaseAnim->isPlaying());
    // A name the animator lacks brings only a warning, as the end of this test shows, so each one
    // is checked here by hand.
    for (const char* name :
         {"get_hit", "aim", "alarm", "look_down", "roll", "weapon_type", "Electric",
          "ElectricStart", "Wait", "speed", "cover_direction", "cover_height"})
        EXPECT_TRUE(ai->myVarientAnimator->HasParameter(name)) << name;
    EXPECT_TRUE(ai->IceEffectAnim->HasParameter("BreakIce"));
    EXPECT_TRUE(ai->IceEffectAnim->HasParameter("BreakIce_Kill"));
    // Capturing starts just before the unknown name is used, so the warning found must come from
    // that call.
    testing_support::LogCapture log;
    ai->SetAnimBool("crouch", true);
    EXPECT_TRUE(log.Contains("'crouch'", engine::LogLevel::Warning));
}

TEST(RunSounds, OneSoundPerClipPlayedInTurn) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    GameObject* go = m.world().Create("Runner");
    auto* helper = go->AddComponent<CharacterAnimRunSoundHelper>();
    // The prefab and the clips are set before the first step, since the list of sounds is expected
    // right after it.
    helper->AudioSourcePrefab = prefabs::AudioSourcePlayer();
    // The same clip is given twice on purpose: sounds are made per entry and duplicates are not
    // merged.
    helper->RunnerSounds = {engine::AudioClip::Find("FootStep"),
                            engine::AudioClip::Find("FootStep")};
    m.world().Step();
    ASSERT_EQ(helper->RunnerSoundsList.size(), 2u);
    EXPECT_EQ(helper->RunnerSoundsList[1]->name, "Player Run Sound (1)");
    const int order[] = {0, 1, 0};
    for (int expected : order) {
        // Silences all of them first, so the active one is known to come from this call.
        for (const auto& s : helper->RunnerSoundsList)
            s->SetActive(false);
        helper->CreateRunnerSound();
        EXPECT_TRUE(helper->RunnerSoundsList[static_cast<size_t>(expected)]->activeSelf());
    }
}

}  // namespace
