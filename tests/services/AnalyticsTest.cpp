/*
 * Checks how level, attribution and ad revenue calls turn into the events recorded for each
 * service. Two tests call static helpers and a token table directly. The fixture tests build a
 * Launch from a JSON setup, step its world, call the facade or the analytics manager, and read the
 * result back with Events by service and kind. How far the world has stepped matters: the level
 * pairing test waits for SecondsUntilReady, while the others take one step and see only what
 * already listens by then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "services/AnalyticsManager.h"
#include "services/AppmetricaAnalytics.h"
#include "tests/services/ServicesHarness.h"

using nlohmann::json;
using NorvaneMediation::AdjustCustomEvents;
using NorvaneMediation::AnalyticsManager;
using NorvaneMediation::AppmetricaAnalytics;
using services_test::Launch;

namespace {

struct Analytics : ::testing::Test {
    // A fresh store for each test keeps saved preferences from reaching the next one.
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    testing_support::TempFolder data{"sniper-analytics"};
};

// The last part becomes the value and each earlier part a key around it, so normal, Level_7, Start
// gives {"normal":{"Level_7":"Start"}}. A single part becomes a bare JSON string, not an object.
TEST(AnalyticsJson, ParamsNestIntoValidJsonWhateverTheyHold) {
    struct Case {
        std::vector<std::string> parts;
        json expected;
    };
    // Quote, backslash, newline, tab and byte 1 must be escaped in JSON, in keys as well as
    // values. The space after \x01 is needed: without it the e of "end" would be read as another
    // hex digit.
    const std::string nasty = "say \"hi\"\\ \n\t\x01 end";
    // The byte FF cannot occur in UTF-8, so the expected text has U+FFFD in its place, written as
    // its bytes EF BF BD.
    for (const Case& c :
         {Case{{"Level_7", "Complete"}, json{{"Level_7", "Complete"}}},
          Case{{"normal", "Level_7", "Start"}, json{{"normal", {{"Level_7", "Start"}}}}},
          Case{{"only"}, json("only")}, Case{{nasty, nasty}, json{{nasty, nasty}}},
          Case{{"bad \xff utf8"}, json("bad \xef\xbf\xbd utf8")}}) {
        const std::string text = AppmetricaAnalytics::GetJsonFromParams(c.parts);
        // Asserted before parsing, so malformed text fails with its content shown instead of
        // throwing from parse.
        ASSERT_TRUE(json::accept(text)) << text;
        EXPECT_EQ(json::parse(text), c.expected) << text;
        // A space inside a part would make the search below meaningless. Of these cases the first
        // three have none and are checked for compact output.
        bool spaced = false;
        for (const std::string& part : c.parts)
            spaced = spaced || part.find(' ') != std::string::npos;
        if (!spaced) {
            EXPECT_EQ(text.find(' '), std::string::npos) << "no spaces of its own";
        }
    }
}

TEST(AnalyticsTables, NamesTokensAndAmounts) {
    AdjustCustomEvents events;
    // The doubled name shows that a lookup takes the first entry.
    events.EventsNameAndTokkens = {{"level_won", "abc123"}, {"level_won", "second"}};
    EXPECT_EQ(events.GetValue("level_won"), "abc123");
    EXPECT_EQ(events.GetValue("missing"), "N/A");
    events.SetValue("level_won", "zzz");
    // Setting an unknown name adds no entry, which is why the size stays at 2 below.
    events.SetValue("missing", "ignored");
    EXPECT_EQ(events.GetValue("level_won"), "zzz");
    EXPECT_EQ(events.EventsNameAndTokkens.size(), 2u);
    // The expected side does the same float division, so exact equality holds; dividing as double
    // would give different low digits.
    EXPECT_EQ(AppmetricaAnalytics::MicrosToAmount(1234), 1234.0f / 1000000.0f);
    EXPECT_EQ(AnalyticsManager::GetValue(NorvaneMediation::MissionOverValue::lose), "lose");
    EXPECT_EQ(AnalyticsManager::AdFormatValue(NorvaneMediation::AdFormat::SqaureBanner),
              "SqaureBanner");
}

// The end calls carry only the mode, so the level number in the results comes from the open start.
// Five calls leave one pair for level 7, and level 8 appears nowhere.
TEST_F(Analytics, LevelEventsPairStartsWithEnds) {
    Launch launch({{"remoteConfig", {{"values", json::object()}}}}, data.path());
    ASSERT_GT(launch.SecondsUntilReady(), 0.0);
    launch.facade->SendLevel_EndWin("normal");  // no start yet: dropped
    launch.facade->SendLevel_Start(7, "normal");
    launch.facade->SendLevel_Start(8, "normal");  // a level is open: dropped
    launch.facade->SendLevel_EndWin("normal");
    launch.facade->SendLevel_EndLose("normal");  // already closed: dropped

    std::vector<json> revenue;
    // The payload is itself JSON text inside the "json" field and needs a second parse.
    for (const json& e : launch.Events("revenue", "event"))
        revenue.push_back(json::parse(e["json"].get<std::string>()));
    // The mode is missing from these keys because GameContainsDifferentModes is not set here,
    // while the progression names below carry it anyway.
    EXPECT_EQ(revenue, (std::vector<json>{{{"Level_7", "Start"}}, {{"Level_7", "Complete"}}}));
    auto progression = launch.Events("progression", "progression");
    ASSERT_EQ(progression.size(), 2u);
    EXPECT_EQ(progression[0]["name"], "Start_Level_7_normal");
    EXPECT_EQ(progression[1]["name"], "Win_Level_7_normal");
    auto finished = launch.Events("remoteAnalytics", "event");
    // Only the win reaches this service; the start leaves no event here.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["parameters"], (json{{"Complete", 7}}));
}

TEST_F(Analytics, ModesLeadTheKeysAndProgressionWaitsForItsService) {
    Launch launch(json::object(), data.path());
    AnalyticsManager* analytics = launch.root->analyticsManager.get();
    // With this flag the mode becomes the outer key, giving {"hard":{"Level_2":"Fail"}} below.
    analytics->GameContainsDifferentModes = true;
    // Before start-up: revenue analytics already listens, progression analytics not yet.
    launch.world().Step();
    launch.facade->SendLevel_Start(2, "hard");
    launch.facade->SendLevel_EndLose("hard");
    EXPECT_TRUE(launch.Events("progression").empty());
    auto revenue = launch.Events("revenue", "event");
    ASSERT_EQ(revenue.size(), 2u);
    EXPECT_EQ(json::parse(revenue[1]["json"].get<std::string>()),
              (json{{"hard", {{"Level_2", "Fail"}}}}));
    EXPECT_TRUE(launch.Events("remoteAnalytics", "event").empty());
}

TEST_F(Analytics, ASecondManagerRemovesItselfAndPausesFlushTheBuffer) {
    Launch launch(json::object(), data.path());
    launch.world().Step();
    AnalyticsManager* first = AnalyticsManager::Instance.get();
    // Without this check two null pointers would compare equal further down and the test would
    // pass with no manager at all.
    ASSERT_NE(first, nullptr);
    launch.world().Add<AnalyticsManager>("Second");
    // The second manager needs frames to run before its object is gone from Find.
    launch.world().StepFrames(2);
    EXPECT_EQ(AnalyticsManager::Instance.get(), first);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    launch.world().SetApplicationPause(true);
    launch.world().SetApplicationPause(false);
    // The count covers the whole launch, so the pause and resume together must give two records
    // and nothing else may flush.
    EXPECT_EQ(launch.Events("revenue", "buffer_sent").size(), 2u);
}

TEST_F(Analytics, AttributionEventsNeedATokenAndRevenueIsInDollars) {
    Launch launch(json::object(), data.path());
    launch.world().Step();
    AnalyticsManager* analytics = launch.root->analyticsManager.get();
    analytics->UsingAdjustEvents = true;
    analytics->AdjustEvents.EventsNameAndTokkens = {{"level_won", "tok1"}};
    analytics->TrackAdjustEvents("level_won");
    // A name without a token must send nothing, rather than an event carrying the "N/A" that a
    // lookup returns.
    analytics->TrackAdjustEvents("unknown");
    auto events = launch.Events("attribution", "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["token"], "tok1");

    // This amount is in millionths: 1234 becomes 0.001234.
    analytics->AdjustPaidEventAdmob(1234, NorvaneMediation::AdFormat::Banner);
    analytics->AdjustPaidEventMediation({0.02, "unity", "unit-9"},
                                        NorvaneMediation::AdFormat::Interstitial);
    auto revenue = launch.Events("attribution", "ad_revenue");
    ASSERT_EQ(revenue.size(), 2u);
    // The float quotient is widened to double on purpose. The same division done in double differs
    // in its last digits and would fail this exact comparison.
    EXPECT_EQ(revenue[0]["amount"].get<double>(), static_cast<double>(1234.0f / 1000000.0f));
    EXPECT_EQ(revenue[0]["currency"], "USD");
    EXPECT_EQ(revenue[0]["adSource"], "admob_sdk");
    // The unit joins the ad format and the unit id with an underscore.
    EXPECT_EQ(revenue[1]["unit"], "Interstitial_unit-9");

    AppmetricaAnalytics::ReportRevenue_Admob(5000, AppmetricaAnalytics::AdFormat::Rewarded, "u1",
                                             "OnExtraGoldCollect");
    auto records = launch.Events("revenue", "ad_revenue");
    // One record in total, so the two attribution calls above leave nothing under this service.
    // Placement and ad type are expected in lower case.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["adPlacementName"], "onextragoldcollect");
    EXPECT_EQ(records[0]["adType"], "rewarded");
}

}  // namespace
