/*
 * Keeps a list of scheduled reminders, moves them to a delivered list once their time has come,
 * and answers a permission prompt after a delay. There is no timer: queries such as
 * CheckScheduledNotificationStatus and Scheduled first call MoveDelivered, which compares fire
 * times with the clock. Changes to the scheduled list are written to a file that the constructor
 * reads back. Channels, groups and delivered reminders live in memory only, so a channel has to be
 * registered in each run before SendNotification accepts it.
 */
#include "sdk/sim/SimNotifications.h"

#include <chrono>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/EventLog.h"
#include "engine/storage/PlayerPrefs.h"

namespace sdk::sim {

namespace {
engine::EventLog& LogOf(engine::EventLog* log) {
    return log != nullptr ? *log : engine::EventLog::current();
}

// Used for both the saved file and the log. Load reads the same keys, so renaming one here means
// renaming it there, or saved reminders lose that field.
nlohmann::json ToJson(const ScheduledNotification& n) {
    return {{"id", n.Id},
            {"channel", n.Channel},
            {"title", n.notification.Title},
            {"text", n.notification.Text},
            {"fireTime", n.notification.FireTime},
            {"showInForeground", n.notification.ShowInForeground}};
}
}  // namespace

// A prompt that is polled, not called back: the answer is fixed at creation and Status reveals it
// once the unscaled clock reaches answerAt_.
class SimNotifications::Request final : public PermissionRequest {
public:
    Request(PermissionStatus answer, double answerAt, engine::EventLog* log)
        : answer_(answer), answerAt_(answerAt), log_(log) {}
    PermissionStatus Status() const override {
        // The small tolerance keeps rounding in the summed frame times from delaying the answer by
        // a frame.
        if (engine::Time::unscaledTimeAsDouble + 1e-9 < answerAt_)
            return PermissionStatus::RequestInProgress;
        // Storing and logging happen in the first poll after the answer is due, and only once. If
        // nobody polls after that time, the preference is not written.
        if (!recorded_) {
            // The service keeps the answer where the game can read it on later launches.
            recorded_ = true;
            engine::PlayerPrefs::SetInt(kNotificationPermissionKey, static_cast<int>(answer_));
            LogOf(log_).Write("notifications", "permission_answered",
                              {{"status", static_cast<int>(answer_)}});
        }
        return answer_;
    }

private:
    PermissionStatus answer_;
    double answerAt_;
    engine::EventLog* log_;
    // Mutable because Status is const yet has to remember that the answer was stored.
    mutable bool recorded_ = false;
};

SimNotifications::SimNotifications(engine::NotificationsProfile profile, engine::EventLog* log,
                                   std::filesystem::path dataFolder, Clock clock)
    : profile_(std::move(profile)), log_(log), clock_(std::move(clock)) {
    // An empty folder leaves file_ empty, which Load and Save take as a sign to do nothing.
    if (!dataFolder.empty()) file_ = dataFolder / kFileName;
    if (!clock_) {
        // The wall clock is read once and then advanced by game time, so fire times are comparable
        // between launches while the time within a run follows the frames. A start of 1000 and 5
        // seconds of unscaled time give 1005.
        const double start =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        clock_ = [start] { return start + engine::Time::unscaledTimeAsDouble; };
    }
    Load();
}

void SimNotifications::Load() {
    if (file_.empty() || !std::filesystem::exists(file_)) return;
    std::ifstream in(file_);
    // With exceptions off, a broken file parses to a discarded value, which is not an object and
    // so falls into the error branch below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array()) {
        // Only reminders are lost, never progress; say which file so it can be looked at.
        engine::Debug::LogError("[Notifications] ", file_.string(),
                                ": $.scheduled: not a list of notifications; starting with none");
        return;
    }
    for (const nlohmann::json& e : doc["scheduled"]) {
        // An entry without an integer id is skipped on its own and the rest of the list is still
        // read. Status checks, updates and replacements all find a reminder by its id.
        if (!e.is_object() || !e.value("id", nlohmann::json()).is_number_integer()) continue;
        ScheduledNotification n;
        n.Id = e["id"].get<int>();
        n.Channel = e.value("channel", "");
        n.notification.Title = e.value("title", "");
        n.notification.Text = e.value("text", "");
        // A missing fire time becomes 0, long past on an epoch clock, so the reminder counts as
        // delivered at the next check.
        n.notification.FireTime = e.value("fireTime", 0.0);
        n.notification.ShowInForeground = e.value("showInForeground", true);
        scheduled_.push_back(std::move(n));
    }
}

void SimNotifications::Save() const {
    if (file_.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& n : scheduled_)
        list.push_back(ToJson(n));
    // Written beside the real file and renamed over it at the end, so a failed write leaves the
    // previous list intact.
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, so buffered text is in the file by
        // then.
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"scheduled", list}}.dump(2) << '\n';
        if (!out) {
            engine::Debug::LogError("[Notifications] cannot write ", temp.string());
            return;
        }
    }
    // The error_code form of rename reports failure without throwing; the scheduled list in memory
    // stays valid either way.
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec)
        engine::Debug::LogError("[Notifications] cannot write ", file_.string(), ": ",
                                ec.message());
}

std::unique_ptr<PermissionRequest> SimNotifications::RequestPermission() {
    // Allowed is the fallback: a profile text other than the two denials below grants permission.
    PermissionStatus answer = PermissionStatus::Allowed;
    if (profile_.permission == "denied") answer = PermissionStatus::Denied;
    if (profile_.permission == "deniedAndDontAskAgain")
        answer = PermissionStatus::DeniedDontAskAgain;
    LogOf(log_).Write("notifications", "permission_requested");
    return std::make_unique<Request>(
        answer, engine::Time::unscaledTimeAsDouble + profile_.answerSeconds, log_);
}

void SimNotifications::RegisterNotificationChannelGroup(const NotificationChannelGroup& group) {
    groups_.push_back(group);
    LogOf(log_).Write("notifications", "group_registered",
                      {{"id", group.Id}, {"name", group.Name}});
}

void SimNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    NotificationChannel c = channel;
    // The profile decides whether the user left the channel on, overriding what the game asked
    // for. Registering the same id again replaces the stored channel.
    c.Enabled = profile_.channelEnabled;
    channels_.insert_or_assign(c.Id, c);
    LogOf(log_).Write("notifications", "channel_registered",
                      {{"id", c.Id},
                       {"name", c.Name},
                       {"description", c.Description},
                       {"group", c.Group},
                       {"enabled", c.Enabled}});
}

void SimNotifications::CancelAllDisplayedNotifications() {
    // Reminders that are already due count as displayed, so they are moved first and cleared with
    // the others. Without this they would turn up as delivered at the next check.
    MoveDelivered();
    delivered_.clear();
    LogOf(log_).Write("notifications", "displayed_cancelled");
}

void SimNotifications::CancelAllNotifications() {
    scheduled_.clear();
    delivered_.clear();
    Save();
    LogOf(log_).Write("notifications", "all_cancelled");
}

std::optional<NotificationChannel> SimNotifications::GetNotificationChannel(std::string_view id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return std::nullopt;
    return it->second;
}

// With fire times 100, 200 and 300 and a clock at 200, the first two move to delivered_ and 300
// stays scheduled.
void SimNotifications::MoveDelivered() {
    const double now = Now();
    bool changed = false;
    for (size_t i = 0; i < scheduled_.size();) {
        if (scheduled_[i].notification.FireTime <= now) {
            delivered_.push_back(scheduled_[i]);
            // The next element slides into position i, so the index advances only when nothing was
            // erased.
            scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    // Saved only on a change, since this runs at each status query.
    if (changed) Save();
}

NotificationStatus SimNotifications::CheckScheduledNotificationStatus(int id) {
    MoveDelivered();
    // The scheduled list is searched first, so an id that was delivered and then scheduled again
    // reports Scheduled.
    for (const ScheduledNotification& n : scheduled_)
        if (n.Id == id) return NotificationStatus::Scheduled;
    for (const ScheduledNotification& n : delivered_)
        if (n.Id == id) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void SimNotifications::SendNotification(const Notification& notification, std::string_view channel,
                                        int id) {
    if (!channels_.contains(channel)) {
        LogOf(log_).Write("notifications", "dropped", {{"id", id}, {"reason", "no such channel"}});
        return;
    }
    ScheduledNotification n{id, std::string(channel), notification};
    // Sending with an id that is still scheduled replaces the old reminder, so the list does not
    // gain a second entry for it.
    std::erase_if(scheduled_, [id](const ScheduledNotification& s) { return s.Id == id; });
    scheduled_.push_back(n);
    Save();
    LogOf(log_).Write("notifications", "scheduled", ToJson(n));
}

// Changes the first reminder with this id in place, keeping its position. An id that is not
// scheduled is logged as dropped and does not create a reminder.
void SimNotifications::UpdateScheduledNotification(int id, const Notification& notification,
                                                   std::string_view channel) {
    for (ScheduledNotification& s : scheduled_) {
        if (s.Id != id) continue;
        s.notification = notification;
        s.Channel = std::string(channel);
        Save();
        LogOf(log_).Write("notifications", "updated", ToJson(s));
        return;
    }
    LogOf(log_).Write("notifications", "dropped", {{"id", id}, {"reason", "not scheduled"}});
}

std::vector<ScheduledNotification> SimNotifications::Scheduled() {
    MoveDelivered();
    return scheduled_;
}

}  // namespace sdk::sim
