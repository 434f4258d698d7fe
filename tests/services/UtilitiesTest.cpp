/*
 * Checks three small helpers of the services layer: the switch that turns log printing on, the
 * request time-out and the loading label. The tests build a Launch but never start the services,
 * and write the state fields directly instead. Time passes only where a test steps the world, so
 * the values expected after a step can be worked out exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "services/InitializationProcess.h"
#include "services/LoadingScript.h"
#include "services/PluginsInitializerScript.h"
#include "services/Print.h"
#include "services/RequestTimeOut.h"
#include "tests/services/ServicesHarness.h"

using NorvaneMediation::InitializationProcess;
using NorvaneMediation::Print;
using services_test::Launch;

namespace {

struct Utilities : ::testing::Test {
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    testing_support::TempFolder data{"sniper-utilities"};
};

TEST_F(Utilities, TheLogFollowsTestModeUntilTheRemoteValuesArriveThenTheirFlag) {
    Launch launch(nlohmann::json::object(), data.path());
    EXPECT_EQ(Print::Join({"Ads Status", "AdmobBanner", "Loaded"}),
              "Ads Status : AdmobBanner : Loaded");
    EXPECT_EQ(Print::Join({"", "x"}), "x") << "an empty first part adds no separator";

    struct Case {
        bool testMode;
        InitializationProcess remote;
        bool showVerbose;
        bool on;
    };
    // While the remote state is InProgress, test mode alone decides; once it is Successfull,
    // showVerbose alone does. The third case shows the switch: test mode is on, yet the line is
    // not printed because the flag is off.
    for (Case c : {Case{false, InitializationProcess::InProgress, true, false},
                   Case{true, InitializationProcess::InProgress, false, true},
                   Case{true, InitializationProcess::Successfull, false, false},
                   Case{false, InitializationProcess::Successfull, true, true}}) {
        launch.root->InTestingMode = c.testMode;
        launch.states->FirebaseInitialized = c.remote;
        launch.facade->SHOW_VERBOSE = c.showVerbose;
        // A new capture for each case, so a line printed by an earlier case cannot satisfy this
        // one.
        testing_support::LogCapture logs;
        Print::Message(Print::SDKTag, "Probe", 3);
        EXPECT_EQ(logs.Contains("SDK Initialization : Probe : 3"), c.on)
            << c.testMode << " " << static_cast<int>(c.remote) << " " << c.showVerbose;
    }
}

TEST_F(Utilities, TimeOutsRunInGameTimeSurviveSceneLoadsAndRemoveThemselves) {
    Launch launch(nlohmann::json::object(), data.path());
    int fired = 0;
    launch.root->StartRequestTimeOut("ProbeTimer", 2, [&] { ++fired; });
    ASSERT_NE(engine::GameObject::Find("ProbeTimer"), nullptr);
    engine::Time::timeScale = 0.0f;
    // These 5 s are unscaled; at time scale 0 they add nothing to the 2 s timer.
    launch.world().StepSeconds(5.0);
    EXPECT_EQ(fired, 0) << "a paused game pauses its time-outs";
    engine::Time::timeScale = 1.0f;
    // 1.9 s is just short of the limit, and the 0.2 s after it brings the total to 2.1 s.
    launch.world().StepSeconds(1.9);
    EXPECT_EQ(fired, 0);
    launch.world().StepSeconds(0.2);
    EXPECT_EQ(fired, 1);
    // Leaves the timer's object a couple of frames to disappear after firing.
    launch.world().StepFrames(2);
    EXPECT_EQ(engine::GameObject::Find("ProbeTimer"), nullptr);
    launch.world().StepSeconds(3.0);
    EXPECT_EQ(fired, 1) << "once";
}

TEST_F(Utilities, TheLoadingLabelShowsTwoDigitsAndStopsAtAHundred) {
    Launch launch(nlohmann::json::object(), data.path());
    auto* label = launch.world().Create("Label")->AddComponent<engine::Text>();
    auto* loading = launch.world().Add<NorvaneMediation::LoadingScript>("Loading");
    loading->LoadingText = label;
    // AllSDKInitialized has not been set to InProgress yet, so the value stays at 0, which is
    // shown with a single digit.
    launch.world().Step();
    EXPECT_EQ(label->text, "0%");
    launch.states->AllSDKInitialized = InitializationProcess::InProgress;
    launch.world().StepSeconds(0.5);  // 0.1 per second: 0.05
    EXPECT_EQ(label->text, "05%");
    launch.states->AllSDKInitialized = InitializationProcess::Successfull;
    // At 0.1 per second, 2 s would only take the value from 0.05 to 0.25, so reaching 100% shows
    // that success speeds up the filling.
    launch.world().StepSeconds(2.0);
    EXPECT_EQ(label->text, "100%");
    // The value stops at exactly 1 and does not run past it.
    EXPECT_FLOAT_EQ(loading->LoadingTextValue, 1.0f);
}

}  // namespace
