#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SdkProfiles.h"
#include "sdk/LocalNotificationsSdk.h"

namespace engine {
class EventLog;
}

namespace sdk::sim {

// The local-notification service as the profile's "notifications" section says: the answer to
// the permission prompt and whether the user left the channel on. What is scheduled is kept in
// the data folder (notifications.json), so the next launch sees what this one scheduled.
// Main thread only.
class SimNotifications final : public LocalNotificationsSdk {
public:
    static constexpr const char* kFileName = "notifications.json";
    using Clock = std::function<double()>;  // seconds since the Unix epoch

    // `dataFolder` empty: nothing is kept between runs. `clock` empty: the wall clock at
    // construction moved on by the run's unscaled time.
    SimNotifications(engine::NotificationsProfile profile, engine::EventLog* log,
                     std::filesystem::path dataFolder, Clock clock = {});

    std::unique_ptr<PermissionRequest> RequestPermission() override;
    void RegisterNotificationChannelGroup(const NotificationChannelGroup& group) override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void CancelAllDisplayedNotifications() override;
    void CancelAllNotifications() override;
    std::optional<NotificationChannel> GetNotificationChannel(std::string_view id) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) override;
    void SendNotification(const Notification& notification, std::string_view channel,
                          int id) override;
    void UpdateScheduledNotification(int id, const Notification& notification,
                                     std::string_view channel) override;
    double Now() const override { return clock_(); }
    std::vector<ScheduledNotification> Scheduled() override;

    const std::vector<NotificationChannelGroup>& groups() const { return groups_; }
    const std::map<std::string, NotificationChannel, std::less<>>& channels() const {
        return channels_;
    }

private:
    class Request;
    void MoveDelivered();
    void Load();
    void Save() const;

    engine::NotificationsProfile profile_;
    engine::EventLog* log_;
    std::filesystem::path file_;
    Clock clock_;
    std::vector<NotificationChannelGroup> groups_;
    std::map<std::string, NotificationChannel, std::less<>> channels_;
    std::vector<ScheduledNotification> scheduled_;
    std::vector<ScheduledNotification> delivered_;
};

}  // namespace sdk::sim
