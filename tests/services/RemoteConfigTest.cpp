/*
 * Checks how remote config values reach the facade's fields, and what stays there when a key is
 * absent, the fetch fails or a value has the wrong type. The fields play two parts: what they hold
 * before start-up becomes the registered defaults, and after the fetch they receive the results.
 * So a test that sets a field must do it before SecondsUntilReady.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "services/InitializationProcess.h"
#include "tests/services/ServicesHarness.h"

using nlohmann::json;
using NorvaneMediation::InitializationProcess;
using services_test::Launch;

namespace {

struct RemoteConfig : ::testing::Test {
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    testing_support::TempFolder data{"sniper-remote"};
};

TEST_F(RemoteConfig, ServerValuesReachTheFacadeFields) {
    Launch launch({{"remoteConfig",
                    {{"values",
                      {{"DirectInGame", true},
                       {"AdTime", 35.5},
                       {"AdType", 0},
                       {"MemoryAdvisorValues", "0.2,128,0.3,256"},
                       {"ChestAndKeyShow", true}}}}}},
                  data.path());
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    EXPECT_EQ(launch.states->FirebaseInitialized, InitializationProcess::Successfull);
    EXPECT_TRUE(launch.facade->DIRECT_IN_GAME);
    EXPECT_DOUBLE_EQ(launch.facade->AD_TIME, 35.5);
    // The default is 1, as the wrong type test below shows, so 0 proves that the server's value
    // was taken.
    EXPECT_EQ(launch.facade->AD_TYPE, 0);
    EXPECT_EQ(launch.facade->MEMORY_ADVISOR_VALUES, "0.2,128,0.3,256");
    EXPECT_TRUE(launch.facade->CHEST_AND_KEY_SHOW);
    // A key the server lacks takes the registered default.
    EXPECT_TRUE(launch.facade->MEMORY_ADVISOR);
    EXPECT_EQ(launch.facade->RATE_US_LEVEL, 0);
}

TEST_F(RemoteConfig, DefaultsAreTheFieldsAsTheSceneLeftThem) {
    Launch launch(json::object(), data.path());
    // Set before start-up runs, since that is when the fields are read as defaults; later it would
    // not become one.
    launch.facade->RATE_US_LEVEL = 7;  // a scene value
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    EXPECT_EQ(launch.facade->RATE_US_LEVEL, 7);
    EXPECT_EQ(launch.facade->Get("RateUsLevel").LongValue(), 7);
    // The source tells a default of 7 apart from a 7 sent by the server.
    EXPECT_EQ(launch.facade->Get("RateUsLevel").Source(), sdk::ValueSource::DefaultValue);
}

TEST_F(RemoteConfig, FailedFetchesKeepEveryDefault) {
    for (const char* outcome : {"throttled", "error", "pending"}) {
        // The values include an AdTime of 99, so a value leaking through a failed fetch would show
        // up against the default of 20.
        Launch launch({{"remoteConfig", {{"fetch", outcome}, {"values", {{"AdTime", 99}}}}}},
                      data.path());
        // Start-up must finish for all three outcomes, even though the config step ends as failed.
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        EXPECT_EQ(launch.states->FirebaseInitialized, InitializationProcess::Failed) << outcome;
        EXPECT_DOUBLE_EQ(launch.facade->AD_TIME, 20.0) << outcome;
    }
}

TEST_F(RemoteConfig, UnavailableDependenciesFailTheStepWithAnErrorEvent) {
    Launch launch({{"remoteConfig", {{"dependencyStatus", "unavailableMissing"}}}}, data.path());
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    EXPECT_EQ(launch.states->FirebaseInitialized, InitializationProcess::Failed);
    auto errors = launch.Events("revenue", "event");
    ASSERT_EQ(errors.size(), 1u);
    // The adjacent literals join into one string, with nothing between the prefix and
    // ConfigFireBase. The status is expected with a capital U although the setup spells it in
    // lower case.
    EXPECT_EQ(json::parse(errors[0]["json"].get<std::string>()),
              "all_try_catch_erros"
              "ConfigFireBase : Could not resolve all Firebase dependencies: "
              "UnavailableMissing");
}

TEST_F(RemoteConfig, OddServerValuesAreReadSafely) {
    // Created before the launch so that it is in place when the warnings are written.
    testing_support::LogCapture logs;
    Launch launch({{"remoteConfig",
                    {{"values",
                      {{"PlayBtnMod", 4294967301LL},            // 2^32 + 5
                       {"WinScreenSpecialCase", 2147483648LL},  // 2^31
                       {"AdType", "one"},
                       {"BulletPerks", 1},
                       {"AdTime", "fast"}}}}}},
                  data.path());
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    // 4294967301 is 2^32 + 5, and dropping everything above the low 32 bits leaves 5.
    EXPECT_EQ(launch.facade->PLAY_BTN_MOD, 5) << "low 32 bits";
    // 2^31 has only the top bit of 32 set, which as a signed int is the lowest value. It is
    // written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(launch.facade->WIN_SCREEN_SPECIAL_CASE, -2147483647 - 1);
    EXPECT_EQ(launch.facade->AD_TYPE, 1) << "wrong type keeps the default";
    // The number 1 does not count as true; a bool field needs a JSON bool.
    EXPECT_FALSE(launch.facade->BULLET_PERKS);
    EXPECT_DOUBLE_EQ(launch.facade->AD_TIME, 20.0);
    // Each value of the wrong type is reported under its quoted key.
    EXPECT_TRUE(logs.Contains("'AdType'", engine::LogLevel::Warning));
    EXPECT_TRUE(logs.Contains("'BulletPerks'", engine::LogLevel::Warning));
    EXPECT_TRUE(logs.Contains("'AdTime'", engine::LogLevel::Warning));
}

}  // namespace
