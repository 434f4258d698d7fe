/*
 * Plays short missions to a win or a loss and checks what the end of a mission shows, stores and
 * pays. A test builds a MissionHarness with the style, level and video outcome it needs, sets the
 * facade's switches, ends the mission through GameManager, then steps frames until a screen
 * appears and presses its buttons. A win advances the stored level at once, goes through the
 * reward box and, after a boss, the extra gold screen, and ends at the win screen, where a button
 * pays the earnings. The fixture's helpers find widgets by path, and TearDown resets statics that
 * outlive a mission.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/GameDataHandler.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Network.h"
#include "engine/platform/Platform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/RewardsScrollerScript.h"
#include "game/core/WinScreenRewardsScript.h"
#include "game/player/ControllerManager.h"
#include "meta/HeaderManager.h"
#include "services/AdsManager.h"
#include "services/CustomAdsScript.h"
#include "tests/support/game/MissionHarness.h"

using engine::PlayerPrefs;
using NorvaneMediation::CustomAdsScript;
using testing_support::LogCapture;
using testing_support::MissionHarness;
using testing_support::SimulatedAds;

namespace {

// Paths are relative to the mission UI root, which Widget puts in front of them.
constexpr const char* kRewardsPanel = "WinScreenRewardsPanel";
constexpr const char* kClaimNormal = "WinScreen/BtnWinClaimNext_Normal";
constexpr const char* kClaimSpecial = "WinScreen/BtnWinClaimNext_Special";

class Offline : public engine::Network {
public:
    // Flipped by the test while a mission runs, so one harness can see the network come back.
    bool online = false;
    engine::NetworkReachability internetReachability() const override {
        return online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                      : engine::NetworkReachability::NotReachable;
    }
    // Hands out no ping; what the tests vary is reachability alone.
    std::unique_ptr<engine::Ping> StartPing(std::string_view) override { return nullptr; }
};

struct EndScreens : ::testing::Test {
    // What the player does with the videos of the missions a test makes next.
    SimulatedAds::Rewarded rewarded = SimulatedAds::Rewarded::Watched;
    void TearDown() override {
        // Statics outlive the harness. The boss case with a video closed early ends with
        // ExtraGoldScreenActive still true, and reaching the win screen can leave ShowWinScreenNow
        // set, so without these resets the next test would start from the state of this one.
        engine::Platform::Uninstall();
        GameManager::ShowWinScreenNow = false;
        GameManager::ExtraGoldScreenActive = false;
    }

    // The mission's facade: with the simulated networks when the harness has them, else a
    // bare one (no advertisement is ever available).
    static CustomAdsScript* Facade(MissionHarness& m) {
        // Call it before the mission ends: switches such as WIN_SCREEN_SPECIAL_CASE are set on the
        // result and have to be in place when the win is worked out.
        return m.facade() ? m.facade() : m.world().Add<CustomAdsScript>("CustomAdsScript");
    }
    static engine::GameObject* Widget(const std::string& path) {
        return engine::UiAutomation::Get()->FindWidget("MissionCanvas/MissionUi/" + path);
    }
    static engine::Button* ButtonAt(const std::string& path) {
        // Null for a missing widget and for one without a Button, so both callers test a single
        // pointer.
        engine::GameObject* go = Widget(path);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // A tap as the button takes it: nothing when hidden or not interactable.
    static void Press(const std::string& path) {
        engine::Button* b = ButtonAt(path);
        // A fatal assertion leaves just this helper, not the test that called it, so the test goes
        // on and its later checks may fail as well.
        ASSERT_NE(b, nullptr) << path;
        b->Click();
    }
    static bool Interactable(const std::string& path) {
        // A missing button also gives false. Visibility plays no part, so the flag can be read on
        // a screen that is still closed.
        engine::Button* b = ButtonAt(path);
        return b != nullptr && b->interactable;
    }
    static bool StepUntilVisible(MissionHarness& m, const std::string& path, int frames = 900) {
        // StepUntil gives a negative number when the frames run out before the condition holds.
        // Tests that wait from the win to the extra gold screen pass 1500 instead of the default
        // 900.
        return m.world().StepUntil([&] { return m.Visible(path); }, frames) >= 0;
    }
    static void Win(MissionHarness& m) {
        // Play has to be running before GameEnd_Won. Nothing is stepped afterwards, so callers can
        // look at the state left by the win itself.
        ASSERT_TRUE(m.StartPlay());
        m.game().GameEnd_Won();
    }
    // Through the reward box (declining an offer) to the win screen.
    static bool ReachWinScreen(MissionHarness& m) {
        // The box must show first; otherwise the wait for its closing would end at once with the
        // box still to come.
        if (!StepUntilVisible(m, kRewardsPanel)) return false;
        // Ends on one of three states: the box closed by itself, an offer with No Thanks, or the
        // free offer. Just the second is answered here, so a free offer stays open.
        m.world().StepUntil(
            [&] {
                return !m.Visible(kRewardsPanel) ||
                       m.Visible("WinScreenRewardsPanel/BtnNoThanksUnlock") ||
                       m.Visible("WinScreenRewardsPanel/BtnUnlockFree");
            },
            900);
        if (m.Visible("WinScreenRewardsPanel/BtnNoThanksUnlock"))
            Press("WinScreenRewardsPanel/BtnNoThanksUnlock");
        // A boss mission puts the extra gold screen in between, and nothing here presses it; the
        // boss tests walk through the screens themselves.
        return StepUntilVisible(m, "WinScreen");
    }
};

TEST_F(EndScreens, BannersShowOnlyWhilePlayHasStoppedAndGoWithTheirScreen) {
    using NorvaneMediation::BannerPosition;
    using NorvaneMediation::BannerType;
    using Request = std::pair<BannerType, BannerPosition>;
    MissionHarness m({.mission = 0, .ads = true, .rewarded = rewarded});
    // What the networks have on the screen, one banner at most here.
    auto last = [&m] {
        const auto shown = m.ads().ShownBanners();
        // With no banner up the position is a filler value, so checks for NONE compare the first
        // member alone.
        if (shown.empty()) return Request{BannerType::NONE, BannerPosition::TopCenter};
        EXPECT_EQ(shown.size(), 1u);
        return Request{shown[0].square ? BannerType::SqaureBanner : BannerType::SimpleBanner,
                       shown[0].top ? BannerPosition::TopCenter : BannerPosition::BottomCenter};
    };
    Facade(m);
    ASSERT_TRUE(m.StartPlay());
    EXPECT_EQ(last().first, BannerType::NONE) << "nothing over the play";
    m.game().OnPauseBtn();
    // Comparing the pair catches a banner of the right type in the wrong place: square at the top
    // for the pause, simple at the bottom for the win screen.
    EXPECT_EQ(last(), (Request{BannerType::SqaureBanner, BannerPosition::TopCenter}));
    m.game().OnResume();
    EXPECT_EQ(last().first, BannerType::NONE);
    // The win comes from resumed play with no banner left, so the one found later belongs to the
    // win screen.
    m.game().GameEnd_Won();
    ASSERT_TRUE(ReachWinScreen(m));
    EXPECT_EQ(last(), (Request{BannerType::SimpleBanner, BannerPosition::BottomCenter}));
}

TEST_F(EndScreens, TheHardTargetPopupGivesItsFreeMedKitOnceThenAsksForAVideo) {
    const std::string popup = "HardTargetPopupObject/";
    // The order matters: the first pass starts without a kept store and uses up the free kit, the
    // second keeps that store and so meets the used flag.
    for (bool laterRun : {false, true}) {
        SCOPED_TRACE(laterRun ? "free kit taken before" : "first hard mission");
        MissionHarness m({.mission = 0,
                          .style = MissionStyleType::Hard,
                          .medKits = 3,
                          .keepStore = laterRun,
                          .ads = true,
                          .rewarded = rewarded});
        Facade(m);
        ASSERT_TRUE(StepUntilVisible(m, "HardTargetPopupObject"));
        // On the first pass the free button stands alone, with no way to decline. Later the video
        // button and No Thanks take its place.
        EXPECT_EQ(m.Visible(popup + "HardTargetPopup_ClaimBtn_Free"), !laterRun);
        EXPECT_EQ(m.Visible(popup + "HardTargetPopup_ClaimBtn"), laterRun);
        EXPECT_EQ(m.Visible(popup + "HardTargetPopup_NoThanks"), laterRun);
        // Counted before the press, so the check is for a gain of one whichever button gave it. On
        // the later run the kit needs the watched video, which AfterVideo sees through.
        const int kits = m.store().GetHealthKitValue();
        Press(popup + (laterRun ? "HardTargetPopup_ClaimBtn" : "HardTargetPopup_ClaimBtn_Free"));
        m.ads().AfterVideo();
        EXPECT_EQ(m.store().GetHealthKitValue(), kits + 1);
        // Holds after both passes: set by the free claim in the first, still set in the second.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("^_HardTargetFreeUsed"), 1);
        m.world().StepSeconds(3.0);
        EXPECT_FALSE(m.Visible("HardTargetPopupObject"));
        EXPECT_TRUE(GameManager::HardTargetCheck);
    }
}

TEST_F(EndScreens, SpecialWinScreenOnMultiplesOnlyAndTheLevelAdvancesFirst) {
    struct Case {
        int specialCase;
        int levelWon;
        bool special;
    };
    // A level is special when the setting divides it evenly: 9 % 3 is 0, 4 % 3 is 1. A setting of
    // 0 turns the special screen off and must not be used as a divisor.
    const Case cases[] = {{3, 3, true},  {3, 6, true},  {3, 9, true},  {3, 1, false},
                          {3, 2, false}, {3, 4, false}, {0, 3, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("special case " + std::to_string(c.specialCase) + ", level " +
                     std::to_string(c.levelWon));
        MissionHarness m({.mission = 2, .level = c.levelWon, .ads = true, .rewarded = rewarded});
        Facade(m)->WIN_SCREEN_SPECIAL_CASE = c.specialCase;
        Win(m);
        // Nothing has been stepped since the win. The checks below therefore read activeSelf, as
        // the win screen around the widgets is still closed and Visible would be false for both
        // variants.
        EXPECT_EQ(m.store().GetCurrentLevel(), c.levelWon + 1) << "before any screen";
        EXPECT_EQ(m.game().IsWinScreenSpecialCase, c.special);
        // Both the claim button and the scroller swap.
        EXPECT_EQ(Widget(kClaimSpecial)->activeSelf(), c.special);
        EXPECT_EQ(Widget("WinScreen/WinScreenScrollerReward_Special")->activeSelf(), c.special);
        EXPECT_EQ(Widget(kClaimNormal)->activeSelf(), !c.special);
        EXPECT_EQ(Widget("WinScreen/WinScreenScrollerReward_Normal")->activeSelf(), !c.special);
    }
}

TEST_F(EndScreens, QuittingDuringTheWinScreenKeepsTheLevelAndLosesTheEarnings) {
    MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
    Facade(m);
    const int gold = m.store().GetGoldValue();
    Win(m);
    ASSERT_TRUE(ReachWinScreen(m));
    // A second on the win screen lets the header count up, so the scene is left after the player
    // has seen the money.
    m.world().StepSeconds(1.0);
    EXPECT_EQ(m.store().GetGoldValue(), gold) << "the header counts up, the store waits";
    // Leaves through the scene loader, without Next or a claim, which are the presses that pay.
    // The level moved on at the win, so it stays at 2 while the stored gold is unchanged.
    engine::SceneManager::LoadScene(ToInt(SceneNames::MainMenu));
    m.world().StepFrames(3);
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("_Level"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Gold_"), gold);
}

TEST_F(EndScreens, LinesCountUpFrameByFrameThenTheHeaderCountsUpForDisplayOnly) {
    MissionHarness m({.mission = 0, .ads = true, .rewarded = rewarded});
    Facade(m);
    ASSERT_TRUE(m.StartPlay());
    GameManager& gm = m.game();
    ASSERT_EQ(gm.TotalEnemies, 6);
    // Must be set before GameEnd_Won, which adds up the total. 15 hits from 20 shots are 75%
    // accuracy and earn 37, health at 100 earns 50, and three head shots at 8 each earn 24. With
    // the 250 on top that makes 361, the number the total line and the header have to reach.
    gm.TotalBulletFired = 20;
    gm.TotalBulletHit = 15;
    gm.TotalHeadShot = 3;
    m.player().CurrentHealth = 100.0f;
    const int gold = m.store().GetGoldValue();
    gm.GameEnd_Won();
    EXPECT_EQ(gm.TotalEarning, 37 + 50 + 3 * 8 + 250);
    ASSERT_TRUE(StepUntilVisible(m, kRewardsPanel));
    EXPECT_EQ(m.Text("WinScreen/TotalAccuracyText"), "0%") << "every line reset first";
    EXPECT_EQ(m.Text("WinScreen/TotalHeadShotText"), "0/6");
    EXPECT_EQ(m.Text("WinScreen/TotalEarningText"), "0");
    ASSERT_TRUE(ReachWinScreen(m));

    // Each line's shown values, one per frame, until the total is shown.
    std::vector<std::string> accuracy, headShots, total;
    // Repeats are dropped, so a line that stands still adds nothing and the list holds just the
    // changes in order. A skipped value would show as a missing entry.
    auto sample = [&](std::vector<std::string>& seen, const char* path) {
        std::string now = m.Text(path);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    };
    // Sampling comes before Step, so the starting values 0%, 0/6 and 0 are recorded too.
    for (int frame = 0; frame < 120; ++frame) {
        sample(accuracy, "WinScreen/TotalAccuracyText");
        sample(headShots, "WinScreen/TotalHeadShotText");
        sample(total, "WinScreen/TotalEarningText");
        m.world().Step();
    }
    // The lists fit a step of a fifth of the final value in whole numbers, at least 1: 75 / 5 is
    // 15, 3 / 5 would be 0 and so becomes 1, and 361 / 5 is 72. Five steps of 72 make 360, and the
    // last step is cut short to end exactly on 361.
    EXPECT_EQ(accuracy, (std::vector<std::string>{"0%", "15%", "30%", "45%", "60%", "75%"}));
    EXPECT_EQ(headShots, (std::vector<std::string>{"0/6", "1/6", "2/6", "3/6"}));
    EXPECT_EQ(total, (std::vector<std::string>{"0", "72", "144", "216", "288", "360", "361"}));
    EXPECT_EQ(m.Text("WinScreen/TotalAccuracyGoldText"), "37");
    EXPECT_EQ(m.Text("WinScreen/TotalHeadShotGoldText"), "24");
    EXPECT_EQ(m.Text("WinScreen/TotalHealthGoldText"), "50");

    m.world().StepSeconds(1.5);
    EXPECT_EQ(m.Text("Header/HeaderBase/HeaderCashText"),
              HeaderManager::ConvertWithPrefix(static_cast<float>(gold + 361)));
    EXPECT_EQ(m.store().GetGoldValue(), gold) << "the count-up only animates";
    // Next is the point at which the earnings reach the store; up to here the 361 existed in the
    // display alone.
    Press("WinScreen/BtnWinNext");
    EXPECT_EQ(m.store().GetGoldValue(), gold + 361);
}

TEST_F(EndScreens, CoinBurstsOnlyForLinesThatEarned) {
    MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
    Facade(m);
    Win(m);
    // A precondition: with no head shots that line earns 0, so its burst must stay hidden while
    // those of health and the total play.
    ASSERT_EQ(m.game().TotalHeadShot, 0);
    ASSERT_TRUE(ReachWinScreen(m));
    // Enough frames for the bursts to have started and few enough that they have not ended yet;
    // the 3 seconds further down cover the ending.
    m.world().StepFrames(40);
    EXPECT_TRUE(m.Visible("WinScreen/TotalEarningCoinsAnim"));
    EXPECT_TRUE(m.Visible("WinScreen/TotalHealthCoinsAnim"));
    EXPECT_FALSE(m.Visible("WinScreen/TotalHeadShotCoinsAnim"));
    m.world().StepSeconds(3.0);
    EXPECT_FALSE(m.Visible("WinScreen/TotalEarningCoinsAnim")) << "a mission's burst ends itself";
}

TEST_F(EndScreens, WinProcessInterstitialOnlyWhenSwitchedOnAndNeverAfterABoss) {
    struct Case {
        MissionStyleType style;
        int mission;
        bool adShow;
        bool expected;
    };
    // The second case differs from the first in the switch alone. The third keeps the switch on
    // and changes the mission and its style, so a refusal there comes from the boss, not from the
    // setting.
    for (const Case& c : {Case{MissionStyleType::Normal, 2, true, true},
                          Case{MissionStyleType::Normal, 2, false, false},
                          Case{MissionStyleType::Boss, 1, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        MissionHarness m(
            {.mission = c.mission, .style = c.style, .ads = true, .rewarded = rewarded});
        Facade(m)->WIN_SCREEN_AD_SHOW = c.adShow;
        Win(m);
        ASSERT_TRUE(StepUntilVisible(m, kRewardsPanel));
        // Waits for the box to go before looking for the next screen, which is the extra gold
        // screen after a boss and the win screen otherwise.
        m.world().StepUntil([&] { return !m.Visible(kRewardsPanel); }, 900);
        if (c.style == MissionStyleType::Boss) {
            ASSERT_TRUE(StepUntilVisible(m, "ExtraGoldScreen"));
            // The video button matters here: the plain collect asks for an interstitial of its
            // own, which would replace the text in InterstitialPlacement and hide a WinProcess
            // request made earlier.
            Press("ExtraGoldScreen/BtnExtraGoldCollectReward");
            m.ads().AfterVideo();
        }
        ASSERT_TRUE(StepUntilVisible(m, "WinScreen"));
        // Asked for; whether the pacing lets one through is the services' to decide.
        const bool asked =
            NorvaneMediation::AdsManager::Instance->InterstitialPlacement == "WinProcess";
        EXPECT_EQ(asked, c.expected);
    }
}

TEST_F(EndScreens, RateUsIsHandedOverOnItsLevelWhenADialogueIsWired) {
    // Level 4 is the miss just below the setting, level 5 the hit.
    for (int levelWon : {4, 5}) {
        MissionHarness m({.mission = 2, .level = levelWon, .ads = true, .rewarded = rewarded});
        Facade(m)->RATE_US_LEVEL = 5;
        int asked = 0;
        ASSERT_TRUE(m.StartPlay());
        // The callback is wired between the start of play and the win, so this test spells out the
        // two steps of Win instead of calling it.
        m.game().RateUsCanActivate = [&asked] { ++asked; };
        m.game().GameEnd_Won();
        ASSERT_TRUE(ReachWinScreen(m));
        EXPECT_EQ(asked, levelWon == 5 ? 1 : 0) << "level won " << levelWon;
    }
    // The remote value is any int: one at the limit names no level the player reaches.
    {
        MissionHarness m({.mission = 2, .level = 5, .ads = true, .rewarded = rewarded});
        // A sum on this setting, such as adding 1, would overflow. The outcome wanted is simply no
        // match with level 5 and no call.
        Facade(m)->RATE_US_LEVEL = std::numeric_limits<int>::max();
        int asked = 0;
        ASSERT_TRUE(m.StartPlay());
        m.game().RateUsCanActivate = [&asked] { ++asked; };
        m.game().GameEnd_Won();
        ASSERT_TRUE(ReachWinScreen(m));
        EXPECT_EQ(asked, 0);
    }
    // Without a dialogue the win screen goes on as usual.
    MissionHarness m({.mission = 2, .level = 5, .ads = true, .rewarded = rewarded});
    Facade(m)->RATE_US_LEVEL = 5;
    // The level matches but RateUsCanActivate is left unset, so the win has to cope with an empty
    // callback.
    Win(m);
    EXPECT_TRUE(ReachWinScreen(m));
}

// ---------------------------------------------------------------- boss bonus

TEST_F(EndScreens, BossWinOffersGoldProByLevelPaidTruncatedAndDoubledByTheVideo) {
    struct Case {
        const char* how;
        SimulatedAds::Rewarded video;
        int goldPro;  // paid
        int medKits;
        bool closed;
        bool interstitial;
    };
    // Level 13 offers 104.1667. Collect pays it with the fraction dropped, 104; the video doubles
    // it to 208.33 and pays 208. A video closed early pays nothing and leaves the offer open, so
    // closed is false there.
    const Case cases[] = {
        {"collect", SimulatedAds::Rewarded::Watched, 104, 5, true, true},
        {"video", SimulatedAds::Rewarded::Watched, 208, 5, true, false},
        {"video closed early", SimulatedAds::Rewarded::ClosedEarly, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Set before the harness is built, because the outcome is handed over at construction.
        rewarded = c.video;
        MissionHarness m({.mission = 1,
                          .style = MissionStyleType::Boss,
                          .level = 13,
                          .ads = true,
                          .rewarded = rewarded});
        Facade(m);
        Win(m);
        ASSERT_TRUE(StepUntilVisible(m, "ExtraGoldScreen", 1500));
        GameManager& gm = m.game();
        // About 0.0833. The level just won counts here, 13, not the 14 that the store holds after
        // the win.
        EXPECT_NEAR(gm.LevelMulti, 13.0f / 12.0f - 1.0f, 1e-5f);
        EXPECT_NEAR(gm.ExtraGoldValueInUse, 104.1667f, 1e-3f);
        EXPECT_EQ(m.Text("ExtraGoldScreen/ExtraGoldTextValue"), "x104.1667");
        // The raw field keeps its size tags, so they are part of the comparison. The fraction is
        // shown in full; it is dropped when the bonus is paid, not when it is displayed.
        EXPECT_EQ(gm.ExtraGoldTextValues[0]->text, "<size=11>x</size>104.1667");
        const int goldPro = m.store().GetGoldProValue();
        const int medKits = m.store().GetHealthKitValue();
        Press(std::string("ExtraGoldScreen/") + (std::string(c.how) == "collect"
                                                     ? "BtnExtraGoldCollect"
                                                     : "BtnExtraGoldCollectReward"));
        m.ads().AfterVideo();
        EXPECT_EQ(m.store().GetGoldProValue() - goldPro, c.goldPro);
        EXPECT_EQ(m.store().GetHealthKitValue() - medKits, c.medKits);
        EXPECT_EQ(m.Visible("ExtraGoldScreen"), !c.closed);
        EXPECT_EQ(GameManager::ExtraGoldScreenActive, !c.closed);
        // The plain collect asks for an interstitial. A player who took the video gets no such
        // request, whether or not the video was finished.
        EXPECT_EQ(
            NorvaneMediation::AdsManager::Instance->InterstitialPlacement == "OnExtraGoldCollect",
            c.interstitial);
        // An open offer holds back the win screen, so what follows is checked just for the paths
        // that close it.
        if (c.closed) {
            EXPECT_TRUE(StepUntilVisible(m, "WinScreen")) << "the win screen follows";
            m.world().StepSeconds(1.5);
            EXPECT_EQ(m.Text("Header/HeaderBase/HeaderGoldProText"),
                      HeaderManager::ConvertWithPrefix(static_cast<float>(goldPro + c.goldPro)));
        }
    }
}

TEST_F(EndScreens, ABossBonusBeyondAnIntFromADamagedLevelPaysNoDebt) {
    // The offer grows by about four gold pro a level: near the top of an int it is some 9e9,
    // more than an int holds. It must not turn into a debt, whichever button takes it.
    for (const char* button : {"BtnExtraGoldCollect", "BtnExtraGoldCollectReward"}) {
        SCOPED_TRACE(button);
        rewarded = SimulatedAds::Rewarded::Watched;
        // The win adds one to the stored level, so max - 1 is the highest level that can be won
        // without passing the int limit. Converting a float of about 9e9 straight to int is
        // undefined in C++, so the bonus has to be capped before the conversion.
        MissionHarness m({.mission = 1,
                          .style = MissionStyleType::Boss,
                          .level = std::numeric_limits<int>::max() - 1,
                          .ads = true,
                          .rewarded = rewarded});
        Facade(m);
        Win(m);
        ASSERT_TRUE(StepUntilVisible(m, "ExtraGoldScreen", 1500));
        const int goldPro = m.store().GetGoldProValue();
        Press(std::string("ExtraGoldScreen/") + button);
        m.ads().AfterVideo();
        // The balance ends exactly at the maximum, so gold pro held before the press must not push
        // the sum past the limit either.
        EXPECT_EQ(m.store().GetGoldProValue(), std::numeric_limits<int>::max())
            << "was " << goldPro;
    }
}

TEST_F(EndScreens, BossBonusIsPaidOnceWhateverIsPressed) {
    // Long keeps the video running until FinishVideo, which leaves time for a second press.
    rewarded = SimulatedAds::Rewarded::Long;
    MissionHarness m({.mission = 1,
                      .style = MissionStyleType::Boss,
                      .level = 13,
                      .ads = true,
                      .rewarded = rewarded});
    Facade(m);
    Win(m);
    ASSERT_TRUE(StepUntilVisible(m, "ExtraGoldScreen", 1500));
    const int goldPro = m.store().GetGoldProValue();
    Press("ExtraGoldScreen/BtnExtraGoldCollectReward");
    // Collect pays 104 while the video is still running. The doubled reward of 208 then arrives
    // for an offer already settled, so the gain must stay at 104 and not become 312.
    Press("ExtraGoldScreen/BtnExtraGoldCollect");
    m.ads().FinishVideo();  // the video's reward arrives after the plain collect
    m.ads().AfterVideo();
    EXPECT_EQ(m.store().GetGoldProValue() - goldPro, 104);
}

// ---------------------------------------------------------------- reward box

TEST_F(EndScreens, RewardBoxFillsInTwoWinsAndMovesOnEvenWhenDeclined) {
    // First win: half full, then the panel closes by itself.
    {
        MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
        Facade(m);
        Win(m);
        ASSERT_TRUE(StepUntilVisible(m, kRewardsPanel));
        WinScreenRewardsScript* box = m.game().winScreenRewards.get();
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->AllRewardsList.empty());
        EXPECT_FLOAT_EQ(box->AllRewardsList[0].FillAmountValueIncPerWin, 0.5f);
        ASSERT_TRUE(StepUntilVisible(m, "WinScreen"));
        EXPECT_TRUE(GameManager::ShowWinScreenNow);
        // The fill went from 0 to 0.5. That is short of 1, so there was no offer, the box closed
        // without a press and reward 0 is still the current one.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_$FillUpValue"), 0.5f);
        EXPECT_EQ(PlayerPrefs::GetInt("_$RewardsListValue"), 0);
    }
    // Second win (the store starts fresh per mission here, so the first win's keys are put
    // back): full, the offer, and the index already moved on before any answer.
    MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
    // Written after the harness is made, since that starts with a fresh store and would drop them.
    // This 0.5 plus the win's own 0.5 fills the box.
    PlayerPrefs::SetFloat("_$FillUpValue", 0.5f);
    PlayerPrefs::SetInt("_$RewardsListValue", 0);
    Facade(m);
    Win(m);
    ASSERT_TRUE(StepUntilVisible(m, "WinScreenRewardsPanel/BtnNoThanksUnlock", 1500));
    EXPECT_TRUE(m.Visible("WinScreenRewardsPanel/BtnUnlock"));
    EXPECT_FALSE(m.Visible("WinScreenRewardsPanel/BtnUnlockFree"));
    EXPECT_EQ(m.Text("WinScreenRewardsPanel/BoxPercentageText"), "100%");
    // Index and fill are stored as soon as the box is full, while the offer is still open, so
    // declining does not bring the same reward back at the next win.
    EXPECT_EQ(PlayerPrefs::GetInt("_$RewardsListValue"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_$FillUpValue"), 0.0f);
    m.world().StepSeconds(2.0);
    EXPECT_TRUE(m.Visible(kRewardsPanel)) << "an offer waits for an answer";
    Press("WinScreenRewardsPanel/BtnNoThanksUnlock");
    EXPECT_FALSE(m.Visible(kRewardsPanel));
    EXPECT_TRUE(StepUntilVisible(m, "WinScreen"));
    EXPECT_EQ(m.store().GetItemDataOf("Characters", 1), 0) << "declined";
}

TEST_F(EndScreens, RewardBoxUnlockAndSelectOnlyFromACompletedVideoOrTheFreeButton) {
    struct Case {
        const char* how;
        bool freeFirst;
        SimulatedAds::Rewarded video;
        bool granted;
    };
    // The last case pairs the free button with NoFill, so a grant there cannot have come from a
    // video.
    const Case cases[] = {
        {"video watched", false, SimulatedAds::Rewarded::Watched, true},
        {"video closed early", false, SimulatedAds::Rewarded::ClosedEarly, false},
        {"no video", false, SimulatedAds::Rewarded::NoFill, false},
        {"free first", true, SimulatedAds::Rewarded::NoFill, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        rewarded = c.video;
        MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
        PlayerPrefs::SetFloat("_$FillUpValue", 0.5f);
        PlayerPrefs::SetInt("_$RewardsListValue", 0);
        Facade(m)->FILLER_FREE_FIRST = c.freeFirst;
        Win(m);
        const std::string button =
            c.freeFirst ? "WinScreenRewardsPanel/BtnUnlockFree" : "WinScreenRewardsPanel/BtnUnlock";
        ASSERT_TRUE(StepUntilVisible(m, button, 1500));
        // The free offer comes without a way to decline it, whereas the video offer shows both
        // buttons.
        EXPECT_EQ(m.Visible("WinScreenRewardsPanel/BtnNoThanksUnlock"), !c.freeFirst);
        Press(button);
        m.ads().AfterVideo();
        // The first reward is the second character.
        EXPECT_EQ(m.store().GetItemDataOf("Characters", 1), c.granted ? 1 : 0);
        // A grant changes two things: the character's item value goes to 1 and that character
        // becomes the selected one. Without a grant both stay at 0 and the box stays open.
        EXPECT_EQ(m.store().GetSelectedItemDataOf("Characters"), c.granted ? 1 : 0);
        EXPECT_EQ(m.Visible(kRewardsPanel), !c.granted) << "closes once granted";
    }
}

TEST_F(EndScreens, RewardBoxPastItsLastRewardClosesAtOnce) {
    MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
    Facade(m);
    Win(m);
    WinScreenRewardsScript* box = m.game().winScreenRewards.get();
    ASSERT_NE(box, nullptr);
    // An index equal to the list's size is one past the last reward. It is written after the win
    // but before a frame is stepped, so it takes effect because the box reads the key in a later
    // frame.
    PlayerPrefs::SetInt("_$RewardsListValue", static_cast<int>(box->AllRewardsList.size()));
    PlayerPrefs::SetFloat("_$FillUpValue", 0.3f);
    ASSERT_TRUE(StepUntilVisible(m, "WinScreen", 900));
    EXPECT_FALSE(m.Visible(kRewardsPanel));
    // 0.3 is neither 0 nor a multiple of the usual 0.5 step, so a reset as well as an added step
    // would show.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_$FillUpValue"), 0.3f) << "nothing filled";
    EXPECT_EQ(PlayerPrefs::GetInt("_$RewardsListValue"),
              static_cast<int>(box->AllRewardsList.size()));
}

TEST_F(EndScreens, ARewardNamingNoItemIsSkippedWithAnErrorAndTheFillKept) {
    MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
    PlayerPrefs::SetFloat("_$FillUpValue", 0.25f);
    PlayerPrefs::SetInt("_$RewardsListValue", 0);
    Facade(m);
    // Play is started by hand because the list has to be changed before the win, and Win would
    // leave no room for that.
    ASSERT_TRUE(m.StartPlay());
    WinScreenRewardsScript* box = m.game().winScreenRewards.get();
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->AllRewardsList.size(), 2u);
    box->AllRewardsList[0].RewardsId = 99;  // the store has three characters
    LogCapture log;
    m.game().GameEnd_Won();
    ASSERT_TRUE(StepUntilVisible(m, "WinScreen", 1500));
    EXPECT_TRUE(log.Contains("names no item", engine::LogLevel::Error));
    // Index 0 is passed over and 1 becomes the current reward. The fill goes on from 0.25 with the
    // step of reward 1, not with that of the skipped one.
    EXPECT_EQ(PlayerPrefs::GetInt("_$RewardsListValue"), 1);
    EXPECT_NEAR(PlayerPrefs::GetFloat("_$FillUpValue"),
                0.25f + box->AllRewardsList[1].FillAmountValueIncPerWin, 1e-4f)
        << "the fill earned so far goes to the next reward";
}

TEST_F(EndScreens, ADamagedStoredFillIsBroughtIntoTheBoxAndTheWinScreenStillComes) {
    struct Case {
        float stored;
        float expected;  // what the box shows full or empty as, before this win's step
    };
    // At 524288 the box's animation step (0.02) no longer changes a float, but a win's 0.5
    // does: the fill would chase its target for ever.
    for (Case c : {Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{524288.0f, 1.0f},
                   Case{-0.5f, 0.0f}}) {
        PlayerPrefs::UseFreshMemoryStore();
        MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
        // Floats just above 524288, which is 2 to the 19th, lie 0.0625 apart, so adding 0.02
        // rounds back to the same value while 0.5 does not. Once brought into range, NaN and -0.5
        // count as 0 and end one win's step higher; 524288 counts as 1, a full box.
        PlayerPrefs::SetFloat("_$FillUpValue", c.stored);
        PlayerPrefs::SetInt("_$RewardsListValue", 0);
        Facade(m);
        LogCapture log;
        Win(m);
        WinScreenRewardsScript* box = m.game().winScreenRewards.get();
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->AllRewardsList.empty());
        // ReachWinScreen also declines the offer that a full box brings. Its waits are limited in
        // frames, so a fill that does not settle fails here instead of hanging.
        EXPECT_TRUE(ReachWinScreen(m)) << "stored " << c.stored;
        EXPECT_TRUE(log.Contains("is not between 0 and 1", engine::LogLevel::Warning))
            << "stored " << c.stored;
        const float fill = PlayerPrefs::GetFloat("_$FillUpValue");
        // Comparisons with NaN are false, so this range check also rejects a NaN that was written
        // back.
        EXPECT_TRUE(fill >= 0.0f && fill <= 1.0f) << "stored " << c.stored << " now " << fill;
        if (c.expected >= 1.0f)
            EXPECT_EQ(PlayerPrefs::GetInt("_$RewardsListValue"), 1) << "a full box was granted";
        else
            EXPECT_NEAR(fill, box->AllRewardsList[0].FillAmountValueIncPerWin, 1e-4f);
    }
}

// ---------------------------------------------------------------- multiplier claim

TEST_F(EndScreens, ClaimPaysTheZoneUnderThePointerOnlyFromACompletedVideo) {
    struct Case {
        const char* how;
        SimulatedAds::Rewarded video;
        bool paid;
    };
    for (const Case& c : {Case{"watched", SimulatedAds::Rewarded::Watched, true},
                          Case{"closed early", SimulatedAds::Rewarded::ClosedEarly, false},
                          Case{"no video", SimulatedAds::Rewarded::NoFill, false}}) {
        SCOPED_TRACE(c.how);
        rewarded = c.video;
        MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
        Facade(m);
        Win(m);
        ASSERT_TRUE(ReachWinScreen(m));
        m.world().Step();  // the scroller starts with the screen's first frame
        GameManager& gm = m.game();
        RewardsScrollerScript* scroller = gm.rewardsScrollerScript_Normal.get();
        ASSERT_NE(scroller, nullptr);
        const int earning = gm.TotalEarning;
        EXPECT_EQ(scroller->TotalValue, earning);
        // Zone 4 of seven (x2 x3 x4 x5 x4 x3 x2) is the x5 in the middle.
        scroller->SetPointer(0.0f);
        // With the pointer at 0 the factor is 5, and the label below holds the finished product
        // rather than the factor.
        EXPECT_EQ(scroller->MultiValue, 5);
        EXPECT_TRUE(m.Visible("WinScreen/WinScreenScrollerReward_Normal/MultiValueText5x"));
        EXPECT_EQ(m.Text("WinScreen/WinScreenScrollerReward_Normal/MultiValueText5x"),
                  std::to_string(earning * 5));
        // Taken before the press, with nothing paid yet: a watched claim gives earning * 5 in
        // place of the plain earnings, not on top of them.
        const int gold = m.store().GetGoldValue();
        Press(kClaimNormal);
        EXPECT_FALSE(Interactable(kClaimNormal)) << "frozen at once";
        EXPECT_FALSE(scroller->IsScrolling());
        // The factor to be paid is the one at the press, so the pointer may not drift while the
        // video is still pending.
        m.world().StepFrames(30);
        EXPECT_EQ(scroller->MultiValue, 5) << "the pointer stays where it was stopped";
        m.ads().AfterVideo();
        EXPECT_EQ(m.store().GetGoldValue(), gold + (c.paid ? earning * 5 : 0));
        // The block goes up with the payment, ahead of the return to the menu; an unpaid claim
        // leaves the screen usable.
        EXPECT_EQ(m.Visible("WinScreen/WinScreenBlock"), c.paid);
        if (c.paid) {
            m.world().StepSeconds(3.0);
            EXPECT_FALSE(m.Visible("WinScreen")) << "back to the menu 3 s later";
        } else {
            // A claim that failed is not offered a second time, yet the earnings are not lost, as
            // Next still works.
            EXPECT_FALSE(Interactable(kClaimNormal));
            Press("WinScreen/BtnWinNext");
            EXPECT_EQ(m.store().GetGoldValue(), gold + earning) << "Next pays the plain earnings";
        }
    }
}

TEST_F(EndScreens, NextWhileTheClaimVideoRunsPaysOnce) {
    rewarded = SimulatedAds::Rewarded::Long;
    MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
    Facade(m);
    Win(m);
    ASSERT_TRUE(ReachWinScreen(m));
    const int gold = m.store().GetGoldValue();
    const int earning = m.game().TotalEarning;
    Press(kClaimNormal);
    Press("WinScreen/BtnWinNext");
    // The late reward finds the earnings already paid by Next, so the gain is earning once and not
    // earning plus its multiple.
    m.ads().FinishVideo();
    m.ads().AfterVideo();
    EXPECT_EQ(m.store().GetGoldValue(), gold + earning);
}

// ---------------------------------------------------------------- lose, revive, skip, offline

TEST_F(EndScreens, ClaimReviveAndSkipNeedTheNetwork) {
    // Declared before the harnesses so that it outlives them, as services holds a plain pointer to
    // it.
    Offline net;
    engine::PlatformServices services;
    services.network = &net;
    engine::Platform::Install(services);
    {
        // This mission has no simulated ads, and the claim still opens when the network returns,
        // so reachability alone locks the button here.
        MissionHarness m({.mission = 2});
        Facade(m);
        Win(m);
        // Read straight after the win with the screen still closed, which works because
        // Interactable ignores visibility. Next stays usable, so a player who is offline can still
        // move on.
        EXPECT_FALSE(Interactable(kClaimNormal));
        EXPECT_FALSE(Interactable(kClaimSpecial));
        EXPECT_TRUE(Interactable("WinScreen/BtnWinNext"));
        net.online = true;
        // One frame is enough: the button follows the network while the mission runs and is not
        // fixed at the win.
        m.world().Step();
        EXPECT_TRUE(Interactable(kClaimNormal)) << "back online";
        // Back to offline for the lose screens below, which share this network.
        net.online = false;
    }
    for (MissionStyleType style : {MissionStyleType::Normal, MissionStyleType::VIP}) {
        MissionHarness m({.mission = 0, .style = style});
        Facade(m);
        ASSERT_TRUE(m.StepUntilReady());
        m.game().GameEnd_Lose();
        ASSERT_TRUE(StepUntilVisible(m, "LoseScreen"));
        EXPECT_FALSE(Interactable("LoseScreen/BtnLoseRevive"));
        EXPECT_FALSE(Interactable("LoseScreen/BtnLoseSkip"));
        // The VIP mission tries Skip and the normal one Revive. The click on a locked button is
        // dropped, so the state stays at Lose and does not go on to Revive.
        Press(style == MissionStyleType::VIP ? "LoseScreen/BtnLoseSkip"
                                             : "LoseScreen/BtnLoseRevive");
        m.world().StepSeconds(1.0);
        EXPECT_TRUE(m.Visible("LoseScreen")) << "an offline press does nothing";
        EXPECT_EQ(m.game().gameplayState, GameplayState::Lose);
    }
}

TEST_F(EndScreens, ReviveResumesOnlyAfterACompletedVideoAndSkipAdvancesTheLevel) {
    for (auto video : {SimulatedAds::Rewarded::Watched, SimulatedAds::Rewarded::ClosedEarly}) {
        const bool watched = video == SimulatedAds::Rewarded::Watched;
        SCOPED_TRACE(watched ? "watched" : "closed early");
        rewarded = video;
        {
            MissionHarness m({.mission = 0, .ads = true, .rewarded = rewarded});
            Facade(m);
            ASSERT_TRUE(m.StepUntilReady());
            // Set to 0 so that a revive has something to restore and MaxHealth afterwards proves
            // it did.
            m.player().CurrentHealth = 0.0f;
            m.game().GameEnd_Lose();
            ASSERT_TRUE(StepUntilVisible(m, "LoseScreen"));
            Press("LoseScreen/BtnLoseRevive");
            m.ads().AfterVideo();
            // The press moves the state to Revive and a watched video takes it on to OnGoing.
            // After an early close it stays in Revive with the lose screen still up, and does not
            // return to Lose.
            EXPECT_EQ(m.game().gameplayState,
                      watched ? GameplayState::OnGoing : GameplayState::Revive);
            EXPECT_EQ(m.Visible("LoseScreen"), !watched);
            if (watched) {
                EXPECT_EQ(m.player().CurrentHealth, m.player().MaxHealth);
            }
        }
        {
            MissionHarness m({.mission = 0,
                              .style = MissionStyleType::VIP,
                              .level = 4,
                              .ads = true,
                              .rewarded = rewarded});
            Facade(m);
            ASSERT_TRUE(m.StepUntilReady());
            m.game().GameEnd_Lose();
            ASSERT_TRUE(StepUntilVisible(m, "LoseScreen/BtnLoseSkip"));
            Press("LoseScreen/BtnLoseSkip");
            m.ads().AfterVideo();
            // Skip raises the level by one, from 4 to 5, as a win would, but not when the video
            // was closed early.
            EXPECT_EQ(m.store().GetCurrentLevel(), watched ? 5 : 4);
        }
    }
}

TEST_F(EndScreens, HeaderRefreshedAtWinAndAtLose) {
    for (bool won : {true, false}) {
        MissionHarness m({.mission = 2, .ads = true, .rewarded = rewarded});
        Facade(m);
        ASSERT_TRUE(m.StartPlay());
        // Added straight to the store in the middle of play, so a header filled in at the start
        // would be out of date if nothing refreshed it.
        m.store().AddGoldValue(1234);
        m.store().AddHealthKitValue(2);
        if (won) {
            m.game().GameEnd_Won();
        } else {
            m.game().GameEnd_Lose();
        }
        // No frame is stepped before reading, so ending the mission has to refresh the header by
        // itself. After a win it shows the stored gold without the earnings, which are not paid
        // yet.
        EXPECT_EQ(m.Text("Header/HeaderBase/HeaderCashText"),
                  HeaderManager::ConvertWithPrefix(static_cast<float>(m.store().GetGoldValue())))
            << (won ? "won" : "lost");
        EXPECT_EQ(m.Text("Header/HeaderBase/HealthKitCashText"),
                  std::to_string(m.store().GetHealthKitValue()));
    }
}

}  // namespace
