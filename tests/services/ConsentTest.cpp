/*
 * Checks how the purpose string of a consent form becomes the personalised ads value, and which
 * services are told about it. One test calls DerivePersonalised directly; the others give Launch a
 * consent section, wait until it is ready, then read the manager's fields, the step's state and
 * the recorded events. The ConsentWasGatheredAndSent preference links launches within a test: once
 * it is set, a later launch sends nothing.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "services/AnalyticsManager.h"
#include "services/GDPRConsentHandler.h"
#include "services/InitializationProcess.h"
#include "tests/services/ServicesHarness.h"

using nlohmann::json;
using NorvaneMediation::AnalyticsManager;
using NorvaneMediation::GDPRConsentHandler;
using NorvaneMediation::InitializationProcess;
using services_test::Launch;

namespace {

struct Consent : ::testing::Test {
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    // Only the purpose string varies between callers; the form is always required and GDPR always
    // applies.
    static json FormAnswer(const std::string& purposes) {
        return {{"consent",
                 {{"formRequired", true}, {"purposeConsents", purposes}, {"gdprApplies", 1}}}};
    }
    testing_support::TempFolder data{"sniper-consent"};
};

// The cases show which positions count. A 0 at position 1 or 7 gives no answer, and the result
// equals the '\0' passed in. With both set, a 0 at position 3 or 4 gives '0'. In 1111001011
// positions 5, 6 and 8 are 0 and the result is still '1'.
TEST_F(Consent, PurposeStringsGiveThePersonalisedValue) {
    struct Case {
        const char* purposes;
        char expected;
    };
    //                      positions 1234567890
    for (Case c : {Case{"11111111111", '1'}, Case{"1111001011", '1'}, Case{"1101001011", '0'},
                   Case{"1110001011", '0'}, Case{"0111111111", '\0'}, Case{"1111110111", '\0'}})
        EXPECT_EQ(GDPRConsentHandler::DerivePersonalised(c.purposes, '\0'), c.expected)
            << c.purposes;
    // Five characters end before position 7, so the string is rejected with an exception.
    EXPECT_THROW(GDPRConsentHandler::DerivePersonalised("11111", '\0'), std::out_of_range);
}

TEST_F(Consent, ADismissedFormSendsItsValuesToEveryServiceOnce) {
    {
        // The inner scope ends this launch before the next one is built, while the preference
        // store lives on.
        Launch launch(FormAnswer("11111111111"), data.path());
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        // This field holds the character '1', whereas ISGDPRAPPLIES is compared as a number.
        EXPECT_EQ(AnalyticsManager::Instance->ISPERSONALIZEDADS, '1');
        EXPECT_EQ(AnalyticsManager::Instance->ISGDPRAPPLIES, 1);
        auto consent = launch.Events("remoteAnalytics", "consent");
        ASSERT_EQ(consent.size(), 1u);
        EXPECT_EQ(consent[0]["consent"]["ad_personalization"], "granted");
        auto sharing = launch.Events("attribution", "third_party_sharing");
        ASSERT_EQ(sharing.size(), 1u);
        EXPECT_EQ(sharing[0]["partners"]["google_dma"],
                  (json{{"eea", "1"}, {"ad_personalization", "1"}, {"ad_user_data", "1"}}));
        EXPECT_EQ(launch.Events("mediation", "user_consent").size(), 1u);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ConsentWasGatheredAndSent"), 1);
    }
    // A later launch shows the form again but sends nothing, even for a changed answer.
    Launch again(FormAnswer("10000000000"), data.path());
    ASSERT_GT(again.SecondsUntilReady(), 0.0);
    // The step still counts as successful although nothing is sent.
    EXPECT_EQ(again.states->GDPRInitialization, InitializationProcess::Successfull);
    EXPECT_TRUE(again.Events("remoteAnalytics", "consent").empty());
    EXPECT_TRUE(again.Events("attribution", "third_party_sharing").empty());
}

TEST_F(Consent, AFormNotRequiredSendsTheNotPersonalisedValues) {
    // A form that exists but is not required is a success, not a failure: no form is shown, yet
    // the values go out as denied and "0".
    Launch launch({{"consent", {{"formAvailable", true}, {"formRequired", false}}}}, data.path());
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    EXPECT_EQ(launch.states->GDPRInitialization, InitializationProcess::Successfull);
    EXPECT_TRUE(launch.Events("consent", "form_shown").empty());
    auto consent = launch.Events("remoteAnalytics", "consent");
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0]["consent"]["ad_personalization"], "denied");
    EXPECT_EQ(
        launch.Events("attribution",
                      "third_party_sharing")[0]["partners"]["google_dma"]["ad_personalization"],
        "0");
}

TEST_F(Consent, OddPurposeStringsAreReportedAndChangeNothing) {
    // Twelve characters are too many and five too few. Ten and eleven are accepted above.
    for (const char* purposes : {"111111111111", "11111"}) {
        Launch launch(FormAnswer(purposes), data.path());
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        SCOPED_TRACE(purposes);
        EXPECT_EQ(AnalyticsManager::Instance->ISPERSONALIZEDADS, '\0');
        bool reported = false;
        // The error travels as a revenue event whose payload is a bare JSON string. Reading it as
        // a string throws for an object, so this loop also relies on no level events being sent
        // here.
        for (const json& e : launch.Events("revenue", "event"))
            if (json::parse(e["json"].get<std::string>())
                    .get<std::string>()
                    .starts_with("all_try_catch_errosOn OnShowForm : "))
                reported = true;
        EXPECT_TRUE(reported);
        // Lets the second string start like a first launch, whatever the pass before stored.
        engine::PlayerPrefs::DeleteKey("ConsentWasGatheredAndSent");
    }
}

TEST_F(Consent, NoFormOrAnErrorEndsTheStepFailedAndSendsNothing) {
    // Three separate ways to end without an answer: no form, a failed update, and a required form
    // that does not load. Start-up still completes in each case, as the time check below shows.
    for (json section : {json{{"formAvailable", false}}, json{{"update", "error"}},
                         json{{"formRequired", true}, {"loadError", "no form"}}}) {
        Launch launch({{"consent", section}}, data.path());
        ASSERT_GT(launch.SecondsUntilReady(), 0.0);
        EXPECT_EQ(launch.states->GDPRInitialization, InitializationProcess::Failed) << section;
        EXPECT_TRUE(launch.Events("remoteAnalytics", "consent").empty()) << section;
    }
}

}  // namespace
