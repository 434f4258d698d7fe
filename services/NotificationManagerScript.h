#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/coro/Coroutine.h"

namespace NorvaneMediation::Notification {

// The channel and group the game posts on; the identifiers carry the application identifier.
struct NotificationVendorData {
    NotificationVendorData(std::string groupId, std::string groupName, std::string channelId,
                           std::string channelName, std::string channelDescription);
    std::string NotificationGroupID;
    std::string NotificationGroupName;
    std::string NotificationChannelID;
    std::string NotificationChannelName;
    std::string NotificationChannelDescription;
};

inline constexpr const char* kApplicationIdentifier = "com.norvane.sniper";

// Permission, channel and scheduled reminders over the local-notification service. A plain
// object: each launch creates one.
class NotificationManagerScript {
public:
    NotificationManagerScript();

    std::vector<std::function<void()>> OnPermissionCallBack;
    NotificationVendorData vendorData;

    bool PermissionGranted() const;
    // Waits, frame by frame, for the user's answer; then runs every permission listener.
    engine::Coroutine RequestNotificationPermission(std::function<void()> callback);
    void InitializeGameNotifications();
    void SendNotification(const std::string& title, const std::string& description, double time,
                          int Id, bool UpdateThisNotification);
    void CancelAllDeliveredAndUnDeliveredNotifications();
};

}  // namespace NorvaneMediation::Notification
