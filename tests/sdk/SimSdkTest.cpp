/*
 * Checks the simulated SDKs from their profile up: JSON sections are parsed into settings, and
 * those settings or small hand-made ones drive the ad network, remote config and notifications.
 * Answers come through SimDelivery, so most tests post or request something, step a TestWorld by
 * frames or seconds, and only then look at the result. The delivery tests pin which thread an
 * answer runs on, the frame it belongs to and the order of answers due together. Randomness comes
 * from the world's seed and the notification clock is a local variable, so the outcomes don't
 * depend on real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/content/ContentError.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/SimulationProfile.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/sim/SimAds.h"
#include "sdk/sim/SimDelivery.h"
#include "sdk/sim/SimNotifications.h"
#include "sdk/sim/SimRemoteConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using nlohmann::json;

namespace {

// Parses one profile and returns its errors as text, empty when there are none. On the way it
// checks that a profile comes back exactly when no error was recorded, so each case also covers a
// refusal without a reason and a reason without a refusal.
std::string ProfileErrors(const json& doc) {
    engine::content::ContentErrors errors;
    auto profile = engine::SimulationProfile::Parse(doc, "profiles/odd.json", errors);
    EXPECT_EQ(profile.has_value(), errors.size() == 0);
    return errors.ToString();
}

TEST(SdkProfile, BadSdkSectionsAreRefusedWithFilePathAndReason) {
    struct Case {
        json doc;
        const char* path;
        const char* reason;
    };
    // Each document has one fault, so the path and reason found in the text can only belong to it.
    // List entries are addressed by index: in {"fill", 0} the bad code is the second entry, hence
    // fill[1].
    for (const Case& c :
         {Case{{{"consentt", json::object()}}, "$.consentt", "unknown field"},
          Case{{{"consent", {{"formRequierd", true}}}}, "$.consent.formRequierd", "unknown field"},
          Case{{{"consent", {{"formRequired", "yes"}}}}, "$.consent.formRequired", "wrong type"},
          Case{{{"consent", {{"updateSeconds", -1}}}}, "$.consent.updateSeconds", "range"},
          Case{{{"remoteConfig", {{"fetch", "sometimes"}}}},
               "$.remoteConfig.fetch",
               "unknown value"},
          Case{{{"remoteConfig", {{"values", {{"AdTime", json::array()}}}}}},
               "$.remoteConfig.values.AdTime",
               "wrong type"},
          Case{{{"remoteConfig", {{"values", 3}}}}, "$.remoteConfig.values", "wrong type"},
          Case{{{"notifications", {{"permission", "maybe"}}}},
               "$.notifications.permission",
               "unknown value"},
          Case{{{"notifications", {{"channelEnabled", 1}}}},
               "$.notifications.channelEnabled",
               "wrong type"},
          Case{
              {{"ads", {{"interstitial", json::object()}}}}, "$.ads.interstitial", "unknown field"},
          Case{{{"ads", {{"mediation", {{"appOpen", json::object()}}}}}},
               "$.ads.mediation.appOpen",
               "unknown field"},
          Case{{{"ads", {{"network", {{"init", "sometimes"}}}}}},
               "$.ads.network.init",
               "unknown value"},
          Case{{{"ads", {{"network", {{"rewarded", {{"fill", 1.5}}}}}}}},
               "$.ads.network.rewarded.fill",
               "out of range"},
          Case{{{"ads", {{"network", {{"rewarded", {{"fill", {"fill", 0}}}}}}}}},
               "$.ads.network.rewarded.fill[1]",
               "error code"},
          Case{{{"ads", {{"network", {{"rewarded", {{"fill", "often"}}}}}}}},
               "$.ads.network.rewarded.fill",
               "wrong type"},
          Case{{{"ads", {{"mediation", {{"interstitial", {{"show", {"watched", "skipped"}}}}}}}}},
               "$.ads.mediation.interstitial.show[1]",
               "watched"},
          Case{{{"ads", {{"network", {{"banner", {{"show", "watched"}}}}}}}},
               "$.ads.network.banner.show",
               "unknown field"},
          Case{{{"ads", {{"network", {{"interstitial", {{"loadSeconds", -2}}}}}}}},
               "$.ads.network.interstitial.loadSeconds",
               "range"},
          Case{{{"ads", {{"network", {{"interstitial", {{"currency", "EURO"}}}}}}}},
               "$.ads.network.interstitial.currency",
               "currency"},
          Case{{{"ads", {{"network", {{"interstitial", {{"paidValue", "a lot"}}}}}}}},
               "$.ads.network.interstitial.paidValue",
               "wrong type"}}) {
        const std::string text = ProfileErrors(c.doc);
        EXPECT_NE(text.find("profiles/odd.json"), std::string::npos) << text;
        EXPECT_NE(text.find(c.path), std::string::npos) << text;
        // The reason is a fragment, not the whole message: "range" matches any wording that
        // contains it, so messages can be reworded around these words.
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
}

// Loads one interstitial after another on the simulated first network and lists the outcomes.
std::vector<int> InterstitialFills(const json& interstitial, uint32_t seed, int loads) {
    engine::content::ContentErrors errors;
    auto profile = engine::SimulationProfile::Parse(
        {{"ads", {{"network", {{"interstitial", interstitial}}}}}}, "ads.json", errors);
    EXPECT_TRUE(profile) << errors.ToString();
    engine::WorldConfig config;
    config.seed = seed;
    testing_support::TestWorld world(config);
    const std::unique_ptr<engine::EventLog> log = engine::EventLog::Discarding();
    // The network gets a plain pointer to the log, which is declared earlier and so destroyed
    // after the network.
    sdk::sim::SimAdNetwork network(profile->sdk.ads.network, log.get());
    std::vector<int> out;
    for (int i = 0; i < loads; ++i) {
        network.Load(sdk::FullScreenFormat::Interstitial, "unit",
                     [&out](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> e) {
                         // A fill is written as 0 and a failure as its code. The error is read
                         // only when there is no ad, so a callback must bring one of the two.
                         out.push_back(ad != nullptr ? 0 : e->Code);
                     });
        // One load is given 1.1 s to answer before the next is asked for, which keeps the outcomes
        // in request order. An answer still pending after the last step would be missing from the
        // list.
        world.StepSeconds(1.1);
    }
    return out;
}

TEST(SimAds, FillFollowsTheListedOrderOrTheRunsSeed) {
    EXPECT_EQ(InterstitialFills({{"fill", {3, "fill", 204}}}, 1, 5),
              (std::vector<int>{3, 0, 204, 204, 204}))
        << "the last entry repeats";
    // With fill off, each load fails with the configured code, so two loads give 9 and 9.
    EXPECT_EQ(InterstitialFills({{"fill", false}, {"errorCode", 9}}, 1, 2),
              (std::vector<int>{9, 9}));
    const json random = {{"fill", 0.5}, {"errorCode", 7}};
    const auto a = InterstitialFills(random, 3, 40);
    EXPECT_EQ(a, InterstitialFills(random, 3, 40)) << "one seed, one sequence";
    EXPECT_NE(a, InterstitialFills(random, 4, 40));
    // Forty loads at 0.5 should fill about 20 times; 9 to 31 are accepted. The seed is fixed, so
    // this can't fail now and then, only when the way numbers are drawn changes.
    const auto fills = std::count(a.begin(), a.end(), 0);
    EXPECT_GT(fills, 8);
    EXPECT_LT(fills, 32);
}

TEST(SdkProfile, SectionsAreReadIntoTheirSettings) {
    engine::content::ContentErrors errors;
    auto profile = engine::SimulationProfile::Parse(
        {{"consent", {{"update", "error"}, {"purposeConsents", "101"}, {"gdprApplies", 0}}},
         {"remoteConfig", {{"fetch", "throttled"}, {"values", {{"AdType", 4294967297LL}}}}},
         {"notifications", {{"permission", "denied"}, {"channelEnabled", false}}}},
        "p.json", errors);
    ASSERT_TRUE(profile) << errors.ToString();
    EXPECT_FALSE(profile->sdk.consent.updateSucceeds);
    EXPECT_EQ(profile->sdk.consent.purposeConsents, "101");
    EXPECT_EQ(profile->sdk.remoteConfig.fetch, "throttled");
    // This is 2^32 + 1: read through a 32-bit integer it would come out as 1.
    EXPECT_EQ(profile->sdk.remoteConfig.values["AdType"], 4294967297LL);
    EXPECT_EQ(profile->sdk.notifications.permission, "denied");
    EXPECT_FALSE(profile->sdk.notifications.channelEnabled);
}

// Sets a flag in its LateUpdate, which runs while the frame's SDK callbacks are under way.
struct LateFlag : engine::MonoBehaviour {
    // Written on the main thread and polled from the worker, so it has to be atomic. While it is
    // null the component does nothing, which lets the death test use it as a plain target.
    std::atomic<bool>* flag = nullptr;
    void LateUpdate() override {
        if (flag != nullptr) *flag = true;
    }
};

TEST(SimDelivery, AnswersRunOnTheWorkerWhileTheMainThreadGoesOnWithTheSameFrame) {
    testing_support::TestWorld world;
    auto worker = std::make_shared<sdk::sim::SimWorker>("test");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> onWorkerThread{false}, ran{false}, sawLateUpdate{false};
    std::atomic<bool> lateUpdate{false};
    uint64_t frameOnMain = 0;
    world.Step();
    // The first callback notes the frame the answer belongs to; the second is the one that must
    // run off the main thread. Both capture locals by reference, so they have to be through before
    // the test returns.
    sdk::sim::SimDelivery::Post(
        worker, 0.5, [&] { frameOnMain = world.framesStepped(); },
        [&] {
            onWorkerThread = std::this_thread::get_id() != mainThread;
            // A lockstep hand-over would hold the main thread here and the flag never come.
            for (int i = 0; i < 2000 && !lateUpdate; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawLateUpdate = lateUpdate.load();
            ran = true;
        });
    // These bring the count to 30 frames, t = 0.5 s, one frame short of the due time.
    world.StepFrames(29);
    EXPECT_FALSE(ran);
    // Added only now, so the flag can't be set by an earlier frame: if the worker sees it,
    // LateUpdate of frame 31 ran while the callback was still waiting. The wait ends after about
    // two seconds, so a blocked main thread gives a failure and not a hang.
    world.Add<LateFlag>()->flag = &lateUpdate;
    world.StepFrames(1);
    // Posted after frame 1 at t = 1/60: due at 0.5 + 1/60, which frame 31 reaches; the frame
    // does not end before the callback is through.
    EXPECT_TRUE(ran);
    EXPECT_EQ(frameOnMain, 31u);
    EXPECT_TRUE(onWorkerThread);
    EXPECT_TRUE(sawLateUpdate);
}

TEST(SimDeliveryDeathTest, GameStateTouchedFromAnSdkThreadEndsTheRunNamingTheCall) {
    // In this style the child process starts the test binary afresh instead of only forking, which
    // matters where threads are involved. The world and worker are made inside the statement, so
    // they exist in the child alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            testing_support::TestWorld world;
            auto* target = world.Add<LateFlag>();
            auto worker = std::make_shared<sdk::sim::SimWorker>("careless");
            // A handler that skipped the hand-over to the main thread.
            sdk::sim::SimDelivery::Post(worker, 0.0, nullptr,
                                        [target] { target->Invoke("Later", 1.0f, [] {}); });
            world.StepFrames(2);
        },
        "Invoke called off the main thread");
}

TEST(SimDelivery, AnswersDueTogetherKeepTheirPostingOrder) {
    testing_support::TestWorld world;
    auto a = std::make_shared<sdk::sim::SimWorker>("a");
    auto b = std::make_shared<sdk::sim::SimWorker>("b");
    std::vector<int> order;
    std::mutex m;
    auto note = [&](int n) {
        // The number is captured by value because the returned callback outlives the call that
        // made it. The lock is needed since two workers append to one vector.
        return [&, n] {
            std::lock_guard lock(m);
            order.push_back(n);
        };
    };
    sdk::sim::SimDelivery::Post(a, 0.2, nullptr, note(1));
    sdk::sim::SimDelivery::Post(b, 0.1, nullptr, note(2));
    sdk::sim::SimDelivery::Post(b, 0.2, nullptr, note(3));
    sdk::sim::SimDelivery::Post(a, 0.1, nullptr, note(4));
    world.StepFrames(30);
    // Due time comes first, posting order second, whichever worker is used: at 0.1 s 2 then 4, at
    // 0.2 s 1 then 3. Thirty frames reach 0.5 s, well past both.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
}

TEST(SimRemoteConfigValues, ActiveValuesThenDefaultsThenNothing) {
    testing_support::TestWorld world;
    engine::RemoteConfigProfile profile;
    profile.values = {{"AdTime", 30}};
    sdk::sim::SimRemoteConfig remote(profile, nullptr);
    remote.SetDefaults({{"AdTime", 20.0}, {"Reviewbool", false}}, [] {});
    bool fetched = false;
    remote.Fetch(0, [&] { fetched = true; });
    world.StepSeconds(1.0);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(remote.GetValue("AdTime").DoubleValue(), 20.0) << "not active before Activate";
    remote.Activate([](bool) {});
    // Activation lets the fetched 30 take the place of the default 20. The flag was not among the
    // fetched values and keeps its default, and a key known to neither reports a static value.
    EXPECT_EQ(remote.GetValue("AdTime").DoubleValue(), 30.0);
    EXPECT_EQ(remote.GetValue("Reviewbool").Source(), sdk::ValueSource::DefaultValue);
    EXPECT_EQ(remote.GetValue("Unknown").Source(), sdk::ValueSource::StaticValue);
    // 30 is a number that does not read as a boolean, so the result is empty and not true.
    EXPECT_FALSE(remote.GetValue("AdTime").BooleanValue().has_value());
}

TEST(SimNotificationsStore, ScheduledNotificationsOutliveTheLaunch) {
    engine::PlayerPrefs::UseFreshMemoryStore();
    testing_support::TempFolder data("sniper-sdk");
    double now = 1000.0;
    // The clock reads the variable by reference, so moving now forward moves it for both stores.
    auto clock = [&now] { return now; };
    {
        sdk::sim::SimNotifications first({}, nullptr, data.path(), clock);
        first.RegisterNotificationChannel({"c", "C", "", "", sdk::Importance::High});
        // Due at 1060 under the id 5. The store is destroyed at the end of this block, so the
        // second one can know of it only through the folder they share.
        first.SendNotification({"T", "body", now + 60, false}, "c", 5);
    }
    sdk::sim::SimNotifications second({}, nullptr, data.path(), clock);
    ASSERT_EQ(second.Scheduled().size(), 1u);
    EXPECT_EQ(second.CheckScheduledNotificationStatus(5), sdk::NotificationStatus::Scheduled);
    // 1061 is one second past the due time: the status turns to delivered and the entry leaves the
    // scheduled list, with no call in between to process it. Id 6 was never sent and stays
    // unknown.
    now += 61;
    EXPECT_EQ(second.CheckScheduledNotificationStatus(5), sdk::NotificationStatus::Delivered);
    EXPECT_TRUE(second.Scheduled().empty());
    EXPECT_EQ(second.CheckScheduledNotificationStatus(6), sdk::NotificationStatus::Unknown);
}

}  // namespace
