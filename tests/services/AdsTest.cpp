/*
 * Runs the whole advertising side of the game against simulated networks. A test describes device,
 * remote values and network behaviour in a JSON profile, builds a Launch from it, steps simulated
 * time and then reads the gate's state and the event log. In that log "adNetwork" is the first
 * network and "mediationAds" the mediation network. Changes to the calling order are made after
 * the Launch is built but before SecondsUntilReady steps it, since loading reads the list. Tests
 * that need loaded ads use LoadedLaunch, which waits for readiness and then a further 15 s.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/automation/UiAutomation.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/AdMobAds.h"
#include "services/AdmobEventListener.h"
#include "services/AdsManager.h"
#include "services/BannerHelperScript.h"
#include "services/GameLinks.h"
#include "services/LowMemoryScript.h"
#include "services/MaxAds.h"
#include "services/MemoryAdvisor.h"
#include "services/SDKManager.h"
#include "tests/services/ServicesHarness.h"

using nlohmann::json;
using NorvaneMediation::AdCallBack;
using NorvaneMediation::AdsManager;
using NorvaneMediation::BannerPosition;
using NorvaneMediation::BannerType;
using NorvaneMediation::InitializationProcess;
using NorvaneMediation::InterstitialType;
using NorvaneMediation::MemoryAdvisor;
using NorvaneMediation::SDKManager;
using services_test::Launch;

namespace {

struct Ads : ::testing::Test {
    // Stored preferences are global, so each test starts from an empty store. Tests that launch
    // several times in a loop repeat this themselves where they need a first launch again.
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    testing_support::TempFolder data{"sniper-ads"};

    static AdsManager& Gate(Launch& l) { return *l.root->adsManager; }
    // Unscaled times of the event log's lines from `source` with `event` and, when given, the
    // "format" field.
    static std::vector<double> Times(Launch& l, const std::string& source, const std::string& event,
                                     const std::string& format = {}) {
        // Times come in log order, so front() is the earliest and neighbouring entries give the
        // gaps. A line without a "format" field counts only when no format is asked for.
        std::vector<double> out;
        for (const json& line : l.Events(source, event))
            if (format.empty() || line.value("format", "") == format)
                out.push_back(line["t"].get<double>());
        return out;
    }
    static size_t Count(Launch& l, const std::string& source, const std::string& event,
                        const std::string& format = {}) {
        return Times(l, source, event, format).size();
    }
};

// ---------------------------------------------------------------- loading

TEST_F(Ads, WithoutRemoteValuesAFailedFirstNetworkCostsOneTimeOutPerEntry) {
    // The failed fetch leaves the built-in values in force, and the throwing start leaves the
    // first network in the Failed state.
    Launch launch(
        {{"remoteConfig", {{"fetch", "error"}}}, {"ads", {{"network", {{"init", "throws"}}}}}},
        data.path());
    // The mediation entry comes last on purpose: the time of its request shows how long the four
    // entries before it held up the loop.
    launch.root->adsOrderScriptable.AdsCallingOrder = {"AdmobBanner", "AdmobSqaureBanner",
                                                       "AdmobIntersitial", "AdmobRewardedVideo",
                                                       "MaxIntersitial"};
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    EXPECT_EQ(launch.states->AdmobIsInitialized, InitializationProcess::Failed);
    // Sixty seconds reach well past the 44.5 s at which the mediation request is expected.
    launch.world().StepSeconds(60.0);
    // The mediation network started at 4 s and answered at 4.5 s; the loop then waited out the
    // four first-network entries, 10 s each, before the first mediation request.
    const auto max = Times(launch, "mediationAds", "load_requested", "interstitial");
    ASSERT_FALSE(max.empty());
    EXPECT_NEAR(max.front(), 4.5 + 4 * 10.0, 0.1);
    // The failed start does not by itself mark the entry as failed; it ends as a time-out, which
    // is what costs the 10 s.
    EXPECT_EQ(Gate(launch).AdmobIntersitialCallBack, AdCallBack::TimeOut);
    EXPECT_EQ(Gate(launch).MaxIntersitialCallBack, AdCallBack::Loaded);
}

TEST_F(Ads, ABannerRequestBeforeTheMediationNetworkStartedFailsAtOnce) {
    // 1.5 GB: the first network starts, the mediation network never does.
    Launch launch({{"device", {{"memory", {{"totalMB", 1536}, {"availableMB", 900}}}}}},
                  data.path());
    launch.root->adsOrderScriptable.AdsCallingOrder = {"MaxBanner", "MaxIntersitial",
                                                       "AdmobIntersitial"};
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    launch.world().StepSeconds(5.0);
    // Failed and not TimeOut: the request was turned down at once instead of being waited for.
    EXPECT_EQ(Gate(launch).MaxBannerCallBack, AdCallBack::Failed);
    EXPECT_EQ(Gate(launch).MaxIntersitialCallBack, AdCallBack::Failed);
    // Both mediation entries passed without a time-out: the loop reached the first network's
    // entry as soon as the mediation state was known (4 s).
    const auto admob = Times(launch, "adNetwork", "load_requested", "interstitial");
    ASSERT_EQ(admob.size(), 1u);
    EXPECT_NEAR(admob.front(), 4.0, 0.1);
    EXPECT_EQ(Gate(launch).AdmobIntersitialCallBack, AdCallBack::Loaded);
}

TEST_F(Ads, AnEmptyOrderListLoadsOnlyTheAppOpenAdvertisement) {
    Launch launch(json::object(), data.path());
    // With no entries the loop has nothing to request, so what remains in the log is what gets
    // loaded outside the list.
    launch.root->adsOrderScriptable.AdsCallingOrder.clear();
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    launch.world().StepSeconds(20.0);
    const auto requests = launch.Events("adNetwork", "load_requested");
    // Counting the requests of every format, not just app-open, proves that no other load slipped
    // in.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front()["format"], "appOpen");
    // 0.5 s after the first network answered its start (2 s + 0.5 s).
    EXPECT_NEAR(requests.front()["t"].get<double>(), 3.0, 0.05);
    EXPECT_TRUE(launch.Events("mediationAds", "load_requested").empty());
    EXPECT_EQ(Gate(launch).AppOpenCallBack, AdCallBack::Loaded);
}

TEST_F(Ads, TheSecondsDelayStrategyRequestsEveryFormatHalfASecondApart) {
    Launch launch({{"remoteConfig", {{"values", {{"AdsLoadingStrategy", 1}}}}}}, data.path());
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    launch.world().StepSeconds(10.0);
    const auto first = Times(launch, "adNetwork", "load_requested", "interstitial");
    const auto max = Times(launch, "mediationAds", "load_requested", "rewarded");
    // One request each means no retry is mixed in, so the difference below compares the two
    // original requests.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(max.size(), 1u);
    // Five half-second steps lie between the first network's interstitial and the mediation
    // rewarded video; nothing waits for an answer.
    EXPECT_NEAR(max.front() - first.front(), 2.5, 0.05);
}

TEST_F(Ads, AFirstNetworkWhoseStartNeverAnswersIsNeverAskedForAnything) {
    Launch launch({{"ads", {{"network", {{"init", "never"}}}}}}, data.path());
    // Loading is started by hand and readiness is not waited for. The 90 s that follow are far
    // longer than the 10 s an entry may take, so a hidden time-out on the start would show up as a
    // request.
    launch.facade->StartMediationPlugin();
    launch.world().StepSeconds(90.0);
    EXPECT_EQ(launch.states->AdmobIsInitialized, InitializationProcess::InProgress);
    EXPECT_TRUE(launch.Events("adNetwork", "load_requested").empty());
    EXPECT_TRUE(launch.Events("mediationAds", "load_requested").empty())
        << "the loading waits for the first network's start";
}

TEST_F(Ads, ALoadAnsweredAfterItsTimeOutStillCounts) {
    // The answer takes 13 s, three more than the loop waits for an entry.
    Launch launch({{"ads", {{"network", {{"interstitial", {{"loadSeconds", 13}}}}}}}}, data.path());
    launch.root->adsOrderScriptable.AdsCallingOrder = {"AdmobIntersitial"};
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    const auto asked = Times(launch, "adNetwork", "load_requested", "interstitial");
    ASSERT_EQ(asked.size(), 1u);
    // Subtracting the current time turns "11 s after the request" into a step length, however long
    // readiness took. At 11 s the entry has timed out; 2.5 s later, at 13.5 s, the answer has come
    // in and replaces the time-out.
    launch.world().StepSeconds(asked.front() + 11.0 - engine::Time::unscaledTimeAsDouble);
    EXPECT_EQ(Gate(launch).AdmobIntersitialCallBack, AdCallBack::TimeOut);
    launch.world().StepSeconds(2.5);
    EXPECT_EQ(Gate(launch).AdmobIntersitialCallBack, AdCallBack::Loaded);
    EXPECT_TRUE(Gate(launch).AdmobManager->IsInterstitialLoaded());
}

// ---------------------------------------------------------------- interstitials

struct LoadedLaunch {
    // A launch whose first round of loading has had time to finish. The constructor checks
    // readiness with EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    Launch launch;
    LoadedLaunch(const json& profile, const std::filesystem::path& data) : launch(profile, data) {
        EXPECT_GT(launch.SecondsUntilReady(), 0.0);
        // The wait covers the answers to the loads, not just the requests. It also uses up part of
        // the pacing time, so tests of timed shows set the timer themselves.
        launch.world().StepSeconds(15.0);
    }
};

TEST_F(Ads, AdTypeTwoShowsNoMediationInterstitialButStillRestartsThePacingTimer) {
    LoadedLaunch l(json::object(), data.path());
    Launch& launch = l.launch;
    launch.facade->AD_TYPE = 2;
    // Zero ends the pacing time, and the frame after it lets the gate take notice. Without both,
    // the timed call could be held back by the timer and would say nothing about AD_TYPE.
    Gate(launch).AdTimeExtra = 0.0;
    launch.world().StepFrames(1);
    launch.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, true, true);
    launch.world().StepSeconds(5.0);
    EXPECT_EQ(Count(launch, "mediationAds", "show") + Count(launch, "adNetwork", "show"), 0u);
    // The call restarted the timer at 20 s although nothing was shown, and 5 s have passed since.
    EXPECT_NEAR(Gate(launch).AdTimeExtra, 20.0 - 5.0, 0.05);
    // The low 32 bits choose: 2^32 + 0 is the first network.
    launch.facade->AD_TYPE = (1L << 32);
    // About 15 s of pacing remain, so this call passes false for both flags and is not held back
    // by the timer. The stored value is 4294967296, whose low half is 0, and the first network
    // serves although mediation was asked for.
    launch.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, false, false);
    launch.world().StepSeconds(1.0);
    EXPECT_EQ(Count(launch, "adNetwork", "show", "interstitial"), 1u);
}

TEST_F(Ads, TwoTimedInterstitialsWithinAdTimeShowOnlyTheFirstEvenWhenItFoundNothing) {
    Launch launch(json::object(), data.path());
    // Nothing is loaded from the list, so the first timed call finds no interstitial but still
    // starts the pacing time.
    launch.root->adsOrderScriptable.AdsCallingOrder.clear();
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    Gate(launch).AdTimeExtra = 0.0;
    launch.world().StepFrames(1);
    launch.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, true, true);
    EXPECT_EQ(Count(launch, "mediationAds", "show"), 0u) << "nothing was loaded";
    Gate(launch).maxAds->LoadInterstitial();
    launch.world().StepSeconds(2.0);
    // Makes sure an interstitial is ready from here on; the missing show below can then only come
    // from the timer.
    ASSERT_TRUE(launch.facade->IsInterstitialLoaded());
    launch.facade->ShowIntersitial("OnPauseHomeBtn", InterstitialType::Mediation, true, true);
    launch.world().StepSeconds(1.0);
    EXPECT_EQ(Count(launch, "mediationAds", "show"), 0u) << "within AD_TIME of the first call";
    // Since the first call 2 + 1 + 17.5 = 20.5 s have passed, just over the 20 s of pacing. The
    // refused call at 2 s did not restart the timer, or this third one would be refused as well.
    launch.world().StepSeconds(17.5);
    launch.facade->ShowIntersitial("OnPauseHomeBtn", InterstitialType::Mediation, true, true);
    launch.world().StepSeconds(1.0);
    EXPECT_EQ(Count(launch, "mediationAds", "show"), 1u);
    // Without the timer one shows whenever one is ready.
    EXPECT_FALSE(Gate(launch).CanShowAdNow);
}

TEST_F(Ads, MemoryStateRoutesMediationAdsToTheFirstNetworkOrDropsThem) {
    struct Case {
        const char* name;
        int availableMB;  // no remote values: 400 MB critical, 2500 MB approaching
        const char* servedBy;
    };
    for (const Case& c : {Case{"ok", 3500, "mediationAds"}, Case{"approaching", 2000, "adNetwork"},
                          Case{"critical", 300, ""}}) {
        SCOPED_TRACE(c.name);
        // The failed fetch keeps the built-in limits: 3500 MB lies above both, 2000 MB between
        // them and 300 MB below the critical one.
        LoadedLaunch l(
            {{"remoteConfig", {{"fetch", "error"}}},
             {"device", {{"memory", {{"totalMB", 6144}, {"availableMB", c.availableMB}}}}}},
            data.path());
        Launch& launch = l.launch;
        launch.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, false, false);
        int rewards = 0;
        launch.facade->ShowRewardedVideo("Test", [&rewards] { ++rewards; });
        launch.world().StepSeconds(4.0);
        for (const char* source : {"mediationAds", "adNetwork"}) {
            // An empty name matches neither source, so in the critical case both networks are
            // expected to show nothing.
            const size_t expected = std::string(source) == c.servedBy ? 1u : 0u;
            EXPECT_EQ(Count(launch, source, "show", "interstitial"), expected) << source;
            EXPECT_EQ(Count(launch, source, "show", "rewarded"), expected) << source;
        }
        // The reward follows the video wherever it was shown, so rerouting to the first network
        // still pays once.
        EXPECT_EQ(rewards, std::string(c.servedBy).empty() ? 0 : 1);
        EXPECT_TRUE(launch.platform().toasts().empty()) << "a video was there, just not shown";
    }
}

// ---------------------------------------------------------------- rewarded

TEST_F(Ads, TwoRewardedRequestsBeforeAnyRewardPayOnlyTheSecond) {
    LoadedLaunch l(json::object(), data.path());
    Launch& launch = l.launch;
    int first = 0, second = 0;
    launch.facade->ShowRewardedVideo("First", [&first] { ++first; });
    // Asked for before the first video has paid, this request displaces the first one's reward
    // callback. Both networks then report a reward, but there is only one callback left to run,
    // and it runs once.
    launch.facade->ShowRewardedVideo("Second", [&second] { ++second; });
    launch.world().StepSeconds(5.0);
    // The mediation video served the first, the first network's the second; both rewarded.
    EXPECT_EQ(Count(launch, "mediationAds", "reward"), 1u);
    EXPECT_EQ(Count(launch, "adNetwork", "reward"), 1u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Ads, TheRewardComesHalfASecondAfterTheNetworksAndWaitsForTimeToRun) {
    LoadedLaunch l(json::object(), data.path());
    Launch& launch = l.launch;
    int rewards = 0;
    launch.facade->ShowRewardedVideo("Revive", [&rewards] { ++rewards; });
    EXPECT_TRUE(SDKManager::IsAdShowing) << "set before the show";
    // The player watches in real time while the game stands still.
    engine::Time::timeScale = 0.0f;
    // Stepped seconds are real time: the ad plays to its end and the network reports, while the
    // half-second delay before paying counts game time and stands still at scale 0.
    launch.world().StepSeconds(5.0);
    ASSERT_EQ(Count(launch, "mediationAds", "reward"), 1u);
    EXPECT_EQ(rewards, 0);
    engine::Time::timeScale = 1.0f;
    // 0.45 s of running time falls just short of the half second, and the next 0.1 s crosses it.
    // The pair pins the delay from both sides.
    launch.world().StepSeconds(0.45);
    EXPECT_EQ(rewards, 0);
    launch.world().StepSeconds(0.1);
    EXPECT_EQ(rewards, 1);
    // The reward came at 0.5 s and the clock is now at about 0.55 s, so 0.05 s of the fresh 20 s
    // are gone.
    EXPECT_NEAR(Gate(launch).AdTimeExtra, 20.0 - 0.05, 0.05) << "the reward restarts the timer";
    launch.world().StepSeconds(1.0);
    EXPECT_FALSE(SDKManager::IsAdShowing);
    EXPECT_EQ(rewards, 1);
    // The callback was used up by the first report, so a second one finds nothing to pay.
    Gate(launch).GiveReward("GiveReward_Max : ");  // a network reporting twice
    launch.world().StepSeconds(1.0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(Ads, NothingReadyShowsTheToastAndUnderReviewAButtonDoesNothing) {
    // With both networks left without a rewarded video there is no fallback, which is what brings
    // up the toast.
    const json empty = {{"fill", false}};
    LoadedLaunch l(
        {{"ads", {{"network", {{"rewarded", empty}}}, {"mediation", {{"rewarded", empty}}}}}},
        data.path());
    Launch& launch = l.launch;
    int rewards = 0;
    // Taken before the request, so that the later check can tell a timer that simply ran on for 3
    // s from one restarted at 20 s.
    const double timer = Gate(launch).AdTimeExtra;
    launch.facade->ShowRewardedVideo("Skip", [&rewards] { ++rewards; });
    launch.world().StepSeconds(3.0);
    ASSERT_EQ(launch.platform().toasts().size(), 1u);
    EXPECT_EQ(launch.platform().toasts().front().message, "No Video Available");
    EXPECT_EQ(Count(launch, "platform", "toast"), 1u);
    EXPECT_NEAR(Gate(launch).AdTimeExtra, timer - 3.0, 0.05) << "the timer was not touched";

    // From here on the same request must not even bring up the toast: the count stays at the one
    // from before. The interstitials are loaded in this launch, so their absence comes from the
    // switch too.
    launch.facade->REVIEW_BOOL = true;
    launch.facade->ShowRewardedVideo("Skip", [&rewards] { ++rewards; });
    launch.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, false, false);
    launch.world().StepSeconds(3.0);
    EXPECT_EQ(launch.platform().toasts().size(), 1u);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Count(launch, "adNetwork", "show") + Count(launch, "mediationAds", "show"), 0u);
}

// ---------------------------------------------------------------- retries

TEST_F(Ads, FirstNetworkRetriesDoubleUpToAMinuteAndNeverReset) {
    // Loads fail at once, so the gap between two requests is the retry delay alone.
    Launch launch(
        {{"ads", {{"network", {{"interstitial", {{"fill", false}, {"loadSeconds", 0}}}}}}}},
        data.path());
    launch.root->adsOrderScriptable.AdsCallingOrder = {"AdmobIntersitial"};
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    launch.world().StepSeconds(200.0);
    const auto t = Times(launch, "adNetwork", "load_requested", "interstitial");
    ASSERT_GE(t.size(), 8u);
    // The delay is two to the number of failures, held at 64 from the sixth on. The seven gaps add
    // up to 190 s, so the 200 s above are enough for the eight requests asserted.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(t[i + 1] - t[i], expected[i], 0.05) << i;
    // Each load failed, so the counter equals the number of requests. It goes on counting after
    // the delay has stopped growing.
    EXPECT_EQ(launch.root->adsManager->AdmobManager->admobEventListener->interstitialRetryAttempt,
              static_cast<int>(t.size()))
        << "one failure per load, none forgotten";
}

TEST_F(Ads, MediationRetriesStartAgainAfterASuccess) {
    // The outcomes are listed by load: two failures, a fill, then failures for good because the
    // last entry repeats. Instant answers make each gap the pure retry delay.
    Launch launch(
        {{"ads",
          {{"mediation", {{"interstitial", {{"fill", {3, 3, "fill", 3}}, {"loadSeconds", 0}}}}}}}},
        data.path());
    launch.root->adsOrderScriptable.AdsCallingOrder = {"MaxIntersitial"};
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    launch.world().StepSeconds(10.0);
    auto& max = *Gate(launch).maxAds;
    EXPECT_EQ(max.interstitialRetryAttempt, 0) << "reset by the third load's success";
    // The success ended the retries, so a fourth load has to be asked for by hand. It fails, and
    // its retry is the fifth request.
    max.LoadInterstitial();
    launch.world().StepSeconds(5.0);
    const auto t = Times(launch, "mediationAds", "load_requested", "interstitial");
    // Exactly five: the fifth load fails as well, but its retry waits 4 s and would come 6 s after
    // the manual load, beyond the 5 s stepped.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_NEAR(t[1] - t[0], 2.0, 0.05);
    EXPECT_NEAR(t[2] - t[1], 4.0, 0.05);
    EXPECT_NEAR(t[4] - t[3], 2.0, 0.05) << "the failure after the success waits 2 s again";
}

// ---------------------------------------------------------------- app-open and banners

TEST_F(Ads, AnAppOpenAdvertisementOlderThanFourHoursIsNotShown) {
    // The refusal is only visible as a verbose log line, so the remote value switches those on.
    LoadedLaunch l({{"remoteConfig", {{"values", {{"ShowVerbose", true}}}}}}, data.path());
    Launch& launch = l.launch;
    auto& admob = *Gate(launch).AdmobManager;
    ASSERT_TRUE(admob.IsAdAvailable());
    // Moving the load time back ages the ad by five hours without stepping through them. Adding
    // the same amount later makes the very same ad showable again, which proves that age was the
    // only obstacle.
    admob.loadTime -= 5 * 3600.0;
    testing_support::LogCapture logs;
    Gate(launch).ShowAppOpen();
    launch.world().StepSeconds(1.0);
    EXPECT_TRUE(logs.Contains("Admob AppOpen not available : IsAdAvailable : False"));
    EXPECT_EQ(Count(launch, "adNetwork", "show", "appOpen"), 0u);
    admob.loadTime += 5 * 3600.0;
    Gate(launch).ShowAppOpen();
    launch.world().StepSeconds(3.0);
    EXPECT_EQ(Count(launch, "adNetwork", "show", "appOpen"), 1u);
}

// The app as a finger finds it: a press of a touch-kit button, read on the next frame.
bool InputReachesTheApp(Launch& launch) {
    engine::Input::PressButton("Probe");
    launch.world().StepFrames(1);
    const bool held = engine::Input::GetButton("Probe");
    // The button is released and a frame stepped, so that no press is left over for the next probe
    // or for the code under test.
    engine::Input::ReleaseButton("Probe");
    launch.world().StepFrames(1);
    return held;
}

TEST_F(Ads, AFullScreenAdvertisementPausesTheAppAndTakesItsInputUntilItCloses) {
    struct Case {
        const char* what;
        const char* source;
        const char* format;
        std::function<void(Launch&)> show;
    };
    // The three shows differ in network and format. The source and format fields tell the loop
    // which log lines to expect, so a new case has to fill in all of them.
    const Case cases[] = {
        {"first network's interstitial", "adNetwork", "interstitial",
         [](Launch& l) {
             l.facade->ShowIntersitial("WinProcess", InterstitialType::Admob, false, false);
         }},
        {"mediation interstitial", "mediationAds", "interstitial",
         [](Launch& l) {
             l.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, false, false);
         }},
        {"rewarded video", "mediationAds", "rewarded",
         [](Launch& l) { l.facade->ShowRewardedVideo("Revive", [] {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::UseFreshMemoryStore();  // a first launch again
        testing_support::TempFolder own{"sniper-ads-cover"};
        LoadedLaunch l(json::object(), own.path());
        Launch& launch = l.launch;
        // If no app-open ad were ready, its absence after the return below would prove nothing.
        ASSERT_TRUE(Gate(launch).AdmobManager->IsAdAvailable()) << "an app-open ad is ready";
        ASSERT_TRUE(InputReachesTheApp(launch));
        c.show(launch);
        // A moment for the show to reach the screen, far shorter than the 2 s the ad stays up.
        launch.world().StepSeconds(0.1);
        ASSERT_NE(launch.platform().cover(), nullptr);
        EXPECT_EQ(launch.platform().cover()->what, std::string(c.format) + " advertisement");
        EXPECT_TRUE(engine::Application::isPaused);
        EXPECT_FALSE(InputReachesTheApp(launch));
        // Scripted clicks are held off as well as touches, so automation can't press a button
        // beneath the ad.
        EXPECT_FALSE(engine::UiAutomation::Get()->CanClick("Anything"));
        // Closed at 2 s: the app resumes while the ad is still the one showing, so the return is
        // not taken for a return to the app.
        launch.world().StepSeconds(2.0);
        EXPECT_EQ(Count(launch, c.source, "closed", c.format), 1u);
        EXPECT_EQ(launch.platform().cover(), nullptr);
        EXPECT_FALSE(engine::Application::isPaused);
        EXPECT_TRUE(InputReachesTheApp(launch));
        // One pause and one resume for the whole ad: neither the probes nor the closing add
        // another.
        EXPECT_EQ(Count(launch, "platform", "paused"), 1u);
        EXPECT_EQ(Count(launch, "platform", "resumed"), 1u);
        // The showing flag outlasts the close by about a second. It has to be clear before the
        // next part, or a real return to the app would be taken for the ad's own.
        launch.world().StepSeconds(1.0);
        EXPECT_EQ(Count(launch, "adNetwork", "show", "appOpen"), 0u);
        ASSERT_FALSE(SDKManager::IsAdShowing);
        // A return from elsewhere shows the app-open ad, which covers the app in turn; its own
        // close is no return either.
        launch.platform().Pause();
        launch.platform().Resume();
        launch.world().StepSeconds(0.1);
        EXPECT_EQ(Count(launch, "adNetwork", "show", "appOpen"), 1u);
        ASSERT_NE(launch.platform().cover(), nullptr);
        EXPECT_EQ(launch.platform().cover()->what, "appOpen advertisement");
        launch.world().StepSeconds(3.0);
        EXPECT_EQ(launch.platform().cover(), nullptr);
        // Still one: the app resumed when the app-open ad closed, and that did not bring up a
        // second one.
        EXPECT_EQ(Count(launch, "adNetwork", "show", "appOpen"), 1u);
    }
}

TEST_F(Ads, AnAdvertisementRightAfterAnotherStillReturnsWithoutAnAppOpen) {
    LoadedLaunch l(json::object(), data.path());
    Launch& launch = l.launch;
    launch.facade->ShowRewardedVideo("Multiply", [] {});
    launch.world().StepSeconds(2.1);  // closed at 2 s; its flag would clear at 3 s
    launch.facade->ShowIntersitial("WinProcess", InterstitialType::Admob, false, false);
    // Now at 3.6 s, past the moment the first ad's flag would have cleared. The flag must hold for
    // the interstitial, or its closing at 4.1 s would count as a return and show the app-open ad.
    launch.world().StepSeconds(1.5);
    EXPECT_TRUE(SDKManager::IsAdShowing) << "the interstitial is still on the screen";
    launch.world().StepSeconds(1.0);  // the interstitial closed at 4.1 s
    EXPECT_EQ(Count(launch, "adNetwork", "closed", "interstitial"), 1u);
    EXPECT_EQ(Count(launch, "adNetwork", "show", "appOpen"), 0u);
}

TEST_F(Ads, TheCloseControlEndsTheAdvertisementAndBeforeTheEndForfeitsTheReward) {
    const json noMediationVideo = {{"mediation", {{"rewarded", {{"fill", false}}}}}};
    // The empty object leaves the mediation video in place. The other profile takes it away, so
    // the same request is served by the first network and both close paths are covered.
    for (const json& ads : {json::object(), noMediationVideo}) {
        const std::string source = ads.empty() ? "mediationAds" : "adNetwork";
        SCOPED_TRACE(source);
        engine::PlayerPrefs::UseFreshMemoryStore();  // a first launch again
        testing_support::TempFolder own{"sniper-ads-close"};
        LoadedLaunch l({{"ads", ads}}, own.path());
        Launch& launch = l.launch;
        int rewards = 0;
        launch.facade->ShowRewardedVideo("Revive", [&rewards] { ++rewards; });
        // Halfway through the 2 s video, before the reward is earned.
        launch.world().StepSeconds(1.0);
        ASSERT_TRUE(launch.platform().PressCoverClose());
        EXPECT_EQ(launch.platform().cover(), nullptr) << "gone at the press";
        EXPECT_FALSE(engine::Application::isPaused);
        // Long enough for the close callback, the half-second reward delay and the clearing of the
        // flag, so a reward paid late would be seen.
        launch.world().StepSeconds(3.0);
        const auto closes = launch.Events(source, "closed");
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_TRUE(closes.front()["early"].get<bool>());
        EXPECT_EQ(Count(launch, source, "reward"), 0u);
        EXPECT_EQ(rewards, 0);
        EXPECT_FALSE(SDKManager::IsAdShowing) << "the network's close callback came";
        EXPECT_FALSE(launch.platform().PressCoverClose()) << "nothing covers the app";
    }
}

TEST_F(Ads, WithoutInternetLoadsFailWithEachNetworksCodeUntilItComesBack) {
    Launch launch({{"device",
                    {{"reachability", json::array({{{"at", 0}, {"reachable", false}},
                                                   {{"at", 40}, {"reachable", true}}})}}}},
                  data.path());
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    // Stops one second before the connection returns at 40 s, so all failures read below fall into
    // the offline time.
    launch.world().StepSeconds(39.0 - engine::Time::unscaledTimeAsDouble);
    const auto admob = launch.Events("adNetwork", "load_failed");
    const auto max = launch.Events("mediationAds", "load_failed");
    ASSERT_FALSE(admob.empty());
    ASSERT_FALSE(max.empty());
    // Each network reports the missing connection with its own code, on each failed load including
    // the retries.
    for (const json& e : admob)
        EXPECT_EQ(e["code"], 2) << e.dump();
    for (const json& e : max)
        EXPECT_EQ(e["code"], -1009) << e.dump();
    // No load got through while offline, in any format.
    EXPECT_TRUE(launch.Events("adNetwork", "loaded").empty());
    EXPECT_TRUE(launch.Events("mediationAds", "loaded").empty());
    EXPECT_EQ(Gate(launch).AppOpenCallBack, AdCallBack::Failed);
    // The retries find the network again.
    launch.world().StepSeconds(120.0);
    // By now the retry delays may have grown to 64 s, so a shorter step could end before a retry
    // falls into the connected time.
    EXPECT_FALSE(launch.Events("adNetwork", "loaded").empty());
    EXPECT_FALSE(launch.Events("mediationAds", "loaded").empty());
}

TEST_F(Ads, ASecondShowOfAShownFirstNetworkBannerChangesNothing) {
    LoadedLaunch l({{"remoteConfig", {{"values", {{"ShowVerbose", true}}}}}}, data.path());
    Launch& launch = l.launch;
    auto& admob = *Gate(launch).AdmobManager;
    ASSERT_TRUE(admob.IsBannerLoaded());
    testing_support::LogCapture logs;
    // The first call puts the banner at the bottom. The second asks for the top and is refused, so
    // neither a new show nor a move may follow.
    admob.ShowBanner(sdk::AdPosition::Bottom);
    admob.ShowBanner(sdk::AdPosition::Top);
    launch.world().StepSeconds(1.0);
    EXPECT_TRUE(logs.Contains("Admob Banner is not ready"));
    // The count covers the whole launch, so the second call added no show line.
    EXPECT_EQ(Count(launch, "adNetwork", "banner_shown", "banner"), 1u);
    const auto moves = launch.Events("adNetwork", "banner_moved");
    ASSERT_FALSE(moves.empty());
    // The last move decides: had the second call moved the banner before giving up, "Top" would
    // stand here.
    EXPECT_EQ(moves.back()["position"], "Bottom") << "still where the first call put it";
}

TEST_F(Ads, ShowAndHideCallsThatThrowAreReportedAndTheGameGoesOn) {
    struct Case {
        json ads;
        std::function<void(Launch&)> call;
        const char* report;
    };
    // Shared by the cases whose show call throws; the hide case names its own. In both banner
    // cases the mediation banner is also left unfilled, so that the call falls through to the
    // first network, where the failure is set up.
    const json throwsShow = {{"throws", {"show"}}};
    const Case cases[] = {
        {{{"network", {{"banner", throwsShow}}}, {"mediation", {{"banner", {{"fill", false}}}}}},
         [](Launch& l) {
             l.facade->ShowBanner(BannerType::SimpleBanner, BannerPosition::BottomCenter, true);
         },
         "Error On ShowBanner: simulated banner show failure"},
        {{{"network", {{"banner", {{"throws", {"hide"}}}}}},
          {"mediation", {{"banner", {{"fill", false}}}}}},
         [](Launch& l) {
             l.facade->ShowBanner(BannerType::SimpleBanner, BannerPosition::BottomCenter, true);
             l.world().StepSeconds(0.5);
             // Asking for no banner is how one is hidden. It must have been shown first, hence the
             // half second after the show above.
             l.facade->ShowBanner(BannerType::NONE, BannerPosition::BottomCenter, true);
         },
         "Error On HideBanner: simulated banner hide failure"},
        {{{"network", {{"appOpen", throwsShow}}}},
         [](Launch& l) {
             l.platform().Pause();
             l.platform().Resume();
         },
         "Error On ShowOpenAd: simulated appOpen show failure"},
        {{{"mediation", {{"interstitial", throwsShow}}}},
         [](Launch& l) {
             l.facade->ShowIntersitial("WinProcess", InterstitialType::Mediation, false, false);
         },
         "Error On ShowMediationAd: simulated interstitial show failure"},
        {{{"mediation", {{"rewarded", throwsShow}}}},
         [](Launch& l) { l.facade->ShowRewardedVideo("Revive", [] {}); },
         "Error On ShowRewardedVideo: simulated rewarded show failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        engine::PlayerPrefs::UseFreshMemoryStore();  // a first launch again
        testing_support::TempFolder own{"sniper-ads-throws"};
        LoadedLaunch l({{"ads", c.ads}}, own.path());
        Launch& launch = l.launch;
        c.call(launch);
        launch.world().StepSeconds(3.0);
        // Caught errors are sent on as revenue events with the text in their "json" field. Other
        // events share that source, so the search goes through them all instead of taking the
        // first.
        bool reported = false;
        for (const json& e : launch.Events("revenue", "event"))
            reported |= e.value("json", "").find(c.report) != std::string::npos;
        EXPECT_TRUE(reported);
        EXPECT_EQ(launch.platform().cover(), nullptr) << "nothing left on the screen";
        // A show that threw must not leave the app stopped, since no close callback would come to
        // start it again.
        EXPECT_FALSE(engine::Application::isPaused);
    }
}

TEST_F(Ads, BannersGoToTheirEdgesAndFallBackToTheFirstNetwork) {
    LoadedLaunch l(json::object(), data.path());
    Launch& launch = l.launch;
    // Returns where the units whose name contains the given word were last moved, or an empty
    // string if they never were. The log carries no format for these lines, so the unit name has
    // to tell them apart.
    auto moved = [&](const std::string& format) {
        std::string last;
        for (const json& line : launch.Events("mediationAds", "banner_moved"))
            if (line.value("unit", "").find(format) != std::string::npos)
                last = line.value("position", "");
        return last;
    };
    // With both banners asked for, the named edge goes to one and the opposite edge to the other.
    // True gives the named edge to the square banner, false to the simple one.
    launch.facade->ShowBanner(BannerType::Both, BannerPosition::TopCenter, true);
    EXPECT_EQ(moved("banner"), "BottomCenter");
    EXPECT_EQ(moved("mrec"), "TopCenter");
    launch.facade->ShowBanner(BannerType::Both, BannerPosition::TopCenter, false);
    EXPECT_EQ(moved("banner"), "TopCenter");
    EXPECT_EQ(moved("mrec"), "BottomCenter");
    // No banner type hides both kinds at once; the edge and the last argument don't matter to what
    // is checked here.
    launch.facade->ShowBanner(BannerType::NONE, BannerPosition::TopCenter, false);
    EXPECT_FALSE(NorvaneMediation::MaxAds::SimpleBannerIsShowing);
    EXPECT_FALSE(NorvaneMediation::MaxAds::SqaureBannerIsShowing);
    // Without a mediation banner the first network's shows, at the asked edge.
    Gate(launch).MaxBannerCallBack = AdCallBack::Failed;
    // Only the callback state was changed above. That is enough to send the request to the first
    // network, so the choice rests on that state.
    launch.facade->ShowBanner(BannerType::SimpleBanner, BannerPosition::BottomCenter, false);
    EXPECT_TRUE(NorvaneMediation::AdMobAds::SimpleBannerIsShowing);
    const auto firstMoves = launch.Events("adNetwork", "banner_moved");
    ASSERT_FALSE(firstMoves.empty());
    EXPECT_EQ(firstMoves.back()["position"], "Bottom");
}

// ---------------------------------------------------------------- revenue

TEST_F(Ads, PaidEventsReachAnalyticsInTheirUnits) {
    LoadedLaunch l({{"ads", {{"network", {{"interstitial", {{"paidValue", 0.001234}}}}}}}},
                   data.path());
    Launch& launch = l.launch;
    // The first network's ad is asked for before the mediation video, and the revenue lines follow
    // in that order: index 0 is the first network's, index 1 the mediation network's.
    launch.facade->ShowIntersitial("WinProcess", InterstitialType::Admob, false, false);
    launch.facade->ShowRewardedVideo("Double_Reward", [] {});
    launch.world().StepSeconds(4.0);
    const auto attribution = launch.Events("attribution", "ad_revenue");
    ASSERT_EQ(attribution.size(), 2u);
    // 1234 micro-units, in single precision, in US dollars whatever the currency.
    EXPECT_EQ(attribution[0]["adSource"], "admob_sdk");
    // 0.001234 is 1234 millionths. The division is done in float and only then widened, so the
    // result is not quite the double 0.001234, and the expected value repeats the same steps.
    EXPECT_DOUBLE_EQ(attribution[0]["amount"].get<double>(),
                     static_cast<double>(static_cast<float>(1234) / 1000000.0f));
    EXPECT_EQ(attribution[1]["adSource"], "applovin_max_sdk");
    const auto revenue = launch.Events("revenue", "ad_revenue");
    ASSERT_EQ(revenue.size(), 2u);
    // Placement names arrive in lower case, whatever the caller wrote.
    EXPECT_EQ(revenue[0]["adPlacementName"], "winprocess");
    EXPECT_EQ(revenue[1]["adPlacementName"], "double_reward");
    const auto impression = launch.Events("remoteAnalytics", "event");
    // Other analytics events share this source, so the impression is looked up by name. The first
    // one found carries the mediation network's values, although the first network's ad was asked
    // for earlier.
    auto it = std::find_if(impression.begin(), impression.end(),
                           [](const json& e) { return e.value("name", "") == "ad_impression"; });
    ASSERT_NE(it, impression.end());
    const json& p = (*it)["parameters"];
    // The exact count guards against an extra parameter, which the checks by name would not
    // notice.
    EXPECT_EQ(p.size(), 6u);
    EXPECT_EQ(p["ad_platform"], "AppLovin");
    EXPECT_EQ(p["ad_format"], "REWARDED");
    EXPECT_EQ(p["ad_unit_name"], Gate(launch).maxAds->RewardedAdUnitId);
    EXPECT_EQ(p["currency"], "USD");
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.002);
}

// ---------------------------------------------------------------- connectivity and memory

TEST_F(Ads, OfflineAfterStartUpTheDialogComesAfterTheIntervalAndAgainAfterOk) {
    const json profile = {
        {"device",
         {{"reachability",
           {{{"at", 0}, {"reachable", true}}, {{"at", 20}, {"reachable", false}}}}}}};
    // Same loss of connection, once with the dialog switched on and once off. The second pass
    // waits a full minute to show that it stays away.
    for (bool dialogue : {true, false}) {
        SCOPED_TRACE(dialogue);
        Launch launch(profile, data.path());
        launch.root->InternetDialogue = dialogue;
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        // Half a second after the connection is lost. The flag was set before the launch was
        // stepped, so it already holds for the first check.
        launch.world().StepSeconds(20.5 - engine::Time::unscaledTimeAsDouble);
        if (!dialogue) {
            launch.world().StepSeconds(60.0);
            EXPECT_TRUE(launch.platform().dialogs().empty());
            continue;
        }
        ASSERT_EQ(launch.platform().dialogs().size(), 1u);
        const auto& d = launch.platform().dialogs().front();
        EXPECT_EQ(d.request.title, "No Internet Connection");
        EXPECT_EQ(d.request.message,
                  "No Internet Connection, Please Connect To Internet To Proceed");
        EXPECT_FALSE(d.request.cancelable);
        EXPECT_TRUE(engine::Application::isPaused) << "the game stops while it is up";
        // The clock for the next check runs on while the dialog stops the game: OK is pressed at
        // about 25 s, and the interval still counts from the check at about 20 s.
        launch.world().StepSeconds(4.5);
        ASSERT_TRUE(launch.platform().PressDialogButton("OK"));
        EXPECT_EQ(launch.platform().wifiSettingsOpened(), 1);
        EXPECT_FALSE(engine::Application::isPaused);
        // At about 29 s no second dialog may be up yet; 1.5 s later, at 30.5 s, the 10 s are over
        // and it is. Pressing OK did not restart the interval.
        launch.world().StepSeconds(4.0);
        EXPECT_EQ(launch.platform().dialogs().size(), 1u) << "not before 10 s since the check";
        launch.world().StepSeconds(1.5);
        EXPECT_EQ(launch.platform().dialogs().size(), 2u);
    }
}

TEST_F(Ads, MemoryThresholdsComeFromTheRemoteValuesFieldByField) {
    struct Case {
        const char* values;
        double criticalHeap;
        int64_t criticalRam;
        double nearHeap;
        int64_t nearRam;
    };
    // The text holds four fields: critical heap and RAM, then the near-critical pair. Spaces
    // around a field are ignored, and a field that is missing or no number falls back alone to
    // 0.2, 400, 0.3 or 2500. So "abc,300,0.5,x" keeps 300 and 0.5, and "0,5" sets a heap limit of
    // 0 and 5 MB, not one half.
    for (const Case& c : {Case{"0.1,256,0.12,512", 0.1, 256, 0.12, 512},
                          Case{" 0.15 , 300 , 0.25 , 900 ", 0.15, 300, 0.25, 900},
                          Case{"abc,300,0.5,x", 0.2, 300, 0.5, 2500},
                          Case{"0,5", 0.0, 5, 0.3, 2500}, Case{"", 0.2, 400, 0.3, 2500}}) {
        SCOPED_TRACE(c.values);
        Launch launch({{"remoteConfig", {{"values", {{"MemoryAdvisorValues", c.values}}}}}},
                      data.path());
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        MemoryAdvisor& advisor = *launch.root->memoryAdvisor;
        EXPECT_DOUBLE_EQ(advisor.criticalHeap, c.criticalHeap);
        EXPECT_EQ(advisor.criticalRamMB, c.criticalRam);
        EXPECT_DOUBLE_EQ(advisor.nearCriticalHeap, c.nearHeap);
        EXPECT_EQ(advisor.nearCriticalRamMB, c.nearRam);
    }
}

TEST_F(Ads, MemoryStatesFollowHeapAndFreeRam) {
    struct Case {
        int availableMB;
        MemoryAdvisor::MemoryState state;
    };
    // The remote defaults, a 512 MB heap of which 256 MB are used.
    for (const Case& c : {Case{300, MemoryAdvisor::MemoryState::ApproachingLimit},
                          Case{200, MemoryAdvisor::MemoryState::Critical},
                          Case{4000, MemoryAdvisor::MemoryState::OK}}) {
        SCOPED_TRACE(c.availableMB);
        Launch launch({{"device",
                        {{"memory", {{"totalMB", 8192}, {"availableMB", c.availableMB}}},
                         {"heap", {{"maxMB", 512}, {"usedMB", 256}}}}}},
                      data.path());
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        // Checks at once, so the result does not depend on when the next regular check would come.
        launch.root->lowMemoryScript->CheckMemory();
        EXPECT_EQ(launch.root->lowMemoryScript->memorystate, c.state);
    }
}

TEST_F(Ads, NetworksThatThrowAtStartLeaveTheGamePlayable) {
    Launch launch(
        {{"ads", {{"network", {{"init", "throws"}}}, {"mediation", {{"init", "throws"}}}}}},
        data.path());
    // Readiness must still be reached with neither network running, or the player would be stuck
    // at the start.
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    EXPECT_EQ(launch.states->AdmobIsInitialized, InitializationProcess::Failed);
    EXPECT_EQ(launch.states->MaxMediationIsInitialized, InitializationProcess::Failed);
    bool startError = false, mediationError = false;
    // Both start errors are reported through the same event source, each with the name of the call
    // that threw, so one pass looks for the two texts.
    for (const json& e : launch.Events("revenue", "event")) {
        const std::string text = e.value("json", "");
        startError |= text.find("Error On MobileAds.Initialize: ") != std::string::npos;
        mediationError |= text.find("Error On MaxSdk.InitializeSdk: ") != std::string::npos;
    }
    EXPECT_TRUE(startError);
    EXPECT_TRUE(mediationError);
    int rewards = 0;
    launch.facade->ShowRewardedVideo("Skip", [&rewards] { ++rewards; });
    launch.facade->ShowBanner(BannerType::SimpleBanner, BannerPosition::BottomCenter, true);
    launch.world().StepSeconds(30.0);
    EXPECT_EQ(rewards, 0);
    // The rewarded request ends in the usual toast and pays nothing. The banner request adds no
    // toast of its own.
    EXPECT_EQ(launch.platform().toasts().size(), 1u);
}

TEST_F(Ads, EveryInterstitialPlacementOfTheGameReachesTheNetworks) {
    struct Case {
        const char* placement;
        bool nextButton;  // through ShowNextBtnAds, as the end screens' Next buttons ask
    };
    for (const Case& c : {Case{"OnPauseHomeBtn", false}, Case{"OnExtraGoldCollect", false},
                          Case{"WinProcess", false}, Case{"ShowPlayBtnAds", false},
                          Case{"OnBtnWinNext", true}, Case{"OnBtnLoseNext", true}}) {
        SCOPED_TRACE(c.placement);
        // The remote value switches on ads for the Next buttons, which two of the placements go
        // through. It is set for all cases so that they differ only in the call.
        LoadedLaunch l({{"remoteConfig", {{"values", {{"AdOnNextBtn", true}}}}}}, data.path());
        Launch& launch = l.launch;
        // Ends the pacing time before the call; the frame after it lets the gate see that.
        Gate(launch).AdTimeExtra = 0.0;
        launch.world().StepFrames(1);
        if (c.nextButton)
            launch.facade->ShowNextBtnAds(c.placement);
        else
            launch.facade->ShowIntersitial(c.placement, InterstitialType::Mediation, true, true);
        launch.world().StepSeconds(3.0);
        EXPECT_EQ(Count(launch, "mediationAds", "show", "interstitial"), 1u);
        std::vector<json> revenue;
        // Other formats may earn revenue in the same launch, so only the interstitial lines are
        // kept before counting.
        for (const json& r : launch.Events("revenue", "ad_revenue"))
            if (r.value("adType", "") == "interstitial") revenue.push_back(r);
        ASSERT_EQ(revenue.size(), 1u);
        std::string lower = c.placement;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char may hold.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(revenue[0]["adPlacementName"], lower);
        EXPECT_NEAR(Gate(launch).AdTimeExtra, 20.0 - 3.0, 0.05) << "the show restarted the timer";
    }
}

TEST_F(Ads, AThrowingRewardListenerIsReportedAndDropped) {
    LoadedLaunch l(json::object(), data.path());
    Launch& launch = l.launch;
    AdsManager& gate = Gate(launch);
    // The listener is added directly and the reward given by hand, so no video has to play and the
    // error comes straight from this callback.
    gate.VideoRewardCallBack.push_back([] { throw std::runtime_error("grant failed"); });
    gate.GiveReward("GiveReward_Max : ");
    // A listener that threw is removed like one that succeeded, so the next reward can't run it
    // again.
    EXPECT_TRUE(gate.VideoRewardCallBack.empty());
    bool reported = false;
    for (const json& e : launch.Events("revenue", "event"))
        reported |= e.value("json", "").find("GiveReward_Max : grant failed") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(Ads, ThePingProbeAnswersFastEnoughOnlyWithinItsLimits) {
    struct Case {
        json ping;
        bool expected;
    };
    // The limit is 120 ms: 40 passes and 200 does not. A ping that is lost altogether must answer
    // "not fast" as well, and not leave the caller waiting.
    for (const Case& c : {Case{{{"roundTripMs", 40}}, true}, Case{{{"roundTripMs", 200}}, false},
                          Case{{{"script", {{{"at", 0}, {"lost", true}}}}}, false}}) {
        SCOPED_TRACE(c.ping.dump());
        Launch launch({{"device", {{"ping", c.ping}}}}, data.path());
        int answers = 0;
        // Starts as the opposite of what is expected, so the last check can't pass unless the
        // callback has set it.
        bool fast = !c.expected;
        launch.root->CheckInternetPing("Probe", [&](bool ok, int64_t limit) {
            ++answers;
            fast = ok;
            EXPECT_EQ(limit, 120);
        });
        // A lost ping gives up after the 1 s limit of real time.
        launch.world().StepSeconds(1.1);
        // One answer per probe: the time-out of a lost ping may not come on top of another answer.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(fast, c.expected);
    }
}

TEST_F(Ads, ScreensSetTheirBannersAndTheHeaderOpensTheLinks) {
    LoadedLaunch l({{"device", {{"lowMemoryWarnings", {30}}}}}, data.path());
    Launch& launch = l.launch;
    engine::GameObject* screen = engine::GameObject::Create("ShopScreen");
    // The object is switched off before the component is added, because enabling is what applies
    // the banner type. Otherwise the component would act before its two types are set.
    screen->SetActive(false);
    auto* helper = screen->AddComponent<NorvaneMediation::BannerHelperScript>();
    helper->OnEnableBannerType = BannerType::SimpleBanner;
    helper->OnDisableBannerType = BannerType::NONE;
    // Enabling the screen shows the simple banner, and disabling it asks for none, which hides it
    // again, without any call to the facade from here.
    screen->SetActive(true);
    EXPECT_TRUE(NorvaneMediation::MaxAds::SimpleBannerIsShowing);
    screen->SetActive(false);
    EXPECT_FALSE(NorvaneMediation::MaxAds::SimpleBannerIsShowing);

    launch.facade->OpenLink_PrivacyPolicy();
    launch.facade->OpenLink_RateUs();
    // One opened address per link call, in the order of the calls.
    ASSERT_EQ(launch.platform().openedUrls().size(), 2u);
    EXPECT_EQ(launch.platform().openedUrls()[0],
              NorvaneMediation::GameLinks::Instance->PrivacyPolicy);

    // The low-memory warning asks the runtime to collect what it can.
    const int before = launch.platform().unusedMemoryCollections();
    // Steps to 30.1 s, just past the warning set for 30 s in the profile.
    launch.world().StepSeconds(30.0 - engine::Time::unscaledTimeAsDouble + 0.1);
    EXPECT_EQ(launch.platform().unusedMemoryCollections(), before + 1);
}

}  // namespace
