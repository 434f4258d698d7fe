/*
 * Checks loading services.json, which supplies remote config defaults and an ad order list. Each
 * test writes the file into a temporary content folder, loads it through LoadServicesContent, and
 * looks at the facade, the authored list or the collected errors. Loading has to come before
 * start-up, because start-up takes the facade's fields as its defaults.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentFiles.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/AdsOrderScriptable.h"
#include "services/ServicesContent.h"
#include "tests/services/ServicesHarness.h"

using services_test::Launch;

namespace {

struct ServicesContent : ::testing::Test {
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    // The content root override and the authored list are static state that outlives the fixture.
    // Left in place, they would reach later tests.
    void TearDown() override {
        engine::content::SetContentRootOverride(std::nullopt);
        NorvaneMediation::AdsOrderScriptable::Authored().reset();
    }
    void Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything loads it. A second call replaces the old text.
        std::ofstream(content / "services.json") << text;
        engine::content::SetContentRootOverride(content.path());
    }
    testing_support::TempFolder data{"sniper-sc-data"};
    testing_support::TempFolder content{"sniper-sc-content"};
};

TEST_F(ServicesContent, AuthoredDefaultsReachTheFacadeAndBecomeTheRemoteDefaults) {
    Write(R"({"remoteDefaults": {"AdTime": 12.5, "RateUsLevel": 3, "DirectInGame": true}})");
    Launch launch(nlohmann::json::object(), data.path());
    engine::content::ContentErrors errors;
    ASSERT_TRUE(NorvaneMediation::LoadServicesContent(*launch.facade, errors)) << errors.ToString();
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    EXPECT_DOUBLE_EQ(launch.facade->AD_TIME, 12.5);
    EXPECT_EQ(launch.facade->RATE_US_LEVEL, 3);
    EXPECT_TRUE(launch.facade->DIRECT_IN_GAME);
    // Reading through Get shows that the authored value was also registered as a default, not just
    // stored in the field.
    EXPECT_EQ(launch.facade->Get("AdTime").DoubleValue(), 12.5);
}

// Errors are gathered rather than stopping at the first, so both bad entries must appear in one
// text.
TEST_F(ServicesContent, ABrokenFileNamesPathAndReasonAndChangesNothing) {
    Write(R"({"remoteDefaults": {"AdTime": 12.5, "AdTyp": 0, "RateUsLevel": "three"}})");
    Launch launch(nlohmann::json::object(), data.path());
    engine::content::ContentErrors errors;
    EXPECT_FALSE(NorvaneMediation::LoadServicesContent(*launch.facade, errors));
    const std::string text = errors.ToString();
    EXPECT_NE(text.find("services.json: $.remoteDefaults.AdTyp: unknown field"), std::string::npos)
        << text;
    EXPECT_NE(text.find("$.remoteDefaults.RateUsLevel: wrong type"), std::string::npos) << text;
    // The 12.5 in the file is valid, but one bad entry rejects the whole file and the field keeps
    // 20.
    EXPECT_DOUBLE_EQ(launch.facade->AD_TIME, 20.0);
}

TEST_F(ServicesContent, TheAdOrderListNamesOnlyKnownRequests) {
    // The known name is spelled AdmobIntersitial, so this spelling is refused. The index in the
    // error path counts from zero, making it entry 1.
    Write(R"({"adsCallingOrder": ["MaxBanner", "AdmobInterstitial"]})");
    Launch launch(nlohmann::json::object(), data.path());
    engine::content::ContentErrors errors;
    EXPECT_FALSE(NorvaneMediation::LoadServicesContent(*launch.facade, errors));
    const std::string text = errors.ToString();
    EXPECT_NE(text.find("services.json: $.adsCallingOrder[1]: unknown value"), std::string::npos)
        << text;
    // A rejected file leaves no list behind, not even its valid first entry.
    EXPECT_FALSE(NorvaneMediation::AdsOrderScriptable::Authored());

    Write(R"({"adsCallingOrder": ["MaxBanner", "AdmobIntersitial"]})");
    // The same errors object is passed again, and the load must succeed although it came in with
    // entries from the first attempt.
    ASSERT_TRUE(NorvaneMediation::LoadServicesContent(*launch.facade, errors)) << errors.ToString();
    EXPECT_EQ(NorvaneMediation::AdsOrderScriptable::Authored(),
              (std::vector<std::string>{"MaxBanner", "AdmobIntersitial"}));
}

}  // namespace
