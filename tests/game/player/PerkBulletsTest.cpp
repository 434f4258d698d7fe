/*
 * Plays missions through the harness and checks who gets a bullet perk offer, what each button of
 * the popup does, and how the chosen perk changes shots, sounds and impacts. A test fixes the
 * level, style, perk switch and outcome of videos first, then presses widgets by path and reads
 * the perk back from the firing and impact managers. Those managers are reached through static
 * instances, so the reads are meaningful just while a harness is alive. The last test needs no
 * mission, as it looks up placement names through a static method.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/PoolHandler.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/ai/AiScriptBase.h"
#include "game/player/ControllerManager.h"
#include "game/player/FiringManager.h"
#include "game/player/LayerAndTagCheckerManager.h"
#include "game/player/PerkBulletManager.h"
#include "game/player/WeaponData.h"
#include "scenes/prefabs/Prefabs.h"
#include "services/CustomAdsScript.h"
#include "tests/support/game/MissionHarness.h"

using engine::Vector3;
using NorvaneMediation::CustomAdsScript;
using testing_support::LogCapture;
using testing_support::MissionHarness;
using testing_support::SimulatedAds;

namespace {

// These paths are relative to the mission's UI root. Press puts "MissionCanvas/MissionUi/" in
// front before it searches, while Visible takes them as they stand.
constexpr const char* kPopup = "PerkPopupBase";
constexpr const char* kFreeInfo = "PerkPopupBase/PerkInfo_Free";
constexpr const char* kVideoInfo = "PerkPopupBase/PerkInfo_Rewarded";
constexpr const char* kNoThanks = "PerkPopupBase/PerkNoThanks";

struct Perks : ::testing::Test {
    // What the player does with the videos of the missions a test settles next.
    SimulatedAds::Rewarded rewarded = SimulatedAds::Rewarded::Watched;

    // A mission settled at its first point, with the perk switch as given.
    std::unique_ptr<MissionHarness> Settle(int level,
                                           MissionStyleType style = MissionStyleType::Normal,
                                           bool perksOn = true) const {
        // The video outcome is read from the fixture here, so a test has to set `rewarded` before
        // it calls Settle; a later change does not reach this mission through these options.
        auto m = std::make_unique<MissionHarness>(MissionHarness::Options{
            .mission = 0, .style = style, .level = level, .ads = true, .rewarded = rewarded});
        // The switch has to be set before the steps below, which run the mission up to the point
        // where the offer is made.
        m->facade()->BULLET_PERKS = perksOn;
        // A hard mission first offers its med kit; take it and play on.
        constexpr const char* kHardFree = "HardTargetPopupObject/HardTargetPopup_ClaimBtn_Free";
        // The wait ends at whichever comes first, the med kit popup or a controller that may
        // shoot. The controller's instance can still be null in the early steps, hence the check.
        // The outcome of the wait itself is not tested; the readiness expectation below covers a
        // mission that got stuck.
        m->world().StepUntil(
            [&] {
                ControllerManager* c = ControllerManager::instance.get();
                return m->Visible(kHardFree) || (c != nullptr && c->CanShoot);
            },
            3000);
        if (m->Visible(kHardFree)) Press(kHardFree);
        // A fatal assertion needs a function returning void, so this one is an EXPECT and the
        // harness is returned even when the mission did not get ready.
        EXPECT_TRUE(m->StepUntilReady());
        return m;
    }
    static void Press(const std::string& path) {
        // The widget is clicked directly, with no pointer input. A missing widget fails with its
        // path, but the assertion leaves Press alone: the calling test carries on.
        engine::GameObject* go =
            engine::UiAutomation::Get()->FindWidget("MissionCanvas/MissionUi/" + path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::Button>()->Click();
    }
    // The perk is held in two places, here for the bullets fired and in Impacts for what they
    // leave behind. Tests compare both, since a perk set in one alone would be half applied.
    static PerkBulletType Bullets() { return FiringManager::instance->CurrentBulletPerkInUse; }
    static PerkBulletType Impacts() {
        return LayerAndTagCheckerManager::instance->CurrentBulletPerkInUse;
    }
    // The clip the weapon's last shot played.
    static std::string LastShotSound(MissionHarness& m) {
        // This fires a real shot, so it also has the side effects of one. The sound sources form a
        // ring, and the shot moves the index on, so the source just used is the one before it.
        m.player().FireWeapon();
        WeaponData* w = m.player().PistolInUseData.get();
        const int n = static_cast<int>(w->WeaponSoundsList.size());
        // Adding n before taking one away keeps the result in range at the wrap: with 5 sources
        // and the index at 0, (0 + 5 - 1) % 5 gives 4. The list must not be empty, or the
        // remainder would divide by zero.
        const int last = (w->IndexOfPoolSound + n - 1) % n;
        auto* source =
            w->WeaponSoundsList[static_cast<size_t>(last)]->GetComponent<engine::AudioSource>();
        return source->clip ? source->clip->name : "";
    }
};

TEST_F(Perks, OfferedFreeOnLevelFourByVideoOnEvenLevelsFromSixOnlyInPlainAndHardMissions) {
    enum class Offer { None, Free, Video };
    struct Case {
        int level;
        MissionStyleType style;
        bool on;
        Offer offer;
    };
    // The rows with no offer for a special style use levels 4, 6 and 8, which do bring one in a
    // plain mission, so the style alone explains the result. In the same way the last two rows
    // differ from earlier ones in the switch alone.
    const Case cases[] = {
        {3, MissionStyleType::Normal, true, Offer::None},
        {5, MissionStyleType::Normal, true, Offer::None},
        {7, MissionStyleType::Hard, true, Offer::None},
        {4, MissionStyleType::Normal, true, Offer::Free},
        {4, MissionStyleType::Hard, true, Offer::Free},
        {6, MissionStyleType::Normal, true, Offer::Video},
        {12, MissionStyleType::Hard, true, Offer::Video},
        {4, MissionStyleType::VIP, true, Offer::None},
        {6, MissionStyleType::Boss, true, Offer::None},
        {8, MissionStyleType::BossHard, true, Offer::None},
        {4, MissionStyleType::Normal, false, Offer::None},
        {6, MissionStyleType::Normal, false, Offer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", style " +
                     std::to_string(static_cast<int>(c.style)) + (c.on ? "" : ", perks off"));
        // The harness lives for one row and is destroyed before the next is built, so no perk or
        // popup carries over.
        auto m = Settle(c.level, c.style, c.on);
        EXPECT_EQ(m->Visible(kPopup), c.offer != Offer::None);
        EXPECT_EQ(m->Visible(kFreeInfo), c.offer == Offer::Free);
        EXPECT_EQ(m->Visible(kVideoInfo), c.offer == Offer::Video);
        EXPECT_EQ(m->Visible(kNoThanks), c.offer == Offer::Video) << "the free offer is a choice";
        // Showing the offer must not apply anything: bullets stay plain until a choice is made.
        EXPECT_EQ(Bullets(), PerkBulletType::None);
    }
}

TEST_F(Perks, AFreePerkGoesToBothManagersAndChangesTheShotSound) {
    auto m = Settle(4);
    // This shot is taken while the offer is still open and gives the sound to compare with; the
    // last expectation would mean nothing without it.
    const std::string plain = LastShotSound(*m);
    Press("PerkPopupBase/PerkBullet_Ice");
    EXPECT_FALSE(m->Visible(kPopup));
    EXPECT_EQ(Bullets(), PerkBulletType::Ice);
    EXPECT_EQ(Impacts(), PerkBulletType::Ice);
    // A video that was wrongly asked for gets a second to appear, so the empty list below is real
    // evidence.
    m->world().StepSeconds(1.0);
    EXPECT_TRUE(m->ads().RewardedShown().empty()) << "free means no video";
    EXPECT_EQ(LastShotSound(*m), "SniperShot");
    EXPECT_NE(plain, "SniperShot");
}

// Two states are kept apart here: the perk tapped, which picks the sound, and the perk earned,
// which picks the bullets and impacts. Between the tap and the end of the video they differ.
TEST_F(Perks, AVideoPerkIsAppliedOnlyWhenEarnedWhileTheSoundFollowsTheTappedPerkAtOnce) {
    struct Case {
        const char* button;
        const char* placement;
        PerkBulletType perk;
        const char* sound;
    };
    const Case cases[] = {
        {"PerkPopupBase/PerkBullet_Fire", "BulletPerk_Fire", PerkBulletType::Fire,
         "EnemyRifleShot"},
        {"PerkPopupBase/PerkBullet_Lighting", "BulletPerk_Light", PerkBulletType::Lighting,
         "EnemyPistolShot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // A long video stays open until FinishVideo, which holds the mission in the state between
        // tap and reward.
        rewarded = SimulatedAds::Rewarded::Long;
        auto m = Settle(6);
        Press(c.button);
        m->world().StepSeconds(1.0);
        // Comparing the whole list also proves that the tap showed exactly one video.
        ASSERT_EQ(m->ads().RewardedShown(), std::vector<std::string>{c.placement});
        EXPECT_TRUE(m->Visible(kPopup)) << "open until the video pays";
        EXPECT_EQ(Bullets(), PerkBulletType::None);
        EXPECT_EQ(LastShotSound(*m), c.sound);
        // No step follows before the checks, so the reward must have arrived by the time this call
        // returns.
        m->ads().FinishVideo();  // the facade hands rewards over a moment later
        EXPECT_FALSE(m->Visible(kPopup));
        EXPECT_EQ(Bullets(), c.perk);
        EXPECT_EQ(Impacts(), c.perk);
    }
}

TEST_F(Perks, NoThanksAfterAnUnfinishedVideoLeavesPlainBulletsWithThePerksSound) {
    rewarded = SimulatedAds::Rewarded::ClosedEarly;
    auto m = Settle(8);
    Press("PerkPopupBase/PerkBullet_Fire");
    Press(kNoThanks);
    EXPECT_FALSE(m->Visible(kPopup));
    EXPECT_EQ(Bullets(), PerkBulletType::None);
    EXPECT_EQ(Impacts(), PerkBulletType::None);
    // Declining does not clear the requested perk. It stays Fire while both managers say None,
    // which is why the next shot still has the sound of the fire perk.
    EXPECT_EQ(m->player().perkBulletManagerScript->RequestingPerk, PerkBulletType::Fire);
    EXPECT_EQ(LastShotSound(*m), "EnemyRifleShot");
}

TEST_F(Perks, AnIceShotFreezesTheSoldierAndTheKillingShotBreaksTheIce) {
    auto m = Settle(4);
    Press("PerkPopupBase/PerkBullet_Ice");
    FiringManager* fm = FiringManager::instance.get();
    // With no spread, the shot follows the camera's line and the hits below do not depend on
    // chance.
    fm->inaccuracy = 0.0f;
    // The soldier stands 20 ahead of the eye with his root 1.5 below it. The aim point is 0.8
    // above the root, so at height 40 the shot goes to 39.3, slightly downward.
    const Vector3 origin(600.0f, 40.0f, 600.0f);
    engine::GameObject* go = engine::Object::Instantiate(
        prefabs::Enemy(), origin + Vector3(0, -1.5f, 20), engine::Quaternion::identity);
    auto* soldier = go->GetComponent<AiScriptBase>();
    soldier->SetVarientToUse(0, 0, 100.0f, nullptr, AiType::Enemy, HudUiTypes::Enemy, 30.0f, false);
    auto& iceImpacts = LayerAndTagCheckerManager::instance->ImpactPools.IceBulletImpact;
    // Taking an impact from the pool moves its index, so a changed value shows that the ice pool
    // was the one used.
    const int iceBefore = iceImpacts->ObjectPoolIndex;
    auto shoot = [&](int damage) {
        // The aim is worked out anew for each shot from where the soldier is now, and the camera
        // is put back at the origin in case the steps between moved it.
        engine::Transform* cam = fm->PlayerCamera->transform();
        const Vector3 body = soldier->transform()->position() + Vector3(0, 0.8f, 0);
        cam->SetPosition(origin);
        cam->SetRotation(engine::Quaternion::LookRotation(body - origin));
        fm->Fire(damage, damage, WeaponType::Pistol);
    };
    shoot(30);
    EXPECT_TRUE(soldier->IsPerkEffectWait) << "frozen";
    EXPECT_TRUE(soldier->IceEffectSpawn->gameObject()->activeSelf()) << "in a block of ice";
    EXPECT_NE(iceImpacts->ObjectPoolIndex, iceBefore) << "an ice impact, not blood";
    shoot(200);
    EXPECT_TRUE(soldier->IsDead);
    // Death is set by the shot itself, but the animator needs some steps before it reaches the
    // breaking state.
    m->world().StepSeconds(0.6);
    EXPECT_TRUE(soldier->IceEffectAnim->GetCurrentAnimatorStateInfo(0).IsName("BreakKill"));
}

TEST(PerkPlacements, EachPerkHasItsPlacementAndAnUnknownValueIsLoggedAsNone) {
    EXPECT_EQ(PerkBulletManager::PlacementOf(PerkBulletType::Fire), "BulletPerk_Fire");
    EXPECT_EQ(PerkBulletManager::PlacementOf(PerkBulletType::Ice), "BulletPerk_Ice");
    EXPECT_EQ(PerkBulletManager::PlacementOf(PerkBulletType::Lighting), "BulletPerk_Light");
    EXPECT_EQ(PerkBulletManager::PlacementOf(PerkBulletType::None), "BulletPerk_None");
    // The capture starts after the lookup of None, so the message found can come just from the
    // unknown value 7.
    LogCapture log;
    EXPECT_EQ(PerkBulletManager::PlacementOf(static_cast<PerkBulletType>(7)), "BulletPerk_None");
    EXPECT_TRUE(log.Contains("no video placement for perk value 7"));
}

}  // namespace
