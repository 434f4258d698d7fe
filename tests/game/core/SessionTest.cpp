/*
 * Checks the rules of a running mission: who is spawned and counted, kills, ammunition, med kits,
 * alerts, pausing, time scale and the way a mission ends. Each test builds its own MissionHarness,
 * picks a fixture mission by index, and then acts through GameManager and ControllerManager or
 * through the harness's Kill. Results are read back from those objects, from the store and from
 * the HUD, found by widget path. StartPlay is enough for what holds from the first moment, with
 * the player still walking in, while StepUntilReady goes on until the player has settled and can
 * fight. Delayed effects need the world stepped, so several tests step to just before and just
 * after a delay.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/GameDataHandler.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/GameManager.h"
#include "game/core/LevelObjectsSpawner.h"
#include "game/player/ControllerManager.h"
#include "game/player/WeaponData.h"
#include "tests/support/game/MissionHarness.h"

using engine::Time;
using testing_support::MissionHarness;

namespace {

// Counter texts read "killed/total". The paths must match the HUD's object names letter for
// letter, spelling included.
constexpr const char* kEnemies = "PlayerHudCanves/PlayerHud/Enemies/NumberOfEnemies";
constexpr const char* kBoss = "PlayerHudCanves/PlayerHud/BossShowBase/NumberOfBoss";
constexpr const char* kTotal = "PlayerHudCanves/PlayerHud/NumberOfTotalEnemiesKills";

// The HUD total is 5 soldiers + 1 VIP = 6; the 3 civilians are spawned but stay out of it, so
// killing one can't bring the mission nearer its end.
TEST(Spawning, SoldiersAndVipsAreEnemiesBossAndCiviliansAreNot) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    EXPECT_EQ(m.Agents(AiType::Enemy).size(), 5u);
    EXPECT_EQ(m.Agents(AiType::Vip).size(), 1u);
    EXPECT_EQ(m.Agents(AiType::Civilian).size(), 3u);
    EXPECT_EQ(m.game().TotalEnemies, 6);
    EXPECT_FALSE(m.game().HasBoss);
    EXPECT_FALSE(m.Visible("PlayerHudCanves/PlayerHud/BossShowBase"));
    EXPECT_EQ(m.Text(kEnemies), "0/6");
    EXPECT_EQ(m.Text(kTotal), "0/6");
    // Health from [min, max): the fixture's soldiers draw from 100..149.
    for (AiScriptBase* ai : m.Agents(AiType::Enemy)) {
        EXPECT_GE(ai->CurrentHealth, 100.0f);
        EXPECT_LT(ai->CurrentHealth, 150.0f);
    }
    EXPECT_EQ(m.Agents(AiType::Vip)[0]->CurrentHealth, 80.0f)
        << "a range of one value gives that value";
    EXPECT_EQ(m.Agents(AiType::Civilian)[0]->CurrentHealth, 1.0f);
}

TEST(Spawning, HealthRangeExcludesItsMaximum) {
    // Many draws of a two-value range: both values, never the maximum.
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StartPlay());
    LevelObjectsSpawner* spawner = LevelObjectsSpawner::instance.get();
    ASSERT_NE(spawner, nullptr);
    // The same point is listed 60 times because one enemy is spawned per entry, which gives 60
    // draws from one call.
    std::vector<engine::Ref<engine::Transform>> points(60, spawner->EnemiesSpwanPoints[0]);
    // The health range is passed maximum first: 102, then 100, so the values that can be drawn are
    // 100 and 101.
    spawner->SpwanEnemiesAndBoss(points, 0, 0, 102, 100, nullptr, 0, 0, 0, 0, {}, 0, 0, 0, 0, {},
                                 nullptr);
    // If both values are equally likely, 60 draws miss one of them about twice in 2^60 runs, so
    // the check does not depend on luck. Whole numbers this small are exact as floats and can be
    // looked up directly.
    std::set<float> seen;
    for (AiScriptBase* ai : m.Agents(AiType::Enemy))
        seen.insert(ai->MaxHealth);
    EXPECT_TRUE(seen.count(100.0f) && seen.count(101.0f));
    EXPECT_FALSE(seen.count(102.0f));
    // The total matches the 60 points of this call alone.
    EXPECT_EQ(m.game().TotalEnemies, 60);
}

TEST(Counters, BossKillCountsAsAllEnemiesDownAndSatisfiesThePoint) {
    MissionHarness m({.mission = 1, .style = MissionStyleType::Boss});
    ASSERT_TRUE(m.StartPlay());
    EXPECT_TRUE(m.game().HasBoss);
    EXPECT_EQ(m.Text(kEnemies), "0/6");
    EXPECT_EQ(m.Text(kBoss), "0/1");
    EXPECT_EQ(m.Text(kTotal), "0/7");
    // The opening counters are read before this; the kills wait until the player stands on the
    // point, so that clearing it can send the player on.
    ASSERT_TRUE(m.StepUntilReady());

    auto soldiers = m.Agents(AiType::Enemy);
    m.Kill(soldiers[0]);
    m.Kill(soldiers[1], /*headShot=*/true);
    EXPECT_EQ(m.Text(kEnemies), "2/6");
    EXPECT_EQ(m.game().TotalHeadShot, 1);
    EXPECT_FALSE(m.game().IsLastAi(AiType::Enemy)) << "a boss mission's kill camera is the boss's";

    AiScriptBase* boss = m.Agents(AiType::Boss).at(0);
    // True while four of the six enemies are still alive: in a boss mission only the boss decides,
    // not the number of kills left.
    EXPECT_TRUE(m.game().IsLastAi(AiType::Boss));
    m.Kill(boss);
    // Two soldiers and the boss are dead, yet TotalKills jumps to 6, the full enemy count, so code
    // that compares it with TotalEnemies sees the mission as cleared. The HUD keeps the true
    // figures: 2/6 enemies, 1/1 boss and 2 + 1 = 3 of 7 in total.
    EXPECT_EQ(m.game().TotalKills, 6);
    EXPECT_EQ(m.Text(kEnemies), "2/6");
    EXPECT_EQ(m.Text(kBoss), "1/1");
    EXPECT_EQ(m.Text(kTotal), "3/7");
    // The walk is only queued here; no frame has been stepped since the kill.
    EXPECT_TRUE(m.player().IsInvoking("MoveToNextPoint_Delayed"))
        << "the boss kill moves the player on";
}

TEST(Counters, KillCameraForTheLastKillOfABosslessMission) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StepUntilReady());
    auto enemies = m.Agents(AiType::Enemy);
    for (int i = 0; i < 5; ++i) {
        // IsLastAi is asked before the kill and answers for the one about to happen. Before the
        // fifth kill 4 are down, and 4 + 1 = 5 is short of 6; after the loop 5 are down, so the
        // VIP's would be the sixth.
        EXPECT_FALSE(m.game().IsLastAi(AiType::Enemy)) << "kill " << i + 1;
        m.Kill(enemies[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(m.game().IsLastAi(AiType::Vip)) << "the 6th kill of six";
}

TEST(Ammunition, ClipPerWeaponRedBelowThreeAndReloadOnEmpty) {
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StepUntilReady());
    GameManager& gm = m.game();
    ControllerManager& c = m.player();
    ASSERT_EQ(gm.ActiveWeapon, WeaponType::Pistol);
    const int clip = gm.TotalNumberOfBullets;
    // More than 3 rounds are needed, or the first DecreseBullets below would take nothing and the
    // colour check would prove little.
    ASSERT_GT(clip, 3);
    auto* text = gm.AllGameplayUiRefrences.NumberOfBulletsText.get();
    gm.DecreseBullets(clip - 3);
    EXPECT_EQ(text->color, engine::Color(0, 1, 0, 1)) << "3 left is still green";
    gm.DecreseBullets(1);
    EXPECT_EQ(text->text, "2/" + std::to_string(clip));
    EXPECT_EQ(text->color, engine::Color(1, 0, 0, 1));

    // Each weapon keeps its own clip across switches.
    gm.SetAmmoData(false, false);
    // The first argument of SetAmmoData chooses the weapon: false for the sniper, true for the
    // pistol. The sniper has not fired yet, so its count equals its full clip.
    const int sniperClip = gm.NumberOfBullets;
    EXPECT_EQ(sniperClip, gm.TotalNumberOfBullets);
    gm.DecreseBullets(1);
    gm.SetAmmoData(true, false);
    // The pistol still has the 2 rounds it was left with, not a fresh clip and not the sniper's
    // count.
    EXPECT_EQ(gm.NumberOfBullets, 2);
    gm.SetAmmoData(false, false);
    EXPECT_EQ(gm.NumberOfBullets, sniperClip - 1);

    gm.SetAmmoData(true, false);
    // 2 - 2 = 0 empties the clip. The reload flag is checked before any frame is stepped, so it
    // has to be set inside this call.
    gm.DecreseBullets(2);
    EXPECT_TRUE(c.IsReloading) << "the shot that empties the clip starts the reload at once";
    m.world().StepSeconds(2.2);
    EXPECT_FALSE(c.IsReloading);
    EXPECT_EQ(gm.NumberOfBullets, clip);
    // The refill must reach the weapon's own data as well as the manager's count, since the two
    // are kept separately.
    EXPECT_EQ(c.PistolInUseData->numberOfAmmoInClip(), clip);
}

TEST(MedKits, ZeroHealthUsesAKitThenLosesWithoutOne) {
    MissionHarness m({.mission = 2, .medKits = 1});
    ASSERT_TRUE(m.StepUntilReady());
    ControllerManager& c = m.player();
    c.DrawWeapon();  // out of cover
    // 150 is enough to bring health to zero, and the only kit is spent within the same call. The
    // return value tells whether the hit was accepted.
    EXPECT_TRUE(c.PlayerTakeDamage(150.0f));
    EXPECT_EQ(c.CurrentHealth, c.MaxHealth) << "revived with the kit";
    EXPECT_EQ(m.store().GetHealthKitValue(), 0);
    EXPECT_EQ(m.Text("PlayerHudCanves/PlayerHud/MedKits/NumberOfHealthBoxText"), "0");
    EXPECT_TRUE(c.DontTakeDamage);
    c.PlayerTakeDamage(30.0f);
    EXPECT_EQ(c.CurrentHealth, c.MaxHealth) << "1.2 s of invulnerability after a revival";
    // Just past the 1.2 s, so the next hit counts again.
    m.world().StepSeconds(1.25);
    // Drawn again so that the second hit also finds the player out of cover. With no kit left, the
    // same 150 now loses the mission.
    c.DrawWeapon();
    c.PlayerTakeDamage(150.0f);
    EXPECT_EQ(m.game().gameplayState, GameplayState::Lose);
    EXPECT_FALSE(c.WeaponDrawn);
    EXPECT_FALSE(c.PlayerTakeDamage(10.0f)) << "no hits after the end";
    m.world().StepSeconds(2.5);
    EXPECT_TRUE(m.Visible("LoseScreen"));
}

TEST(Alert, AVipMissionStartsWithTheSniperAndItsAlertSaysTheVipRuns) {
    struct Case {
        MissionStyleType style;
        bool vip;
    };
    // Both cases use the same mission index, so any difference between them comes from the style
    // alone.
    for (Case c : {Case{MissionStyleType::Normal, false}, Case{MissionStyleType::VIP, true}}) {
        SCOPED_TRACE(c.vip ? "VIP" : "normal");
        MissionHarness m({.mission = 0, .style = c.style});
        ASSERT_TRUE(m.StepUntilReady());
        ControllerManager& player = m.player();
        EXPECT_EQ(player.ActiveWeapon, c.vip ? WeaponType::Sniper : WeaponType::Pistol);
        EXPECT_EQ(player.IsWeaponChangingAvailable, !c.vip);
        EXPECT_EQ(m.Visible("ControllerCanves/ControllerHudBase/MainWeaponChangeBtn"), !c.vip)
            << "no switching in a VIP mission";
        m.game().AlertAll();
        EXPECT_EQ(m.Visible("PlayerHudCanves/HudBanners/VipIsRunningObject"), c.vip);
        EXPECT_EQ(m.Visible("PlayerHudCanves/HudBanners/EnemiesAlertShowObject"), !c.vip);
    }
}

TEST(Alert, OnlyTheFirstAlertShows) {
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StartPlay());
    const std::string banner = "PlayerHudCanves/HudBanners/EnemiesAlertShowObject";
    m.game().AlertAll();
    EXPECT_TRUE(m.Visible(banner));
    // The banner belongs to the HUD: the kill camera, the pause and the end screens, which hide
    // the HUD, take it with them.
    m.game().SlowMotionBulletActive(true, false);
    EXPECT_FALSE(m.Visible(banner)) << "the kill camera shows the shot, not the alert";
    // The banner returns with the HUD because only its parent was hidden; its own active flag was
    // never cleared.
    m.game().PlayerHudCanves->SetActive(true);
    EXPECT_TRUE(m.Visible(banner));
    // Clears the banner's own flag while the HUD is on. Otherwise the banner would still be up
    // from the first alert, and the second AlertAll could not be seen to do nothing.
    m.game().EnemiesAlertShowObject->SetActive(false);
    m.game().AlertAll();
    EXPECT_FALSE(m.Visible(banner));
}

TEST(PauseScreen, EachSensitivitySliderShowsItsValue) {
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StepUntilReady());
    engine::UiAutomation* ui = engine::UiAutomation::Get();
    const std::string screen = "MissionCanvas/MissionUi/PauseScreen/";
    // These names are part of the lookup path, so "Sensitvity" in the sliders and "Sensitivity" in
    // the labels must both stay as they are.
    for (const auto& [slider, value] :
         {std::pair{"PistolSensitvitySlider", "PistolSensitivityValue"},
          std::pair{"SniperSensitvitySlider", "SniperSensitivityValue"}}) {
        SCOPED_TRACE(slider);
        engine::GameObject* go = ui->FindWidget(screen + slider);
        ASSERT_NE(go, nullptr);
        auto* s = go->GetComponent<engine::Slider>();
        ASSERT_NE(s, nullptr);
        s->SetValue(1.25f);
        EXPECT_EQ(ui->TextOf(screen + value), "1.25");
        s->SetValue(9.0f);  // past the end: the clamped value shows
        EXPECT_EQ(ui->TextOf(screen + value), "1.50");
    }
}

TEST(TimeScale, PauseBarrelAndKillCamera) {
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StepUntilReady());
    GameManager& gm = m.game();
    gm.OnPauseBtn();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(m.Visible("PauseScreen"));
    EXPECT_FALSE(m.Visible("ControllerCanves"));
    gm.OnResume();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(m.Visible("ControllerCanves"));

    gm.ExplosiveBarrelTimeChange();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.45f);
    // 0.9 s of game time at 0.45 is 2 s of frames.
    m.world().StepSeconds(1.95);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.45f);
    m.world().StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);

    // The first argument starts or ends the kill camera, the second says whether time is slowed.
    // Without slowing, the HUD still goes but time keeps its scale.
    gm.SlowMotionBulletActive(true, false);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(m.Visible("PlayerHudCanves"));
    gm.SlowMotionBulletActive(true, true);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    gm.SlowMotionBulletActive(false, true);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    // Ending the kill camera puts MoveIndex one past the last point, so the next walk finds the
    // route used up.
    EXPECT_EQ(m.player().MoveIndex, static_cast<int>(m.player().MovePoints.size()));
}

TEST(Pause, ResumeWhileWalkingKeepsTheControlsHidden) {
    MissionHarness m({.mission = 0});
    ASSERT_TRUE(m.StartPlay());
    ASSERT_TRUE(m.player().Moving);
    m.game().OnPauseBtn();
    m.game().OnResume();
    // Resuming must restore what was there before the pause, not simply show the controls: a
    // walking player has none, unlike the settled one in the test above.
    EXPECT_FALSE(m.Visible("ControllerCanves"));
}

TEST(MissionEnd, RouteExhaustedWinsAndAdvancesTheLevel) {
    MissionHarness m({.mission = 2});
    ASSERT_TRUE(m.StepUntilReady());
    m.Kill(m.Agents(AiType::Enemy).at(0));
    EXPECT_EQ(m.game().gameplayState, GameplayState::OnGoing);
    // 1.45 s stops just short of the 1.5 s delay and the next 0.1 s crosses it. This mission has a
    // single point, so moving on means winning.
    m.world().StepSeconds(1.45);
    EXPECT_EQ(m.game().gameplayState, GameplayState::OnGoing)
        << "walks on 1.5 s after the point's last kill";
    m.world().StepSeconds(0.1);
    EXPECT_EQ(m.game().gameplayState, GameplayState::Won);
    EXPECT_EQ(m.store().GetCurrentLevel(), 2) << "the level advances at once";
    m.world().StepSeconds(4.0);
    EXPECT_TRUE(m.Visible("WinScreenRewardsPanel")) << "the reward box comes first";
    // StepUntil gives -1 when the condition has not come true within its limit, here 600.
    EXPECT_NE(m.world().StepUntil([&] { return m.Visible("WinScreen"); }, 600), -1);
}

}  // namespace
