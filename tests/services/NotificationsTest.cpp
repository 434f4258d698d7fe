/*
 * Drives NotificationManagerScript against simulated notification services and checks what ends up
 * registered and scheduled. Most tests build a Launch from a JSON setup, run the permission
 * coroutine by stepping its world, then send and read back the scheduled list. The permission
 * answer has to arrive before the sends, and the channel is set up between the two where a test
 * needs it.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "sdk/LocalNotificationsSdk.h"
#include "services/NotificationManagerScript.h"
#include "tests/services/ServicesHarness.h"

using nlohmann::json;
using NorvaneMediation::Notification::NotificationManagerScript;
using services_test::Launch;

namespace {

struct Notifications : ::testing::Test {
    // Gives each test an empty preference store, so nothing saved by one test can change the
    // outcome of the next.
    void SetUp() override { engine::PlayerPrefs::UseFreshMemoryStore(); }
    // Asks for permission as the starter does and steps until the answer came.
    static bool Ask(Launch& launch, NotificationManagerScript& manager) {
        // The callback holds this local by reference, and a later request on the same manager runs
        // earlier callbacks again, so call Ask at most once per manager.
        int answered = 0;
        launch.world().StartCoroutine(
            manager.RequestNotificationPermission([&answered] { ++answered; }));
        // True means only that an answer came, granted or denied; callers check PermissionGranted
        // separately.
        return launch.world().StepUntil([&] { return answered > 0; }, 600) >= 0;
    }
    testing_support::TempFolder data{"sniper-notifications"};
};

TEST_F(Notifications, ChannelAndIdsCarryTheApplicationIdentifier) {
    NotificationManagerScript manager;
    EXPECT_EQ(manager.vendorData.NotificationChannelID, "com.norvane.sniperchannel_1");
    EXPECT_EQ(manager.vendorData.NotificationGroupID, "com.norvane.snipergroup_1");
    EXPECT_EQ(manager.vendorData.NotificationChannelName, "GameNotifcations");
}

TEST_F(Notifications, GrantedPermissionSchedulesAndReplacesByIdOnlyWhenAsked) {
    Launch launch(json::object(), data.path());
    NotificationManagerScript manager;
    ASSERT_TRUE(Ask(launch, manager));
    ASSERT_TRUE(manager.PermissionGranted());
    manager.InitializeGameNotifications();
    const auto channel = launch.sdks().notifications.GetNotificationChannel(
        manager.vendorData.NotificationChannelID);
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->importance, sdk::Importance::High);

    manager.SendNotification("First", "one", 60, 7, false);
    // Id 7 is already pending and the last argument is false, so "First" stays and this send is
    // dropped.
    manager.SendNotification("Second", "two", 120, 7, false);  // scheduled, no update: stays
    auto scheduled = launch.sdks().notifications.Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.Title, "First");
    manager.SendNotification("Third", "three", 120, 7, true);
    // The earlier result is a copy, so it must be fetched again to see the replacement.
    scheduled = launch.sdks().notifications.Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.Title, "Third");
    // The delay is given in minutes and FireTime counts seconds: 120 * 60 = 7200, with one second
    // of tolerance.
    EXPECT_NEAR(scheduled[0].notification.FireTime - launch.sdks().notifications.Now(), 7200.0,
                1.0);
    EXPECT_FALSE(scheduled[0].notification.ShowInForeground);
}

TEST_F(Notifications, DeniedPermissionRegistersAndSchedulesNothing) {
    Launch launch({{"notifications", {{"permission", "denied"}}}}, data.path());
    NotificationManagerScript manager;
    ASSERT_TRUE(Ask(launch, manager));
    EXPECT_FALSE(manager.PermissionGranted());
    // Passing true rules out the duplicate-id check as the reason that nothing gets scheduled.
    manager.SendNotification("T", "x", 60, 1, true);
    EXPECT_TRUE(launch.sdks().notifications.Scheduled().empty());
    EXPECT_TRUE(launch.sdks().notifications.channels().empty());
}

TEST_F(Notifications, ADisabledChannelDropsSends) {
    Launch launch({{"notifications", {{"channelEnabled", false}}}}, data.path());
    NotificationManagerScript manager;
    ASSERT_TRUE(Ask(launch, manager));
    manager.InitializeGameNotifications();
    // The channel setup has already run here, so the disabled channel is what stops this send.
    manager.SendNotification("T", "x", 60, 1, true);
    EXPECT_TRUE(launch.sdks().notifications.Scheduled().empty());
}

TEST_F(Notifications, ASecondRequestRunsTheFirstCallbackAgain) {
    Launch launch(json::object(), data.path());
    NotificationManagerScript manager;
    int first = 0;
    int second = 0;
    launch.world().StartCoroutine(manager.RequestNotificationPermission([&] { ++first; }));
    launch.world().StepSeconds(1.0);
    launch.world().StartCoroutine(manager.RequestNotificationPermission([&] { ++second; }));
    launch.world().StepSeconds(1.0);
    // Callbacks accumulate on the manager: the first runs for its own request and again for the
    // second, giving 2, while the second runs once.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

}  // namespace
