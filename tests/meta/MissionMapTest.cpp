/*
 * Checks the mission map and the play button against a loaded menu scene. The map tests feed a
 * made-up campaign and repeating list through MainMenuWorld's options, then compare
 * MissionsShowManager's indices with the looks and numbers visible on the points. The play button
 * tests set the interstitial interval before the scene loads and read the last requested placement
 * from AdsManager, which stays set until it is cleared. Levels and mission numbers count from 1,
 * while point and style indices count from 0, so many expectations differ by one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/LoadingScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "meta/MissionPointShowData.h"
#include "meta/MissionScreenHandler.h"
#include "meta/MissionsShowManager.h"
#include "services/AdsManager.h"
#include "tests/meta/MainMenuWorld.h"

using menu_test::MainMenuWorld;
using menu_test::Mission;

namespace {

using S = MissionStyleType;

// A campaign of 15 with a VIP at level 3, a hard boss at 5, a boss at 10 and a VIP at 13, then
// a repeating list of three.
MainMenuWorld::Options Campaign(int level) {
    // A non-empty list replaces the game's own missions in MainMenuWorld, so these tests do not
    // depend on the shipped content.
    MainMenuWorld::Options o;
    o.level = level;
    for (int i = 0; i < 15; ++i) {
        // The index is one below the level, so i == 2 is level 3 and i == 12 is level 13. Level 2
        // is made Hard as well, to show that a hard mission looks the same as a normal one on the
        // map.
        const S style = i == 2 || i == 12 ? S::VIP
                        : i == 4          ? S::BossHard
                        : i == 9          ? S::Boss
                        : i == 1          ? S::Hard
                                          : S::Normal;
        o.campaign.push_back(Mission(style));
    }
    o.repeating = {Mission(S::Normal), Mission(S::VIP), Mission(S::Boss)};
    return o;
}

std::string PointPath(int i) {
    return "MissionScreen/MissionMap/Point" + std::to_string(i);
}

// What a player sees on a point: which look, in which style, with which number.
std::string Look(const MainMenuWorld& menu, int i) {
    // Builds a string such as "Completed Special 013". Names are appended without stopping at the
    // first match, so a point showing two looks or two styles at once gives a joined name that
    // fails the comparison.
    std::string look;
    for (const char* l : {"Locked", "Active", "Completed"})
        if (menu.Shown(PointPath(i) + "/" + l)) look += l;
    // The style and number are read beneath the look just found, because each look has its own
    // style objects and number text.
    const std::string at = PointPath(i) + "/" + look;
    std::string style;
    if (menu.Shown(at + "/NormalObject")) style += "Normal";
    if (menu.Shown(at + "/SpecialObject")) style += "Special";
    if (menu.Shown(at + "/BossObject")) style += "Boss";
    return look + " " + style + " " + menu.Text(at + "/LevelNumberText");
}

TEST(MissionMap, PagesOfTenWithTheirPointsLooksAndNumbers) {
    // The level and first are counted from 1, while active is the point's index from 0. A case may
    // list fewer than ten looks, since they are matched from point 0 upwards.
    struct Case {
        int level;
        int first;  // first level of the page
        int active;
        std::vector<std::string> looks;  // of the points that tell the case apart
        const char* number;
    };
    // A page starts at the level index rounded down to a multiple of ten. Level 14 has index 13,
    // so the page starts at index 10, which is level 11, and the active point is 3. Level 25 has
    // index 24, and 24 mod 3 is 0, so it takes the first repeating style, Normal.
    const Case cases[] = {
        {1,
         1,
         0,
         {"Active Normal 001", "Locked Normal 002", "Locked Special 003", "Locked Normal 004",
          "Locked Boss 005"},
         "MISSION : 01"},
        // The middle of the campaign: its page runs past the campaign into the repeating list
        // (levels 16 to 20 are repeating positions 15 to 19: Normal, VIP, Boss, Normal, VIP).
        {14,
         11,
         3,
         {"Completed Normal 011", "Completed Normal 012", "Completed Special 013",
          "Active Normal 014", "Locked Normal 015", "Locked Normal 016", "Locked Special 017",
          "Locked Boss 018"},
         "MISSION : 14"},
        // Only repeating missions: positions 20 to 29 wrap over the list of three.
        {25,
         21,
         4,
         {"Completed Boss 021", "Completed Normal 022", "Completed Special 023",
          "Completed Boss 024", "Active Normal 025", "Locked Special 026"},
         "MISSION : 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The world lives for one pass of the loop, so it is torn down before the next case builds
        // another.
        MainMenuWorld menu(Campaign(c.level));
        MissionsShowManager* map = MissionsShowManager::instance.get();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->PointsData.MissionPoints.size(), 10u);
        EXPECT_EQ(map->CurrentLevelNumber, c.level - 1);
        EXPECT_EQ(map->CurrnetPointIndex, c.active);
        EXPECT_EQ(map->MissionStylesStartIndex, c.first - 1);
        // The end index is one past the page: for level 14 the indices run from 10 to 19 and the
        // end is 20. The last mission number is also 20, because numbers are one above their
        // indices.
        EXPECT_EQ(map->MissionStylesEndIndex, c.first + 9);
        EXPECT_EQ(map->MissionNumbers.front(), c.first);
        EXPECT_EQ(map->MissionNumbers.back(), c.first + 9);
        for (size_t i = 0; i < c.looks.size(); ++i)
            EXPECT_EQ(Look(menu, static_cast<int>(i)), c.looks[i]) << "point " << i;
        // All ten points are checked for state and number here, including those the looks above
        // leave out.
        for (int i = 0; i < 10; ++i) {
            const MissionPointShowData* p = map->PointsData.MissionPoints[i].get();
            const PointType expected = i < c.active    ? PointType::Completed
                                       : i == c.active ? PointType::Active
                                                       : PointType::Locked;
            EXPECT_EQ(p->PointIs, expected) << "point " << i;
            EXPECT_EQ(p->LevelNumberOnPoint, c.first + i);
        }
        // The progress line takes its fill from a table with one value per point, looked up by the
        // active point and not computed from the level.
        EXPECT_FLOAT_EQ(map->PointsData.ProgressLine->fillAmount(),
                        map->PointsData.ProgressLineOnPointValues[c.active]);
        EXPECT_EQ(menu.Text("MissionScreen/MissionNumber"), c.number);
    }
}

// Level 5 sits on point 4 and level 3 on point 2. BossHard uses the same boss objects as a plain
// boss, and VIP uses the special ones.
TEST(MissionMap, SpecialAndBossPointsWearTheirTagsAndActiveMarks) {
    MainMenuWorld menu(Campaign(5));  // level 5 is the hard boss, level 3 a VIP behind it
    const std::string boss = PointPath(4) + "/Active";
    for (const char* shown : {"BossObject", "BossTagObject", "BossSparks", "BossIconLogo",
                              "BossIconBase", "BossActiveObject"})
        EXPECT_TRUE(menu.Shown(boss + "/" + shown)) << shown;
    for (const char* hidden :
         {"NormalObject", "SpecialObject", "SpecialTagObject", "NormalActiveObject"})
        EXPECT_FALSE(menu.Shown(boss + "/" + hidden)) << hidden;
    // The normal active mark is expected under a completed special point too, so that mark alone
    // does not mean the point is the active one.
    const std::string vip = PointPath(2) + "/Completed";
    for (const char* shown : {"SpecialObject", "SpecialTagObject", "NormalActiveObject"})
        EXPECT_TRUE(menu.Shown(vip + "/" + shown)) << shown;
    for (const char* hidden : {"BossObject", "BossTagObject", "NormalObject", "BossActiveObject"})
        EXPECT_FALSE(menu.Shown(vip + "/" + hidden)) << hidden;
}

// The width is a minimum: 7 is padded with zeros to 007 or 07, while 1234 and 123 are wider and
// keep all their digits.
TEST(MissionMap, PointNumbersHaveThreeDigitsAndMissionNumbersTwo) {
    EXPECT_EQ(PointInfo::FormatLevelNumber(7), "007");
    EXPECT_EQ(PointInfo::FormatLevelNumber(1234), "1234");
    EXPECT_EQ(MissionScreenHandler::FormatMissionNumber(7), "MISSION : 07");
    EXPECT_EQ(MissionScreenHandler::FormatMissionNumber(123), "MISSION : 123");
}

// Level 0 is not among the values because MainMenuWorld takes it to mean "keep the stored level".
// The lowest int is written as a subtraction because 2147483648 does not fit an int, and its
// negation would give the pair a different type from the others.
TEST(MissionMap, ADamagedLevelShowsTheFirstPageAndSaysWhy) {
    for (const auto& [level, reason] :
         {std::pair{-4, "is below 1"}, std::pair{2147483647, "is beyond any campaign"},
          std::pair{-2147483647 - 1, "is below 1"}}) {
        SCOPED_TRACE(level);
        // The capture has to start before the world is built, since the warning is logged while
        // the menu loads.
        testing_support::LogCapture log;
        MainMenuWorld menu(Campaign(level));
        EXPECT_EQ(MissionsShowManager::instance->CurrnetPointIndex, 0);
        EXPECT_EQ(MissionsShowManager::instance->MissionStylesStartIndex, 0);
        EXPECT_EQ(MissionsShowManager::instance->MissionNumbers.front(), 1);
        EXPECT_TRUE(log.Contains(reason, engine::LogLevel::Warning));
        // The map falls back to the first page for display only; it must not overwrite the
        // player's stored level.
        EXPECT_EQ(menu.store->GetCurrentLevel(), level) << "the store keeps its value";
    }
}

// With an interval of 3, levels 3, 6 and 9 leave no remainder, and an interval of 1 matches every
// level. An interval of 0 turns the request off and needs its own check, since a remainder by zero
// is undefined.
TEST(PlayButton, TheInterstitialComesAtMultiplesOfPlayBtnModOnly) {
    struct Case {
        int mod;
        std::vector<int> askedAt;
    };
    for (const Case& c : {Case{3, {3, 6, 9}}, Case{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{0, {}}}) {
        SCOPED_TRACE("PLAY_BTN_MOD " + std::to_string(c.mod));
        MainMenuWorld menu(MainMenuWorld::With(1, true, c.mod));
        auto* screen =
            engine::GameObject::Find("MissionScreenHandler")->GetComponent<MissionScreenHandler>();
        std::vector<int> asked;
        // What the pacing then lets through is the services' to decide; asking is the
        // screen's.
        auto* ads = NorvaneMediation::AdsManager::Instance.get();
        ASSERT_NE(ads, nullptr);
        for (int level = 1; level <= 9; ++level) {
            menu.store->SetCurrentLevel(level);
            // The placement keeps its last value, so without this the request at level 3 would be
            // counted again at levels 4 and 5.
            ads->InterstitialPlacement.clear();
            screen->ShowPlayBtnAds();
            if (!ads->InterstitialPlacement.empty()) {
                EXPECT_EQ(ads->InterstitialPlacement, "ShowPlayBtnAds");
                asked.push_back(level);
            }
        }
        EXPECT_EQ(asked, c.askedAt);
    }
}

TEST(PlayButton, PlayHidesTheMenuShowsTheOverlayAndStartsTheMissionThreeSecondsLater) {
    // Level 3 with an interval of 3 is a multiple, so this press must also ask for the
    // interstitial.
    MainMenuWorld menu(MainMenuWorld::With(3, true, 3));
    // The overlay the splash scene would have left behind.
    menu.world->BeginBuild(nullptr);
    auto* overlay = menu.world->Add<LoadingScreen>("LoadingScreen");
    // The object is assigned before EndBuild, so the overlay is fully wired by the time the build
    // finishes.
    overlay->LoadScreenObject = menu.world->Create("LoadScreenObject");
    menu.world->EndBuild();
    NorvaneMediation::AdsManager::Instance->InterstitialPlacement.clear();
    ASSERT_TRUE(menu.Tap("MissionScreen/BtnPlay"));
    EXPECT_EQ(NorvaneMediation::AdsManager::Instance->InterstitialPlacement, "ShowPlayBtnAds");
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_FALSE(menu.ui()->CanClick(MainMenuWorld::Path("MissionScreen/BtnPlay")));
    // Tap has already run three frames, so stopping at 2.8 seconds leaves room before the
    // three-second mark. The further 0.5 brings the total to at least 3.3, safely past it.
    menu.world->StepSeconds(2.8);
    EXPECT_NE(engine::SceneManager::GetSceneByName("MainMenu"), nullptr);
    menu.world->StepSeconds(0.5);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("MainMenu"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("MapCity"), nullptr);
}

}  // namespace
