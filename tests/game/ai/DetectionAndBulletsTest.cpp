/*
 * Checks the aiming dot's reaction to what lies ahead of the camera, and an AI gun's pooled
 * bullets and sounds. Both tests build their objects around x 300, z 300 inside a running mission
 * and read public state after stepping the world. The dot's state is followed from nothing ahead,
 * to a live enemy, to its body, to looking away; the gun goes through hits, misses, pool reuse and
 * finally being dropped, which has to come last because it shows nothing afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AIBodyHelperScript.h"
#include "game/ai/AiWeaponData.h"
#include "game/ai/BulletMoveTowardsPoint.h"
#include "game/ai/EnemyAi.h"
#include "game/ai/EnemyDetectionSystem.h"
#include "game/core/GameManager.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/game/ai/FireProbe.h"
#include "tests/support/game/MissionHarness.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::MissionHarness;

namespace {

TEST(AimDot, ColoursTheCentreOnALiveTargetAndKeepsItOverTheDead) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StepUntilReady());
    GameObject* eye = m.world().Create("Eye");
    eye->transform()->SetPosition(Vector3(300, 1.6f, 300));
    auto* dot = eye->AddComponent<EnemyDetectionSystem>();
    dot->PlayerCamera = eye->transform();
    dot->range = 50;
    // Limits detection to the enemy layer, so objects on other layers do not count as targets.
    dot->mask = layers::Bit(layers::Enemy);
    dot->HitColor = engine::Color(1, 0, 0, 1);
    GameObject* centre = GameObject::Create<engine::RectTransform>("Centre");
    auto* image = centre->AddComponent<engine::Image>();
    dot->AimCenterItems = {image};
    m.world().Step();
    EXPECT_EQ(dot->CurrentDetectionState, EnemyDetectionEnums::Idle);

    // Ten units straight ahead of the unrotated eye, well inside its range of 50.
    GameObject* go = engine::Object::Instantiate(prefabs::Enemy(), Vector3(300, 0, 310),
                                                 engine::Quaternion::identity);
    auto* ai = go->GetComponent<EnemyAi>();
    ai->SetVarientToUse(0, 0, 100, nullptr, AiType::Enemy, HudUiTypes::Enemy, 10, false);
    m.world().StepFrames(2);
    EXPECT_EQ(dot->CurrentDetectionState, EnemyDetectionEnums::Hitting);
    EXPECT_EQ(image->color, dot->HitColor);
    m.Kill(ai);
    m.world().Step();
    EXPECT_EQ(dot->CurrentDetectionState, EnemyDetectionEnums::Hitting) << "a body changes nothing";
    // Half a turn puts the body behind the eye. Only now does the dot fall back to idle, so it is
    // looking away that clears the colour, not the death.
    eye->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    m.world().Step();
    EXPECT_EQ(dot->CurrentDetectionState, EnemyDetectionEnums::Idle);
    EXPECT_EQ(image->color, dot->NormalColor);
}

TEST(AiGun, BulletsFlyFromTheMuzzleAndGoBackToThePoolSwitchedOff) {
    MissionHarness m({.mission = 3});
    ASSERT_TRUE(m.StartPlay());
    GameObject* go = engine::Object::Instantiate(
        prefabs::AiWeapon(AIWeaponTypes::Ak47), Vector3(300, 1, 300), engine::Quaternion::identity);
    auto* gun = go->GetComponent<AiWeaponData>();
    m.world().Step();
    ASSERT_EQ(gun->BulletForShowCasingList.size(), 10u);
    ASSERT_EQ(gun->WeaponFireSoundsList.size(), 10u);
    EXPECT_EQ(gun->BulletForShowCasingList[3]->name, "Bullet (3)");
    for (const auto& b : gun->BulletForShowCasingList)
        EXPECT_FALSE(b->activeSelf());

    // The targets sit on either side of the 20-unit flight limit: this one is 5 units from the
    // gun, the other 60.
    GameObject* near = m.world().Create("Near");
    near->transform()->SetPosition(Vector3(300, 1, 305));
    GameObject* far = m.world().Create("Far");
    far->transform()->SetPosition(Vector3(300, 1, 360));
    // The probe starts without an agent and is pointed at the gun directly, as nobody holds it
    // here.
    ai_test::FireProbe fire(nullptr);
    fire.Watch(gun);
    // A hitting burst shows flash and sound only.
    gun->ShowFireEffects({near->transform()}, false);
    m.world().StepSeconds(0.8);
    for (const auto& b : gun->BulletForShowCasingList)
        EXPECT_FALSE(b->activeSelf());
    EXPECT_GE(fire.rounds(), 3);
    EXPECT_LE(fire.rounds(), 5);
    // A miss sends a visible bullet; it switches off on arrival, or after 20 units of flight.
    for (GameObject* target : {near, far}) {
        gun->ShowFireEffects_Once({target->transform()}, true);
        // The index already points at the next slot, so the bullet just fired is one behind it.
        // Adding 9 before the modulo steps back without going negative: index 4 gives 3, and index
        // 0 gives 9.
        auto* bullet =
            gun->BulletForShowCasingList[static_cast<size_t>((gun->IndexOfPoolBullet + 9) % 10)]
                ->GetComponent<BulletMoveTowardsPoint>();
        EXPECT_TRUE(bullet->gameObject()->activeSelf()) << "seen in flight";
        m.world().StepSeconds(0.2);
        EXPECT_TRUE(bullet->Isreached);
        EXPECT_FALSE(bullet->gameObject()->activeSelf());
        const float flown =
            Vector3::Distance(bullet->transform()->position(), bullet->IniTransform);
        // The extra 200/60, about 3.33 units, is one frame of flight at 200 units a second: the
        // limit may be noticed up to a frame late, at 23.33 units at most.
        EXPECT_LE(flown, 20.0f + 200.0f / 60.0f);
        if (target == far) {
            // The far target is 60 units off, so a flight between 20 and 23.33 units shows the
            // bullet was stopped by the limit and not by arriving.
            EXPECT_GT(flown, 20.0f);
        }
    }
    // Eleven sounds: the eleventh reuses the first object.
    gun->IndexOfPoolSound = 0;
    for (int i = 0; i < 11; ++i)
        gun->UseSoundFromPool();
    // From 0, ten uses fill slots 0 to 9 and wrap the index back to 0; the eleventh takes slot 0
    // and leaves it at 1.
    EXPECT_EQ(gun->IndexOfPoolSound, 1);
    // A dropped gun shows nothing.
    gun->LoseGun();
    // The count is compared with its value after the drop. Both calls below ask for a miss, the
    // case that would otherwise send out a visible bullet.
    const int shown = fire.rounds();
    gun->ShowFireEffects({near->transform()}, true);
    gun->ShowFireEffects_Once({near->transform()}, true);
    EXPECT_EQ(fire.rounds(), shown);
    m.world().StepSeconds(5.1);
    EXPECT_FALSE(go->activeSelf()) << "hidden 5 s after the drop";
}

}  // namespace
