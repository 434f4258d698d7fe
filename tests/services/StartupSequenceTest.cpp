/*
 * Checks how long the services take to start and in what state they end, all in simulated time. A
 * test builds a Launch on a small JSON profile, steps its world until the facade's predicate
 * holds, and then reads the elapsed seconds, the state fields and the event log. The preferences
 * store is renewed once per test, so launches made in a loop inside one test see what the earlier
 * ones stored. Each Launch must end before the next begins, because it installs process-wide
 * platform and SDK services and uninstalls them in its destructor.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/AdsManager.h"
#include "services/InitializationProcess.h"
#include "services/SDKManager.h"
#include "tests/services/ServicesHarness.h"

using nlohmann::json;
using NorvaneMediation::InitializationProcess;
using NorvaneMediation::SDKManager;
using services_test::Launch;

namespace {

// The folder belongs to the fixture and a Launch is local to the test body, so the event log is
// closed before its folder is removed.
struct StartupSequence : ::testing::Test {
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    testing_support::TempFolder data{"sniper-services"};
};

TEST_F(StartupSequence, FirstLaunchWaitsForTheSixStepsAndTheAppOpenSecond) {
    Launch launch(json::object(), data.path());
    // A start that never completes gives -1, which fails the range check below as well.
    const double seconds = launch.SecondsUntilReady();
    // Consent ends at once here, so the steps (6 s) and the app-open second decide.
    EXPECT_NEAR(seconds, 7.0, 0.05);
    EXPECT_EQ(launch.facade->SeassionNumber(), 1);
    EXPECT_EQ(launch.states->AllSDKInitialized, InitializationProcess::Successfull);
    EXPECT_EQ(launch.states->GDPRInitialization, InitializationProcess::Successfull);
    EXPECT_EQ(launch.states->FirebaseInitialized, InitializationProcess::Successfull);
    EXPECT_EQ(launch.states->GameAnalyticsInitialization, InitializationProcess::Successfull);
    EXPECT_EQ(launch.states->AdjustInitialization, InitializationProcess::Successfull);
    EXPECT_TRUE(launch.root->StartCheckingInternetConnection);
    // The services are started one per second, in order.
    auto at = [&](const char* source, const char* event) {
        // With no matching line the result is -1, which lies outside the 0.05 tolerance of every
        // time expected below, so a missing event fails its check without front() being called on
        // an empty vector.
        auto lines = launch.Events(source, event);
        return lines.empty() ? -1.0 : lines.front()["t"].get<double>();
    };
    EXPECT_NEAR(at("consent", "update_requested"), 0.0, 0.05);
    EXPECT_NEAR(at("remoteConfig", "dependencies_checked"), 1.0, 0.05);
    EXPECT_NEAR(at("progression", "initialized"), 3.0, 0.05);
    EXPECT_NEAR(at("attribution", "started"), 5.0, 0.05);
    EXPECT_EQ(launch.Events("attribution", "started").front()["environment"], "Production");
}

TEST_F(StartupSequence, ConsentHoldsTheGameWhileItsFormIsOnScreen) {
    // The user stays on the form for far longer than the 6 s of steps, so consent alone decides
    // the total: 0.3 + 0.2 + 60 + 1 = 61.5 s.
    Launch launch({{"consent", {{"formRequired", true}, {"userSecondsOnForm", 60}}}}, data.path());
    const double seconds = launch.SecondsUntilReady();
    // Update 0.3 s, form 0.2 s, a minute on it, then the app-open second.
    EXPECT_NEAR(seconds, 0.5 + 60.0 + 1.0, 0.05);
    EXPECT_FALSE(launch.sdks().consent.formOnScreen());
    EXPECT_EQ(launch.states->GDPRInitialization, InitializationProcess::Successfull);
}

TEST_F(StartupSequence, OfflineLaunchProceedsAfterTheStepsAlone) {
    Launch launch({{"device", {{"reachability", false}}}}, data.path());
    EXPECT_NEAR(launch.SecondsUntilReady(), 7.0, 0.05);
    // Failed counts as finished for the facade's predicate: the launch became ready with consent
    // in this state.
    EXPECT_EQ(launch.states->GDPRInitialization, InitializationProcess::Failed);
    EXPECT_TRUE(launch.Events("consent").empty()) << "no consent request while offline";
}

TEST_F(StartupSequence, SlowConsentTimesOutAfterEightSecondsAndItsLateAnswerIsIgnored) {
    // The update would answer only at 20 s, so the wait ends at the 8 s limit and the app-open
    // second brings the total to 9 s.
    Launch launch({{"consent", {{"updateSeconds", 20}, {"formRequired", true}}}}, data.path());
    EXPECT_NEAR(launch.SecondsUntilReady(), 9.0, 0.1);
    EXPECT_EQ(launch.states->GDPRInitialization, InitializationProcess::Failed);
    // Carries the clock from about 9 s to about 29 s, past the answer at 20 s. The state must stay
    // Failed, and no form may be requested although the profile requires one.
    launch.world().StepSeconds(20.0);
    EXPECT_EQ(launch.states->GDPRInitialization, InitializationProcess::Failed);
    EXPECT_TRUE(launch.Events("consent", "form_load_requested").empty());
}

TEST_F(StartupSequence, TimeScaleZeroStandsEveryStepStill) {
    Launch launch(json::object(), data.path());
    launch.facade->StartMediationPlugin();
    // Set after the start, so the sequence is already in progress when time stops. The 30 s
    // stepped next are unscaled and would cover the usual 7 s several times over.
    engine::Time::timeScale = 0.0f;
    launch.world().StepSeconds(30.0);
    EXPECT_EQ(launch.states->FirebaseInitialized, InitializationProcess::None);
    EXPECT_EQ(launch.states->AllSDKInitialized, InitializationProcess::InProgress);
    EXPECT_FALSE(launch.facade->IsPluginInitialized()());
    engine::Time::timeScale = 1.0f;
    // The limit of 600 frames is 10 s at 1/60 s each, enough for the 7 s sequence. A result above
    // 0 rules out both a timeout (-1) and a predicate that already held before the first step (0).
    EXPECT_GT(launch.world().StepUntil(launch.facade->IsPluginInitialized(), 60 * 10), 0);
}

TEST_F(StartupSequence, DeviceMemoryGatesTheAdvertisingNetworks) {
    struct Case {
        int totalMB;
        bool deviceAbove2GB;
        InitializationProcess admob;
        InitializationProcess mediation;
    };
    const InitializationProcess started = InitializationProcess::Successfull;
    const InitializationProcess failed = InitializationProcess::Failed;
    // At 1024 MB neither network starts, at 1536 and 2048 only AdMob does, and at 4096 both do.
    // The last case keeps 4096 MB but clears DeviceAbove2GB, which is enough to stop mediation
    // while AdMob still starts.
    for (Case c : {Case{1024, true, failed, failed}, Case{1536, true, started, failed},
                   Case{2048, true, started, failed}, Case{4096, true, started, started},
                   Case{4096, false, started, failed}}) {
        Launch launch({{"device", {{"memory", {{"totalMB", c.totalMB}, {"availableMB", 256}}}}}},
                      data.path());
        // Must be set before SecondsUntilReady, which is the call that starts the services.
        launch.root->DeviceAbove2GB = c.deviceAbove2GB;
        EXPECT_GT(launch.SecondsUntilReady(), 0.0);
        SCOPED_TRACE(c.totalMB);
        EXPECT_EQ(launch.states->AdmobIsInitialized, c.admob);
        EXPECT_EQ(launch.states->MaxMediationIsInitialized, c.mediation);
        // The other services start whatever the memory.
        EXPECT_EQ(launch.states->FirebaseInitialized, InitializationProcess::Successfull);
        EXPECT_EQ(launch.states->AdjustInitialization, InitializationProcess::Successfull);
    }
}

TEST_F(StartupSequence, TheFacadeHandsOutOnePredicateAndCountsLaunches) {
    for (int expected = 1; expected <= 2; ++expected) {
        Launch launch(json::object(), data.path());
        // Compares addresses: callers may hold on to the reference, since repeated calls give the
        // same predicate object.
        EXPECT_EQ(&launch.facade->IsPluginInitialized(), &launch.facade->IsPluginInitialized());
        EXPECT_FALSE(launch.facade->IsPluginInitialized()()) << "a new launch starts unready";
        EXPECT_GT(launch.SecondsUntilReady(), 0.0);
        // The count lives in the preferences store, which outlasts the Launch, so the second pass
        // reads 2.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SeasionNumber"), expected);
    }
}

TEST_F(StartupSequence, TheStartUpAppOpenIsShownFromTheSecondLaunchOn) {
    for (int launchNumber = 1; launchNumber <= 2; ++launchNumber) {
        // Test mode, and the remote flag keeps the services log on once the values arrive.
        Launch launch({{"remoteConfig", {{"values", {{"ShowVerbose", true}}}}}}, data.path());
        // Test mode has to be on before the start, as it also selects the Sandbox environment
        // checked below; the first test, which leaves it alone, gets Production.
        launch.root->InTestingMode = true;
        // Declared after the launch, so it is destroyed first and the log sink is detached before
        // the world shuts down.
        testing_support::LogCapture logs;
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        // One comparison covers both passes: the line must be absent on launch 1 and present on
        // launch 2.
        EXPECT_EQ(logs.Contains("Ads Server CallBack : Admob AppOpen shown"), launchNumber == 2)
            << "launch " << launchNumber;
        EXPECT_TRUE(logs.Contains("Adjust Environment : Sandbox"));
    }
}

TEST_F(StartupSequence, StartAdTimeArmsThePacingTimerOnlyOnTheFirstLaunch) {
    for (int launchNumber = 1; launchNumber <= 2; ++launchNumber) {
        Launch launch({{"remoteConfig", {{"values", {{"StartAdTime", 45.0}, {"AdTime", 30.0}}}}}},
                      data.path());
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        // The timer has already run for one second when it is read: 45 - 1 = 44 on the first
        // launch, and 30 - 1 = 29 on the second, where AdTime applies instead.
        auto* ads = launch.root->adsManager.get();
        // Armed when consent was handed over, a second before the game went on.
        EXPECT_NEAR(ads->AdTimeExtra, (launchNumber == 1 ? 45.0 : 30.0) - 1.0, 0.05);
    }
}

}  // namespace
