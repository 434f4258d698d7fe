/*
 * Pins down the rules for weapons, aiming, hand placement and hits on live objects, from single
 * components up to a whole mission. Tests of one component build a bare TestWorld, while those
 * that need the player, the crosshair or a weapon switch use a MissionHarness. Saved settings
 * outlive a world, so the sensitivity tests begin with a fresh store and fill it, or set the
 * authored values, before the first step reads them. Eased values are checked after a known number
 * of frames, so those expectations depend on the frame length as well as on the speeds.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include <cmath>
#include <set>
#include "common/WeaponDataScriptable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ai/AiHitBox.h"
#include "game/ai/AiScriptBase.h"
#include "game/ai/EnemyAi.h"
#include "game/player/CharacterIK.h"
#include "game/player/CharacterInGameData.h"
#include "game/player/CharacterInGameDataManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/CrossHairAnimatorManager.h"
#include "game/player/WeaponData.h"
#include "game/player/WeaponsCameraRotation.h"
#include "scenes/prefabs/Prefabs.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/MissionHarness.h"

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::GameObject;
using engine::Vector3;
using testing_support::MissionHarness;
using testing_support::TestWorld;

namespace {

// Builds a weapon record in code, so a test picks its own clip size and needs no asset. Any type
// other than Pistol is named as the rifle.
std::shared_ptr<WeaponDataScriptable> Record(WeaponType type, int clip) {
    auto r = std::make_shared<WeaponDataScriptable>();
    r->WeaponName = type == WeaponType::Pistol ? "TestPistol" : "TestRifle";
    r->WeaponTypeIs = type;
    r->WeaponClipSize = clip;
    return r;
}

TEST(Weapons, ActivationFillsTheClipAndPoolsOneHiddenBulletPerRound) {
    TestWorld world;
    auto record = Record(WeaponType::Pistol, 6);
    record->numberOfAmmoInClip = 2;  // what the last mission left
    auto* w = engine::Object::Instantiate(prefabs::Weapon(record))->GetComponent<WeaponData>();
    w->ActivateGun();
    EXPECT_EQ(w->numberOfAmmoInClip(), 6) << "a new mission starts with a full clip";
    ASSERT_EQ(w->BulletForShowCasingList.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        GameObject* b = w->BulletForShowCasingList[static_cast<size_t>(i)].get();
        EXPECT_EQ(b->name, "Bullet (" + std::to_string(i) + ")");
        EXPECT_FALSE(b->activeSelf());
        // Without a parent the pooled bullets stay where they are put and do not move along with
        // the weapon.
        EXPECT_EQ(b->transform()->parent(), nullptr);
    }
    // For the clip of 6 this gives 6 + 3 = 9.
    EXPECT_EQ(w->WeaponSoundsList.size(), 9u) << "clip + 3 sound players";
    // The pool is already filled here. Appending to it instead of rebuilding would leave 12
    // bullets.
    w->ActivateGun();
    EXPECT_EQ(w->BulletForShowCasingList.size(), 6u) << "a second activation rebuilds, no more";
}

TEST(Weapons, ThePistolFlashesAndSendsABulletOnEveryShotTheRifleNever) {
    TestWorld world;
    struct Case {
        WeaponType type;
        bool flash;
    };
    for (Case c : {Case{WeaponType::Pistol, true}, Case{WeaponType::Sniper, false}}) {
        auto* w = engine::Object::Instantiate(prefabs::Weapon(Record(c.type, 3)))
                      ->GetComponent<WeaponData>();
        w->ActivateGun();
        const bool pistol = c.type == WeaponType::Pistol;
        // One shot more than the pool holds, so the pistol's index has to wrap: 0, 1, 2, 0, and it
        // stands at 1 after the fourth shot. The rifle takes no bullet from the pool and its index
        // stays at 0.
        for (int shot = 0; shot < 4; ++shot) {
            // Each shot gets its own end point, z from 10 to 13, so the target checked after the
            // loop can only come from the last one.
            const Vector3 end(0, 0, 10.0f + static_cast<float>(shot));
            w->FireBulletEffects(pistol, end, false, {});
            EXPECT_EQ(w->MuzzleFlashObject->activeSelf(), c.flash) << pistol << " shot " << shot;
            world.StepSeconds(0.2);  // the flash hides itself
            EXPECT_FALSE(w->MuzzleFlashObject->activeSelf());
        }
        EXPECT_EQ(w->IndexOfPoolBullet, pistol ? 1 : 0) << "4 shots over a pool of 3";
        if (pistol) {
            EXPECT_EQ(w->lastBulletTarget, Vector3(0, 0, 13));
            EXPECT_FALSE(w->BulletForShowCasingList[0]->activeSelf()) << "placed, not flown";
        }
    }
}

TEST(Weapons, EachWeaponKeepsItsRoundsAcrossSwitchesWithinAMission) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    WeaponData* pistol = c.PistolInUseData.get();
    WeaponData* rifle = c.SniperInUseData.get();
    ASSERT_TRUE(pistol && rifle);
    // The two weapons are left short by different amounts, two rounds and one, so a count carried
    // over to the wrong weapon or refilled on a switch would show.
    pistol->numberOfAmmoInClip(pistol->WeaponClipSize() - 2);
    auto* rig = pistol->GetComponentInParent<CharacterInGameData>();
    ASSERT_NE(rig, nullptr);
    rig->TestChangeWeapon();
    rifle->numberOfAmmoInClip(rifle->WeaponClipSize() - 1);
    // The second switch returns to the weapon held at first, so both counts have been through a
    // change before they are compared.
    rig->TestChangeWeapon();
    EXPECT_EQ(pistol->numberOfAmmoInClip(), pistol->WeaponClipSize() - 2);
    EXPECT_EQ(rifle->numberOfAmmoInClip(), rifle->WeaponClipSize() - 1);
}

// 99, 1e9 or 1e30 once made every mission unwinnable: the view flew past every target.
TEST(AimSensitivity, AStoredValuePastTheSlidersRangePlaysAsItsNearestEnd) {
    // Both large values end at the slider's maximum of 1.5 and 0.01 is raised to its minimum of
    // 0.1, while 0.9 lies inside the range and passes unchanged.
    for (const auto& [stored, played] : {std::pair{99.0f, 1.5f}, std::pair{1e30f, 1.5f},
                                         std::pair{0.01f, 0.1f}, std::pair{0.9f, 0.9f}}) {
        SCOPED_TRACE(stored);
        engine::PlayerPrefs::UseFreshMemoryStore();
        // Marks the store as already filled. Without this mark the start would count as the first
        // one and save the authored values over the one under test.
        engine::PlayerPrefs::SetInt(WeaponsCameraRotation::kCheckKey, 1);
        engine::PlayerPrefs::SetFloat(WeaponsCameraRotation::kSniperKey, stored);
        TestWorld world;
        auto* look = world.Add<WeaponsCameraRotation>("Look");
        auto* slider = world.Add<engine::Slider>("SniperSlider");
        slider->SetMinValue(0.1f);
        slider->SetMaxValue(1.5f);
        // The slider has its range and is attached before the first step, because the stored value
        // is read and limited during that step.
        look->SniperSensitvitySlider = slider;
        world.Step();
        EXPECT_FLOAT_EQ(look->SniperSensitvity, played);
    }
}

TEST(AimSensitivity, ADamagedStoredValueFallsBackToTheAuthoredOneAndTheAimStillTurns) {
    // Values that are not a number, infinite or negative are replaced as a whole, unlike a merely
    // too large or too small positive one, which is moved to the nearest end of the range.
    for (float damaged : {std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::infinity(), -2.0f}) {
        SCOPED_TRACE(damaged);
        engine::PlayerPrefs::UseFreshMemoryStore();
        engine::PlayerPrefs::SetInt(WeaponsCameraRotation::kCheckKey, 1);
        engine::PlayerPrefs::SetFloat(WeaponsCameraRotation::kPistolKey, damaged);
        engine::PlayerPrefs::SetFloat(WeaponsCameraRotation::kSniperKey, 0.7f);
        TestWorld world;
        auto* look = world.Add<WeaponsCameraRotation>("Look");
        world.Step();
        EXPECT_FLOAT_EQ(look->PistolSensitvity, 0.4f);
        // The replacement is also written back, so the next start finds a sound value in the
        // store.
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(WeaponsCameraRotation::kPistolKey), 0.4f);
        EXPECT_FLOAT_EQ(look->SniperSensitvity, 0.7f) << "a sound value is kept";
        look->SetRotationSensities(WeaponType::Pistol, true);
        // One unit of input times a sensitivity of 0.4 turns the pivot by 0.4. A NaN that got
        // through would spoil the angle here and fail the comparison.
        look->RotateLeftRight(1.0f);
        EXPECT_FLOAT_EQ(look->RotationLocks.LeftRightRotationLock.Current, 0.4f);
    }
}

TEST(Crosshair, WidensWithLookInputOnlyWhileDrawnCappedAndSettlesBack) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StepUntilReady());
    CrossHairAnimatorManager* cross = CrossHairAnimatorManager::instance.get();
    ControllerManager& c = m.player();
    ASSERT_FALSE(c.WeaponDrawn);
    const float rest = cross->CurrentSize;
    // The increase is worked out even with the weapon lowered, and a negative input still gives a
    // positive one. Only the step that applies it to the current size depends on the weapon being
    // drawn.
    cross->IncreaseCrossHairSize_OnMove(-4.0f);
    EXPECT_FLOAT_EQ(cross->IncreaseCrossHairSize, 1.0f);
    EXPECT_FLOAT_EQ(cross->CurrentSize, rest) << "not drawn: no widening";
    c.DrawWeapon();
    ASSERT_TRUE(c.WeaponDrawn);
    cross->IncreaseCrossHairSize_OnMove(-4.0f);
    EXPECT_FLOAT_EQ(cross->CurrentSize, rest + 0.75f) << "capped at MaxSize x multiplier";
    cross->IncreaseCrossHairSize_OnFire();
    // A shot adds 0.01 on top of the 0.75 already reached, so the cap on look movement does not
    // hold back the widening from fire.
    EXPECT_FLOAT_EQ(cross->CurrentSize, rest + 0.76f);
    c.ReleaseWeapon();
    // Five seconds leave the easing enough time to end within the tolerance. The scale of the
    // animated transform is checked as well, since that is the size seen on screen.
    m.world().StepSeconds(5.0);
    EXPECT_NEAR(cross->CurrentSize, cross->MinSize, 1e-3f);
    EXPECT_NEAR(cross->AimBaseToAnim->localScale().x, cross->MinSize, 1e-3f);
}

// A character with the pistol grip targets of two cover sides, on an animator whose parameters
// the tests set as the player controller would.
struct Rig : ::testing::Test {
    void SetUp() override {
        GameObject* model = world.Create("Character");
        animator = model->AddComponent<engine::Animator>();
        ik = model->AddComponent<CharacterIK>();
        for (int side = 0; side < 2; ++side) {
            CharacterIKForm form;
            form.name = "Side" + std::to_string(side);
            auto at = [&](const char* n, Vector3 p) {
                GameObject* t = world.Create(n, model->transform());
                // Side 1 lies 10 units further along x than side 0, so a goal's x coordinate tells
                // which side it was taken from: the left hand is at -1 or at 9.
                t->transform()->SetPosition(p + Vector3(static_cast<float>(side) * 10.0f, 0, 0));
                return t->transform();
            };
            form.RightHandObj = at("RightHand", Vector3(1, 1, 1));
            form.LeftHandObj = at("LeftHand", Vector3(-1, 1, 1));
            form.LeftElbowObj = at("LeftElbow", Vector3(-1, 0, 0));
            // Side 1 has no right elbow target.
            if (side == 0) form.RightElbowObj = at("RightElbow", Vector3(1, 0, 0));
            ik->CharacterIKSideWise.push_back(form);
        }
    }
    // Weapon 1 stands for the pistol and 0 for the rifle. The side is the index into
    // CharacterIKSideWise, passed as a float because it is an animator parameter.
    void Aim(bool on, float weapon, float side) {
        animator->SetBool("aim", on);
        animator->SetFloat("weapon_type", weapon);
        animator->SetFloat("cover_direction", side);
    }
    TestWorld world;
    engine::Animator* animator = nullptr;
    CharacterIK* ik = nullptr;
};

TEST_F(Rig, TheWeightEasesTowardOneOnlyWhileAimingWithThePistol) {
    const float dt = 1.0f / 60.0f;  // the test clock's frame
    struct Case {
        const char* what;
        bool aim;
        float weapon;
        bool rises;
    };
    for (Case c : {Case{"pistol aim", true, 1.0f, true}, Case{"sniper aim", true, 0.0f, false},
                   Case{"pistol lowered", false, 1.0f, false}}) {
        // Starting halfway leaves room to move both ways, so a weight that wrongly rises or falls
        // cannot hide behind a limit.
        ik->IkWeightForAll = 0.5f;
        Aim(c.aim, c.weapon, 1.0f);
        world.Step();  // the IK pass sees the aim
        const float before = ik->IkWeightForAll;
        world.Step();
        const float goal = c.rises ? 1.0f : 0.0f;
        // Each frame covers 4/60, or 1/15, of the distance left. From 0.5 toward 1 that adds about
        // 0.033, and toward 0 it takes away the same.
        EXPECT_NEAR(ik->IkWeightForAll, before + (goal - before) * 4.0f * dt, 1e-5f) << c.what;
    }
    // The last case left the pistol lowered, which would pull the weight to 0. Ending at 0.3 shows
    // that the test value replaces the goal set by the aim.
    ik->TestWeightCheck = true;
    ik->IkWeightForAll_Test = 0.3f;
    world.StepSeconds(5.0);
    EXPECT_NEAR(ik->IkWeightForAll, 0.3f, 1e-3f) << "the tuning switch holds its value";
}

TEST_F(Rig, GoalsFollowTheCoverSideWithFullElbowHintAndNoneWithoutATarget) {
    Aim(true, 1.0f, 0.0f);
    // After 180 frames that each keep 14/15 of the gap, almost nothing of it is left, so the
    // weight is well past the 0.9 required below.
    world.StepSeconds(3.0);
    const float w = ik->IkWeightForAll;
    ASSERT_GT(w, 0.9f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), w);
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::RightElbow), w);
    // The left elbow hint has a weight of its own, fixed at 1, while both the right hand and the
    // right elbow follow the eased weight.
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 1.0f);

    Aim(true, 1.0f, 1.0f);
    // One step is enough, because a change of side swaps the targets at once and only the weight
    // is eased. The left hand moves from x = -1 to 9.
    world.Step();
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(9, 1, 1));
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::RightElbow), 0.0f)
        << "no target, no pull";

    // The shared weight needs many frames to fade, yet the hand goal must be at 0 after a single
    // one. Otherwise the pistol grip would keep pulling at the rifle pose during the change.
    Aim(true, 0.0f, 1.0f);
    world.Step();
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f)
        << "the rifle is held by its own pose";
}

TEST(SimpleRig, TheSimpleVariantIsIndexedByWeaponAndZeroWhereAListIsMissing) {
    TestWorld world;
    GameObject* model = world.Create("Character");
    auto* animator = model->AddComponent<engine::Animator>();
    auto* ik = model->AddComponent<IK>();
    // Two targets that differ only in x, 0 and 1. With weapon_type at 1 the second is chosen,
    // which gives (1, 2, 0) below.
    for (int i = 0; i < 2; ++i) {
        GameObject* t = world.Create("RightHand", model->transform());
        t->transform()->SetPosition(Vector3(static_cast<float>(i), 2, 0));
        ik->RightHandObj.emplace_back(t->transform());
    }
    animator->SetBool("aim", true);
    animator->SetFloat("weapon_type", 1.0f);
    world.Step();
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 0));
    // This variant does not ease: the weight is full after a single step.
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    // No left hand or elbow targets were added, so those lists are empty. They must give weight 0
    // instead of being indexed with the weapon.
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 0.0f);
}

TEST(PistolHand, CoverSideZeroPutsThePistolInTheLeftHand) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StepUntilReady());
    WeaponData* pistol = m.player().PistolInUseData.get();
    auto* rig = pistol->GetComponentInParent<CharacterInGameData>();
    // Only exactly 0 selects the left hand. The values -1 and 2 show that every other side tried
    // here, even one outside the two cover sides, falls to the right.
    for (float side : {0.0f, 1.0f, -1.0f, 2.0f}) {
        rig->myAnimator->SetFloat("cover_direction", side);
        m.world().Step();
        const bool right = side != 0.0f;
        EXPECT_EQ(rig->IsPistolInRightHand, right) << side;
        EXPECT_EQ(pistol->transform()->parent(),
                  right ? rig->PistolInRightHandPos.get() : rig->PistolInLeftHandPos.get())
            << side;
    }
}

// The agents' side of a hit: what counts as a kill, what a hit takes, and the awareness flags.
TEST(HitContract, KillTestAndDamageByKindHitBoxAndExplosion) {
    TestWorld world;
    // Of the two damage numbers the first is for the body and the second for the head: an enemy
    // with 80 health keeps 50 after a body hit and loses all of it to a head hit.
    struct Case {
        const char* what;
        AiType kind;
        bool head;
        bool explosive;
        float health;
        bool killable;     // CheckKillableDamge(30, 100)
        // Plain subtraction, so it may be negative: 80 - 100 gives -20. The check below turns such
        // values into 0, because health does not go under zero.
        float healthLeft;  // after GetDamage(30, 100)
    };
    // The kill test does not know about explosions, so the explosive rows expect the answer for a
    // body hit of 30. In the civilian row the hit does kill, from 1 health, but it is never
    // announced as a kill.
    const Case cases[] = {
        {"enemy body", AiType::Enemy, false, false, 80, false, 50},
        {"enemy head", AiType::Enemy, true, false, 80, true, -20},
        {"vip head", AiType::Vip, true, false, 100, true, 0},
        {"boss head takes body damage", AiType::Boss, true, false, 80, false, 50},
        {"boss dies by body damage", AiType::Boss, false, false, 30, true, 0},
        {"civilian never counts", AiType::Civilian, true, false, 1, false, -99},
        {"explosion takes an enemy's all", AiType::Enemy, false, true, 250.7f, false, 0.7f},
        {"explosion on a boss takes the passed damage", AiType::Boss, false, true, 250, false, 220},
    };
    for (const Case& c : cases) {
        GameObject* go = engine::Object::Instantiate(prefabs::Enemy());
        auto* ai = go->GetComponent<AiScriptBase>();
        ai->SetVarientToUse(0, 0, c.health, nullptr, c.kind, HudUiTypes::Enemy, 30, false);
        AiHitBox* box = nullptr;
        for (AiHitBox* b : go->GetComponentsInChildren<AiHitBox>())
            if (b->IsHead == c.head && box == nullptr) box = b;
        ASSERT_NE(box, nullptr) << c.what;
        // The question has to come before the hit, since a dead agent always answers no, as the
        // end of the loop checks.
        EXPECT_EQ(box->CheckKillableDamge(30, 100), c.killable) << c.what;
        EXPECT_TRUE(box->GetDamage(30, 100, c.explosive, PerkBulletType::None, true)) << c.what;
        EXPECT_NEAR(ai->CurrentHealth, c.healthLeft < 0 ? 0.0f : c.healthLeft, 1e-3f) << c.what;
        if (c.explosive && c.kind == AiType::Enemy) {
            EXPECT_FALSE(ai->IsDead) << "the whole health truncated, a fraction stays";
        }
        if (ai->IsDead) {
            EXPECT_FALSE(box->CheckKillableDamge(1000, 1000)) << c.what << ": dead";
            EXPECT_FALSE(box->GetDamage(30, 100, false, PerkBulletType::None, true))
                << c.what << ": a hit on the dead changes nothing";
        }
    }
}

TEST(HitContract, AwarenessFlagsAndTheDelayedAlertOfAHit) {
    TestWorld world;
    auto make = [&](AiType kind) {
        auto* ai = engine::Object::Instantiate(prefabs::Enemy())->GetComponent<AiScriptBase>();
        ai->SetVarientToUse(0, 0, 100, nullptr, kind, HudUiTypes::Enemy, 30, false);
        return ai;
    };
    AiScriptBase* a = make(AiType::Enemy);
    a->SetSuspicious(true, Vector3(1, 2, 3));
    // The second call names another spot to show that the first one is kept. Clearing the flag
    // then ignores the position passed and resets the spot to zero, so a later suspicion starts
    // afresh.
    a->SetSuspicious(true, Vector3(9, 9, 9));
    EXPECT_TRUE(a->IsSuspicious);
    EXPECT_EQ(a->SuspiciousPos, Vector3(1, 2, 3)) << "a suspicious agent keeps its spot";
    a->SetSuspicious(false, Vector3(9, 9, 9));
    EXPECT_FALSE(a->IsSuspicious);
    EXPECT_EQ(a->SuspiciousPos, Vector3::zero);

    AiScriptBase* hit = make(AiType::Enemy);
    // 10 of 100 health keeps the agent alive, so the delayed alert still has someone to reach. It
    // is not set at once, and 0.3 seconds is just past the quarter second.
    hit->GetDamage(10, 10, false, false, PerkBulletType::None, true);
    EXPECT_FALSE(hit->IsAlerted);
    world.StepSeconds(0.3);
    EXPECT_TRUE(hit->IsAlerted) << "a hit alerts a quarter second later";

    AiScriptBase* dead = make(AiType::Enemy);
    // 500 damage against 100 health kills at once. From then on both awareness setters must leave
    // the flags alone.
    dead->GetDamage(500, 500, false, false, PerkBulletType::None, true);
    dead->SetAlert(true);
    EXPECT_FALSE(dead->IsAlerted);
    dead->SetSuspicious(true, Vector3(1, 1, 1));
    EXPECT_FALSE(dead->IsSuspicious);
}

TEST(WeaponSwitch, TheFirstArmingIsSilentAndEverySwitchAfterPlaysTheWeaponsSound) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    ControllerManager& c = m.player();
    ASSERT_TRUE(c.PistolInUseData && c.SniperInUseData);
    engine::AudioSystem* audio = engine::AudioSystem::Get();
    std::set<std::string> names;  // the two weapons may share a clip
    for (WeaponData* w : {c.PistolInUseData.get(), c.SniperInUseData.get()})
        for (const engine::AudioClipPtr& clip : w->WeaponOpenSounds)
            if (clip) names.insert(clip->name);
    // Adds up the plays of every distinct clip name. The set matters here: a clip shared by both
    // weapons would otherwise be counted twice for one switch.
    auto switchSounds = [&] {
        int n = 0;
        for (const std::string& name : names)
            n += audio->PlayCount(name);
        return n;
    };
    ASSERT_FALSE(c.SniperInUseData->WeaponOpenSounds.empty());
    m.world().StepFrames(2);
    EXPECT_EQ(switchSounds(), 0) << "arming at the start makes no switch sound";
    for (int k = 1; k <= 2; ++k) {
        CharacterInGameDataManager::instance->TestChangeWeapon();
        m.world().StepFrames(2);
        // The play counts are never reset, so the total after switch k is k. This also catches a
        // switch that plays its sound twice.
        EXPECT_EQ(switchSounds(), k);
    }
}

TEST(AimSensitivity, TheFirstStartStoresBothAuthoredValuesAndLaterStartsReadThem) {
    engine::PlayerPrefs::UseFreshMemoryStore();
    {
        TestWorld world;
        auto* look = world.Add<WeaponsCameraRotation>("Look");
        // Set before the first step, because the start saves whatever the fields hold at that
        // moment. The values differ from each other, so swapped keys would show.
        look->PistolSensitvity = 0.55f;
        look->SniperSensitvity = 0.65f;
        world.Step();
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt(WeaponsCameraRotation::kCheckKey), 1);
    // The default of -1 tells a key that was never written from one that holds the value.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(WeaponsCameraRotation::kPistolKey, -1.0f), 0.55f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(WeaponsCameraRotation::kSniperKey, -1.0f), 0.65f);
    // The first world is gone by now, so 0.55 and 0.65 can only come from the store.
    TestWorld world;
    auto* look = world.Add<WeaponsCameraRotation>("Look");  // authored 0.4 this time
    world.Step();
    EXPECT_FLOAT_EQ(look->PistolSensitvity, 0.55f) << "the stored value wins";
    EXPECT_FLOAT_EQ(look->SniperSensitvity, 0.65f);
}

TEST(AimRecentring, EasesBothPivotsHomeAndANegativeValueCountsAsThereAtOnce) {
    struct Case {
        float upDown, leftRight;
        // The count belongs to the slower pivot, since the recentring ends only when both are
        // home. That is why one positive value is enough to need 90 frames.
        int framesToHome;  // at 1/60 s and the authored speed of 3
    };
    // Each frame keeps 95 % of a value: 10 needs 90 frames to reach 0.1.
    for (Case c : {Case{10, 10, 90}, Case{-10, -10, 1}, Case{-10, 10, 90}, Case{10, -10, 90}}) {
        SCOPED_TRACE(std::to_string(c.upDown) + ", " + std::to_string(c.leftRight));
        TestWorld world;
        auto* look = world.Add<WeaponsCameraRotation>("Look");
        world.Step();
        look->RotationLocks.UpDownRotationLock.Current = c.upDown;
        look->RotationLocks.LeftRightRotationLock.Current = c.leftRight;
        look->ResetPivots();
        // Stops one frame short. 10 x 0.95^89 is about 0.104, still above 0.1, and the next frame
        // brings it to about 0.099.
        world.StepFrames(c.framesToHome - 1);
        if (c.framesToHome > 1) {
            EXPECT_TRUE(look->ResetWeaponCameraRotater) << "not home yet";
            // The two are added because in the mixed cases one pivot may already be at 0 while the
            // other is still on its way.
            EXPECT_GT(std::fabs(look->RotationLocks.UpDownRotationLock.Current) +
                          std::fabs(look->RotationLocks.LeftRightRotationLock.Current),
                      0.0f);
        }
        world.StepFrames(1);
        EXPECT_FALSE(look->ResetWeaponCameraRotater);
        // Exactly 0 is expected: easing alone only comes closer and closer, so the value has to be
        // set to 0 at the end.
        EXPECT_EQ(look->RotationLocks.UpDownRotationLock.Current, 0.0f);
        EXPECT_EQ(look->RotationLocks.LeftRightRotationLock.Current, 0.0f);
    }
}

}  // namespace
