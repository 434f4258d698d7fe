/*
 * Asks for notification permission, registers one channel inside one group, and schedules
 * reminders on it by id. SendNotification looks up the channel that InitializeGameNotifications
 * registers and posts nothing while it is missing or disabled. Sending and cancelling both check
 * the stored permission first and do nothing without it.
 */
#include "services/NotificationManagerScript.h"

#include "engine/storage/PlayerPrefs.h"
#include "sdk/Sdks.h"

namespace NorvaneMediation::Notification {

// Only the two ids get kApplicationIdentifier put in front, so "group_1" becomes that prefix
// followed by group_1; the names and the description are kept as passed.
NotificationVendorData::NotificationVendorData(std::string groupId, std::string groupName,
                                               std::string channelId, std::string channelName,
                                               std::string channelDescription)
    : NotificationGroupID(kApplicationIdentifier + groupId),
      NotificationGroupName(std::move(groupName)),
      NotificationChannelID(kApplicationIdentifier + channelId),
      NotificationChannelName(std::move(channelName)),
      NotificationChannelDescription(std::move(channelDescription)) {}

NotificationManagerScript::NotificationManagerScript()
    : vendorData("group_1", "DefaultNotifications", "channel_1", "GameNotifcations",
                 "channel for all game notifications") {}

// Reads the answer saved in the preferences instead of asking the service; a key that was never
// written reads as 0.
bool NotificationManagerScript::PermissionGranted() const {
    return engine::PlayerPrefs::GetInt(sdk::kNotificationPermissionKey, 0) ==
           static_cast<int>(sdk::PermissionStatus::Allowed);
}

engine::Coroutine NotificationManagerScript::RequestNotificationPermission(
    std::function<void()> callback) {
    // The callback stays in the list after it has run, so a later request on the same object calls
    // it again.
    OnPermissionCallBack.push_back(std::move(callback));
    // The owner lives in the coroutine's frame, which keeps the raw pointer below valid for the
    // whole wait.
    const std::unique_ptr<sdk::PermissionRequest> request =
        sdk::Sdks::notifications().RequestPermission();
    // A plain pointer in the predicate: g++ 12 may destroy a wait's captured owners twice.
    sdk::PermissionRequest* pending = request.get();
    // Any status other than RequestInProgress ends the wait, a refusal included. Listeners get no
    // result and have to ask PermissionGranted themselves.
    co_await engine::WaitWhile(
        [pending] { return pending->Status() == sdk::PermissionStatus::RequestInProgress; });
    // Listeners may add listeners; run the ones there are now.
    const std::vector<std::function<void()>> listeners = OnPermissionCallBack;
    for (const auto& listener : listeners)
        if (listener) listener();
}

void NotificationManagerScript::InitializeGameNotifications() {
    sdk::LocalNotificationsSdk& n = sdk::Sdks::notifications();
    // The group goes first because the channel below refers to it by id.
    n.RegisterNotificationChannelGroup(
        {vendorData.NotificationGroupID, vendorData.NotificationGroupName, ""});
    sdk::NotificationChannel channel;
    channel.Id = vendorData.NotificationChannelID;
    channel.Name = vendorData.NotificationChannelName;
    channel.Description = vendorData.NotificationChannelDescription;
    channel.Group = vendorData.NotificationGroupID;
    channel.importance = sdk::Importance::High;
    channel.lockScreenVisibility = sdk::LockScreenVisibility::Private;
    n.RegisterNotificationChannel(channel);
    n.CancelAllDisplayedNotifications();
}

void NotificationManagerScript::SendNotification(const std::string& title,
                                                 const std::string& description, double time,
                                                 int Id, bool UpdateThisNotification) {
    if (!PermissionGranted()) return;
    sdk::LocalNotificationsSdk& n = sdk::Sdks::notifications();
    const std::optional<sdk::NotificationChannel> channel =
        n.GetNotificationChannel(vendorData.NotificationChannelID);
    // A channel the service does not know counts as disabled.
    const bool enabled = channel.has_value() && channel->Enabled;
    const sdk::NotificationStatus status = n.CheckScheduledNotificationStatus(Id);
    sdk::Notification notification;
    notification.Title = title;
    notification.Text = description;
    // The delay is multiplied by 60 before it is added to the service's clock: a time of 30 fires
    // 1800 after Now.
    notification.FireTime = n.Now() + time * 60.0;
    notification.ShowInForeground = false;
    if (!enabled) return;
    // The id decides what happens. An id with no known notification is posted as new, one still
    // scheduled is replaced only when UpdateThisNotification is set, and any other status posts
    // nothing.
    if (status == sdk::NotificationStatus::Unavailable ||
        status == sdk::NotificationStatus::Unknown)
        n.SendNotification(notification, vendorData.NotificationChannelID, Id);
    else if (status == sdk::NotificationStatus::Scheduled && UpdateThisNotification)
        n.UpdateScheduledNotification(Id, notification, vendorData.NotificationChannelID);
}

void NotificationManagerScript::CancelAllDeliveredAndUnDeliveredNotifications() {
    if (!PermissionGranted()) return;
    sdk::Sdks::notifications().CancelAllNotifications();
}

}  // namespace NorvaneMediation::Notification
