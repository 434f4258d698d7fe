#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// Values as the service stores them in the key-value store.
enum class PermissionStatus {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestInProgress = 4,
    NotificationsBlockedForApp = 5,
};

// The key under which the service records the answer to a permission request.
inline constexpr const char* kNotificationPermissionKey = "NotificationPermissionStatus";

class PermissionRequest {
public:
    virtual ~PermissionRequest() = default;
    virtual PermissionStatus Status() const = 0;  // polled once per frame
};

enum class Importance { Default, High };
enum class LockScreenVisibility { Public, Private, Secret };

struct NotificationChannelGroup {
    std::string Id;
    std::string Name;
    std::string Description;
};

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string Group;
    Importance importance = Importance::Default;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
    bool Enabled = true;  // as the user left it in the system settings
};

enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

struct Notification {
    std::string Title;
    std::string Text;
    double FireTime = 0.0;  // seconds since the Unix epoch, device clock
    bool ShowInForeground = true;
};

struct ScheduledNotification {
    int Id = 0;
    std::string Channel;
    Notification notification;
};

class LocalNotificationsSdk {
public:
    virtual ~LocalNotificationsSdk() = default;
    virtual std::unique_ptr<PermissionRequest> RequestPermission() = 0;
    virtual void RegisterNotificationChannelGroup(const NotificationChannelGroup& group) = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelAllNotifications() = 0;
    virtual std::optional<NotificationChannel> GetNotificationChannel(std::string_view id) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) = 0;
    virtual void SendNotification(const Notification& notification, std::string_view channel,
                                  int id) = 0;
    virtual void UpdateScheduledNotification(int id, const Notification& notification,
                                             std::string_view channel) = 0;
    // The device clock (seconds since the Unix epoch).
    virtual double Now() const = 0;
    // What is scheduled and not yet delivered, for tools and tests.
    virtual std::vector<ScheduledNotification> Scheduled() = 0;
};

}  // namespace sdk
