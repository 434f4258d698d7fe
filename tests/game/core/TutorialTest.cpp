/*
 * Checks the tutorial hints, both those inside a mission and the pointing hands of the main menu.
 * The mission tests run a MissionHarness and look at the hint objects held by TutorialManager. The
 * menu tests go through MenuTutorial, which wraps a ShopWorld and reloads the menu scene on
 * demand. What the menu shows depends on the store's level, the number kept in PlayerPrefs under
 * kTutorialLevelKey and the MAIN_MENU_TUT switch. These are read when the menu loads, so a test
 * must change them first and call Revisit afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AiScriptBase.h"
#include "game/core/TutorialManager.h"
#include "game/player/ControllerManager.h"
#include "tests/meta/shop/ShopWorld.h"
#include "tests/support/game/MissionHarness.h"

using engine::PlayerPrefs;
using engine::Vector3;
using shop_testing::kAgents;
using shop_testing::kWeapons;
using shop_testing::ShopWorld;
using testing_support::MissionHarness;

namespace {

// Reads the hint's own flag, not whether it can be seen, so a hint that is on inside a hidden HUD
// still counts. A missing hint counts as off.
bool HintOn(const engine::Ref<engine::GameObject>& hint) {
    return hint && hint->activeSelf();
}

TEST(MissionHints, AimOnLevelOneWeaponSwitchOnLevelThreeAtOnceAndOnLevelTwoAfterMovingOn) {
    struct Case {
        int level;
        bool aim;
        bool weaponAtOnce;
        bool weaponAfterMovingOn;
    };
    // Level 2 is the row that tells the two moments apart: its weapon hint is off on arrival and
    // comes on only once the first point is cleared. Level 3 has it from the start and keeps it.
    const Case cases[] = {{1, true, false, false},
                          {2, false, false, true},
                          {3, false, true, true},
                          {4, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        MissionHarness m({.mission = 0, .level = c.level});
        ASSERT_TRUE(m.StepUntilReady());
        TutorialManager* t = TutorialManager::instance.get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(HintOn(t->AimBtnTutorial_1), c.aim);
        EXPECT_EQ(HintOn(t->WeaponBtnTutorial_1), c.weaponAtOnce);
        ASSERT_EQ(m.player().ActiveWeapon, WeaponType::Pistol);
        // Clear the first point with the pistol still in hand.
        for (AiScriptBase* ai : m.Agents(AiType::Enemy)) {
            // Stops at the kill that clears the point. The list can hold enemies of later points
            // too, and killing those would carry the mission past the moment being checked.
            if (m.player().IsInvoking("MoveToNextPoint_Delayed")) break;
            if (!ai->IsDead) m.Kill(ai);
        }
        // Makes sure the loop ended because the point was cleared and not because the list ran
        // out.
        ASSERT_TRUE(m.player().IsInvoking("MoveToNextPoint_Delayed"));
        EXPECT_EQ(HintOn(t->WeaponBtnTutorial_1), c.weaponAfterMovingOn);
    }
}

TEST(MissionHints, AHintGoesAfterAFewSecondsOnScreenNotCountingTheWalksThatHideTheHud) {
    MissionHarness m({.mission = 0, .level = 2});
    ASSERT_TRUE(m.StepUntilReady());
    TutorialManager* t = TutorialManager::instance.get();
    engine::GameObject* hint = t->WeaponBtnTutorial_1.get();
    // Turned on by hand, so that its time on screen starts at a known moment.
    t->WeaponBtnTutorial_1_TurnOn();
    ASSERT_TRUE(hint->activeInHierarchy());
    // With H for HintSecondsOnScreen, the hint has been visible for H - 2 s after this step. The H
    // seconds with the HUD off add nothing, 1.5 s more makes H - 0.5 and it stays, and the last
    // 1.0 s makes H + 0.5 and it goes. H has to be above 2.
    m.world().StepSeconds(t->HintSecondsOnScreen - 2.0);
    // The HUD goes, as on a walk, and takes the hint off screen with it.
    engine::GameObject* hud = m.player().ControllerHudBase.get();
    hud->SetActive(false);
    m.world().StepSeconds(t->HintSecondsOnScreen);
    // activeInHierarchy would be false here whatever the hint did, because its parent is off; only
    // its own flag shows whether it has expired.
    EXPECT_TRUE(hint->activeSelf()) << "time off screen does not count";
    hud->SetActive(true);
    m.world().StepSeconds(1.5);
    EXPECT_TRUE(hint->activeSelf());
    m.world().StepSeconds(1.0);
    EXPECT_FALSE(hint->activeSelf());
}

// The menu on a store at `level` whose tutorial key is `key`, with the remote switch as given.
struct MenuTutorial {
    explicit MenuTutorial(int level, int key, bool on = true) : w({.level = level}) {
        // A key of 0 writes nothing and stands for a player who has finished no menu tutorial. Any
        // other key has to be stored before Revisit, whose scene load reads it.
        if (key != 0) PlayerPrefs::SetInt(TutorialManager::kTutorialLevelKey, key);
        Revisit(on);
    }
    // Comes back to the menu, as after a mission: the checks run again on what is stored now.
    void Revisit(bool on = true) {
        w.facade->MAIN_MENU_TUT = on;
        engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
        w.world->StepFrames(2);
        // Fetched anew on each visit, since the pointer from the last one belongs to the menu that
        // was left. Pointers taken out of `t` go stale with it.
        t = TutorialManager::instance.get();
    }
    bool WeaponHand() const {
        // Both are required: the tutorial has started and its hand is switched on.
        return t->IsWeaponUpgradeTutorialStarted &&
               t->WeaponUpgradeTutorial_1_Hand->gameObject()->activeSelf();
    }
    bool AgentHand() const {
        return t->IsAgentUpgradeTutorialStarted &&
               t->AgentUpgradeTutorial_1_Hand->gameObject()->activeSelf();
    }
    // The upgrade on the open screen: free (a video) or for gold, whichever the shop shows.
    bool Upgrade(const std::string& screen) {
        for (const char* b : {"Actions/BtnUpgradeFree", "Actions/BtnUpgrade"}) {
            engine::GameObject* go = ShopWorld::Find(screen + b);
            // Only a button that is really on screen is tapped. With neither showing, the result
            // is false and the caller's assertion fails.
            if (go != nullptr && go->activeInHierarchy()) return w.Tap(screen + b);
        }
        return false;
    }
    ShopWorld w;
    TutorialManager* t = nullptr;
};

TEST(MenuHand, RunsByLevelAndStoredKeyOneHintAtATimeAndNeverWithTheSwitchOff) {
    struct Case {
        int level;
        int key;
        bool on;
        bool weapon;
        bool agent;
    };
    // Key 0 leads to the weapon hand from level 4, key 4 to the agent hand from level 8, and key 8
    // to nothing more. At level 9 with key 0 only the weapon hand shows, though the level is high
    // enough for both: the agent's waits for key 4. The last two rows would show a hand if the
    // switch were on.
    const Case cases[] = {
        {3, 0, true, false, false},  {4, 0, true, true, false},   {9, 0, true, true, false},
        {7, 4, true, false, false},  {8, 4, true, false, true},   {9, 8, true, false, false},
        {4, 0, false, false, false}, {9, 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", key " + std::to_string(c.key) +
                     (c.on ? "" : ", switched off"));
        MenuTutorial menu(c.level, c.key, c.on);
        ASSERT_NE(menu.t, nullptr);
        EXPECT_FALSE(menu.t->IsInGame);
        EXPECT_EQ(menu.WeaponHand(), c.weapon);
        EXPECT_EQ(menu.AgentHand(), c.agent);
    }
}

TEST(MenuHand, TheFirstUpgradesEndEachHintForGood) {
    MenuTutorial menu(4, 0);
    ASSERT_TRUE(menu.WeaponHand());
    menu.w.Open(true);
    ASSERT_TRUE(menu.Upgrade(kWeapons));
    // The upgrade stores the key at once, although the hand on screen changes only with the next
    // visit.
    EXPECT_EQ(PlayerPrefs::GetInt(TutorialManager::kTutorialLevelKey), 4);
    EXPECT_TRUE(menu.WeaponHand()) << "the hand stays until the menu is left";
    menu.Revisit();
    EXPECT_FALSE(menu.WeaponHand());
    EXPECT_FALSE(menu.AgentHand()) << "nothing until level 8";

    menu.w.store->SetCurrentLevel(8);
    menu.Revisit();
    ASSERT_TRUE(menu.AgentHand());
    menu.w.Open(false);
    ASSERT_TRUE(menu.Upgrade(kAgents));
    EXPECT_EQ(PlayerPrefs::GetInt(TutorialManager::kTutorialLevelKey), 8);
    // Level 12 is beyond both starting levels, so only the stored 8 can be keeping the hands away.
    menu.w.store->SetCurrentLevel(12);
    menu.Revisit();
    EXPECT_FALSE(menu.WeaponHand());
    EXPECT_FALSE(menu.AgentHand());
}

TEST(MenuHand, GlidesTowardTheFirstListedButtonOnScreenWithItsRingOnIt) {
    MenuTutorial menu(4, 0);
    ASSERT_TRUE(menu.WeaponHand());
    TutorialManager* t = menu.t;
    engine::RectTransform* hand = t->WeaponUpgradeTutorial_1_Hand.get();
    engine::RectTransform* ring = t->WeaponUpgradeTutorial_1_round.get();
    auto& points = t->WeaponUpgradeTutorial_1_Points;
    // The tab is the last entry, and at least one other must come before it for the order of
    // preference to be tested.
    ASSERT_GE(points.size(), 2u);
    engine::RectTransform* tab = points.back().get();

    // The weapons screen is closed: only the footer tab that opens it is on screen.
    ShopWorld::Find("MainMenuCanvas/MainMenu/WeaponScreen")->SetActive(false);
    // This step lets the manager settle on its target; the next one is the single frame that is
    // measured.
    menu.w.world->Step();
    const Vector3 from = hand->position();
    menu.w.world->Step();
    // The hand covers the share k of the remaining distance each frame: with k = 0.1 and 200 units
    // to go it moves 20, then 18. The cap at 1 keeps a long frame from overshooting. It is worked
    // out after the step because deltaTime must be that frame's.
    const float k =
        std::min(1.0f, engine::Time::deltaTime * t->WeaponUpgradeTutorial_1_Points_Lerp);
    EXPECT_EQ(t->WeaponUpgradeTutorial_1_Points_Active.get(), tab);
    const Vector3 expected = from + (tab->position() - from) * k;
    EXPECT_LT(Vector3::Distance(hand->position(), expected), 0.01f);
    // The ring does not glide: it already sits on the target while the hand is still on its way.
    EXPECT_LT(Vector3::Distance(ring->position(), tab->position()), 0.001f);

    // With the screen open, its upgrade button comes before the tab in the list.
    menu.w.Open(true);
    menu.w.world->StepSeconds(3.0);
    engine::RectTransform* upgrade = t->WeaponUpgradeTutorial_1_Points_Active.get();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_NE(upgrade, tab);
    EXPECT_TRUE(upgrade->gameObject()->activeInHierarchy());
    EXPECT_LT(Vector3::Distance(ring->position(), upgrade->position()), 0.001f);
    // The tolerance is wider than the ring's because a hand that moves by a share of what is left
    // only closes in on its target.
    EXPECT_LT(Vector3::Distance(hand->position(), upgrade->position()), 2.0f) << "arrived";
}

}  // namespace
