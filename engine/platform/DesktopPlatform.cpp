/*
 * Plays the part of a phone from a simulation profile. Update compares the clock with the
 * profile's scripts and raises what is due, while queries look up the value for the current time.
 * Requests from the game are kept in records and written to the event log, and some then run a
 * handler. Scripted pauses and covers may overlap: they share pausedByScript_ and covered_, so
 * that whichever ends last resumes the app.
 */
#include "engine/platform/DesktopPlatform.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Meminfo.h"

namespace engine {

namespace {

constexpr double kEpsilon = 1e-6;  // frame clocks sum to a hair under whole seconds
// Free heap assumed above the used part, 32 MiB, when the profile gives no heap total.
constexpr int64_t kHeapHeadroom = int64_t{32} << 20;

// The outcome is fixed when the ping starts; after that only the clock decides whether it shows.
// It holds its own copy of the clock and no pointer to the platform.
class SimulatedPing final : public Ping {
public:
    SimulatedPing(std::string ip, double doneAt, int ms, DesktopPlatform::Clock clock)
        : ip_(std::move(ip)), doneAt_(doneAt), ms_(ms), clock_(std::move(clock)) {}
    const std::string& ip() const override { return ip_; }
    bool isDone() const override { return clock_() + kEpsilon >= doneAt_; }
    int time() const override { return isDone() ? ms_ : -1; }

private:
    std::string ip_;
    double doneAt_;  // infinity: never answered
    int ms_;
    DesktopPlatform::Clock clock_;
};

const char* ToastLengthName(ToastLength length) {
    return length == ToastLength::Long ? "long" : "short";
}

}  // namespace

DesktopPlatform::DesktopPlatform(SimulationProfile profile, EventLog* log,
                                 std::filesystem::path dataFolder, Clock clock)
    : profile_(std::move(profile)),
      log_(log),
      clock_(clock ? std::move(clock) : Clock([] { return Time::unscaledTimeAsDouble; })) {
    // An identifier in the profile wins, and the data folder is then not consulted.
    deviceId_ = profile_.device.deviceId.empty() ? LoadOrCreateDeviceId(dataFolder)
                                                 : profile_.device.deviceId;
    // The starting state is taken here, so Update reports only later changes. It needs profile_
    // and clock_ to be set already.
    lastReachability_ = internetReachability();
    if (profile_.device.screen) ApplyScreen();
}

DesktopPlatform::~DesktopPlatform() = default;

// Each entry is this same object, so the services are valid only while it lives.
PlatformServices DesktopPlatform::services() {
    return PlatformServices{this, this, this, this, this, this};
}

double DesktopPlatform::Now() const {
    return clock_();
}

// With no log given, the current one is looked up at every write, not once at construction.
void DesktopPlatform::Record(std::string_view event, nlohmann::json fields) {
    (log_ != nullptr ? *log_ : EventLog::current()).Write("platform", event, fields);
}

void DesktopPlatform::Update() {
    // The log's clock moves first, so that events raised below are written under this frame's
    // time. One reading of the clock serves the whole call.
    const double now = Now();
    (log_ != nullptr ? *log_ : EventLog::current()).SetClock(now, Time::frameCount);

    const auto& warnings = profile_.device.lowMemoryWarnings;
    // Entries must be in time order, since a later one waits behind the one before it. A warning
    // at 5 s is due with the clock at 4.9999995, thanks to kEpsilon. The index moves on before the
    // warning is raised, so each entry is raised once.
    while (nextLowMemory_ < warnings.size() && warnings[nextLowMemory_] <= now + kEpsilon) {
        ++nextLowMemory_;
        RaiseLowMemory();
    }

    const auto& pauses = profile_.device.pauses;
    // pausedByScript_ tells which half of the current entry is running. A pause at 10 s for 5 s
    // begins in the first update from 10 s on and ends in the first from 15 s on; if the clock
    // jumps from 9 to 16, both happen in this one call.
    while (nextPause_ < pauses.size()) {
        const auto& p = pauses[nextPause_];
        if (!pausedByScript_) {
            if (p.at > now + kEpsilon) break;
            pausedByScript_ = true;
            Pause();
        }
        if (p.at + p.seconds > now + kEpsilon) break;
        // The script's state is settled before Resume runs any listeners. If a cover is up, Resume
        // does nothing and Uncover resumes the app later.
        pausedByScript_ = false;
        ++nextPause_;
        Resume();
    }

    // Reachability is polled, so a change that reverts between two updates is not reported.
    const NetworkReachability r = internetReachability();
    if (r != lastReachability_) {
        lastReachability_ = r;
        Debug::Log("[Platform] internet reachability: ", NetworkReachabilityName(r));
        Record("reachability_changed", {{"reachability", NetworkReachabilityName(r)}});
    }
}

void DesktopPlatform::ApplyScreen() const {
    if (!profile_.device.screen) return;
    const auto& s = *profile_.device.screen;
    Screen::SetResolution(s.width, s.height);
    Screen::dpi = s.dpi;
    if (s.safeArea) Screen::safeArea = *s.safeArea;
}

// ---------------------------------------------------------------- device

SystemMemoryInfo DesktopPlatform::systemMemory() {
    const auto& d = profile_.device;
    if (d.memoryFromSystem) return ReadSystemMemory();
    return SystemMemoryInfo{d.totalMemoryBytes,
                            d.availableMemory.At(Now(), d.availableMemoryBytes)};
}

RuntimeHeapInfo DesktopPlatform::runtimeHeap() {
    const auto& d = profile_.device;
    // Used heap is capped at the maximum, and the total below is never less than used, so the free
    // figure can't be negative.
    const int64_t used = std::min(d.heapUsed.At(Now(), d.heapUsedBytes), d.heapMaxBytes);
    // With a maximum of 256 MiB and no total given, 100 MiB used yields a total of 132 and 32
    // free, while 240 used yields 256 and 16 free. A given total of 64 with 100 used is raised to
    // 100.
    const int64_t total = d.heapTotalBytes > 0 ? std::max(d.heapTotalBytes, used)
                                               : std::min(d.heapMaxBytes, used + kHeapHeadroom);
    return RuntimeHeapInfo{d.heapMaxBytes, total, total - used};
}

void DesktopPlatform::CollectUnusedMemory() {
    ++collections_;
    Record("unused_memory_collected");
}

// ---------------------------------------------------------------- network

NetworkReachability DesktopPlatform::internetReachability() const {
    return profile_.device.reachability.At(Now(), profile_.device.initialReachability);
}

std::unique_ptr<Ping> DesktopPlatform::StartPing(std::string_view address) {
    const double now = Now();
    const std::optional<double> scripted =
        profile_.device.ping.At(now, std::optional<double>(profile_.device.pingMs));
    // A ping is lost when the script has no value for this moment or the network is unreachable.
    // This is settled at the start: losing the network later does not cancel a ping under way.
    const bool answered =
        scripted.has_value() && internetReachability() != NetworkReachability::NotReachable;
    const double ms = answered ? *scripted : -1.0;
    nlohmann::json fields = {{"address", address}};
    if (answered)
        fields["roundTripMs"] = ms;
    else
        fields["lost"] = true;
    Record("ping", fields);
    // A ping of 80 ms started at 10 s is done at 10.08 s. A lost one gets infinity, so isDone
    // stays false and time stays -1.
    const double doneAt = answered ? now + ms / 1000.0 : std::numeric_limits<double>::infinity();
    return std::make_unique<SimulatedPing>(std::string(address), doneAt, static_cast<int>(ms),
                                           clock_);
}

// ---------------------------------------------------------------- system screens

int DesktopPlatform::ShowDialog(DialogRequest request) {
    const int id = nextDialogId_++;
    Debug::Log("[Platform] dialog \"", request.title, "\": ", request.message);
    Record("dialog_shown", {{"id", id},
                            {"title", request.title},
                            {"message", request.message},
                            {"buttons", request.buttons},
                            {"cancelable", request.cancelable}});
    // The request is moved away here, so the log entries above must be written first.
    dialogs_.push_back(DialogRecord{id, std::move(request), Now(), true, -1});
    return id;
}

// The search runs from the newest record back, as several dialogs may be open at once. The pointer
// leads into dialogs_, so the next ShowDialog may invalidate it.
const DesktopPlatform::DialogRecord* DesktopPlatform::openDialog() const {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
        if (it->open) return &*it;
    return nullptr;
}

bool DesktopPlatform::PressDialogButton(int dialogId, int button) {
    auto it = std::find_if(dialogs_.begin(), dialogs_.end(),
                           [&](const DialogRecord& d) { return d.id == dialogId; });
    if (it == dialogs_.end() || !it->open || button < 0 ||
        button >= static_cast<int>(it->request.buttons.size()))
        return false;
    // Closed before the listener runs, so a second press on the same dialog, even from inside the
    // listener, returns false.
    it->open = false;
    it->pressed = button;
    Record("dialog_button",
           {{"id", dialogId}, {"button", button}, {"label", it->request.buttons[button]}});
    // The listener may show the next dialog, which moves the records.
    auto listener = it->request.onButton;
    if (listener) listener(button);
    return true;
}

// The label must match exactly, and the first of equal labels is pressed. Older open dialogs are
// not tried when the newest lacks the label.
bool DesktopPlatform::PressDialogButton(std::string_view label) {
    const DialogRecord* d = openDialog();
    if (d == nullptr) return false;
    const auto& buttons = d->request.buttons;
    auto b = std::find(buttons.begin(), buttons.end(), label);
    if (b == buttons.end()) return false;
    return PressDialogButton(d->id, static_cast<int>(b - buttons.begin()));
}

void DesktopPlatform::ShowToast(std::string_view message, ToastLength length) {
    Debug::Log("[Platform] toast: ", message);
    toasts_.push_back(ToastRecord{std::string(message), length, Now()});
    Record("toast", {{"message", message}, {"length", ToastLengthName(length)}});
}

void DesktopPlatform::OpenWifiSettings() {
    ++wifiSettings_;
    Debug::Log("[Platform] open the Wi-Fi settings");
    Record("wifi_settings_opened");
}

void DesktopPlatform::OpenURL(std::string_view address) {
    urls_.emplace_back(address);
    Debug::Log("[Platform] open URL ", address);
    Record("url_opened", {{"url", address}});
    if (urlHandler) urlHandler(urls_.back());
}

// ---------------------------------------------------------------- haptics

void DesktopPlatform::SetHapticsActive(bool active) {
    hapticsActive_ = active;
    Record("haptics_switch", {{"active", active}});
}

void DesktopPlatform::PlayPulse(HapticPattern pattern) {
    // A pulse asked for while haptics are off leaves no record, no event and no handler call.
    if (!hapticsActive_) return;
    pulses_.push_back(PulseRecord{pattern, Now()});
    Record("haptic_pulse", {{"pattern", HapticPatternName(pattern)}});
    if (pulseHandler) pulseHandler(pattern);
}

// ---------------------------------------------------------------- preferences

bool DesktopPlatform::HasKey(std::string_view key) const {
    return profile_.device.preferences.find(key) != profile_.device.preferences.end();
}

std::string DesktopPlatform::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = profile_.device.preferences.find(key);
    if (it == profile_.device.preferences.end()) return std::string(defaultValue);
    const nlohmann::json& v = it->second;
    if (v.is_string()) return v.get<std::string>();
    // Booleans read as "1" or "0", in step with GetInt, instead of the JSON words true and false.
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    return v.dump();
}

// Writes change this object's own copy of the profile, so they last as long as the platform does
// and show up in profile().
void DesktopPlatform::SetString(std::string_view key, std::string_view value) {
    profile_.device.preferences.insert_or_assign(std::string(key), nlohmann::json(value));
    Record("preference_set", {{"key", key}, {"value", value}});
}

void DesktopPlatform::SetInt(std::string_view key, int value) {
    profile_.device.preferences.insert_or_assign(std::string(key), nlohmann::json(value));
    Record("preference_set", {{"key", key}, {"value", value}});
}

int DesktopPlatform::GetInt(std::string_view key, int defaultValue) const {
    auto it = profile_.device.preferences.find(key);
    if (it == profile_.device.preferences.end()) return defaultValue;
    const nlohmann::json& v = it->second;
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        // An integer such as 3000000000, too large for int, gives the default instead of a wrapped
        // value.
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
                   ? static_cast<int>(n)
                   : defaultValue;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int n = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole string must be the number: "12" gives 12, while "12a", " 12", "+12" and an
        // empty string fall through to the default.
        if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) return n;
    }
    return defaultValue;
}

// ---------------------------------------------------------------- lifecycle

void DesktopPlatform::Quit(int exitCode) {
    Debug::Log("[Platform] quit (exit code ", exitCode, ")");
    Record("quit", {{"exitCode", exitCode}});
    Application::Quit(exitCode);
}

void DesktopPlatform::Pause() {
    // A repeated call does nothing, so listeners hear of one pause once.
    if (Application::isPaused) return;
    Record("paused");
    if (World* w = World::current()) {
        w->SetApplicationPause(true);
    } else {
        // With no world to pass the change on, the flag and the event are handled here. The flag
        // comes first, so listeners already see the app as paused.
        Application::isPaused = true;
        Application::pauseChanged.Invoke(true);
    }
}

void DesktopPlatform::Resume() {
    // Behind a cover the app stays paused until the cover goes.
    if (!Application::isPaused || covered_) return;
    Record("resumed");
    if (World* w = World::current()) {
        w->SetApplicationPause(false);
    } else {
        Application::isPaused = false;
        Application::pauseChanged.Invoke(false);
    }
}

void DesktopPlatform::Cover(std::string_view what, std::function<void()> onClose) {
    onCoverClose_ = std::move(onClose);
    // A second cover takes over the name and the close handler but keeps the first one's start
    // time, and no new event or pause follows.
    if (covered_) {
        cover_.what = what;
        return;
    }
    // Set before Pause, so that a Resume called by a pause listener is already refused.
    covered_ = true;
    cover_ = CoverRecord{std::string(what), Now()};
    Debug::Log("[Platform] covered by ", what);
    Record("covered", {{"by", what}});
    Pause();
}

void DesktopPlatform::Uncover() {
    if (!covered_) return;
    // Must be cleared before Resume below, which returns at once while covered_ is set. The close
    // handler is dropped without being run.
    covered_ = false;
    onCoverClose_ = nullptr;
    Record("uncovered", {{"by", cover_.what}});
    // A scripted pause still running keeps the app paused.
    if (!pausedByScript_) Resume();
}

// The press alone does not remove the cover; it stays until something calls Uncover. The result is
// true even when no handler was given.
bool DesktopPlatform::PressCoverClose() {
    if (!covered_) return false;
    Record("cover_close_pressed", {{"by", cover_.what}});
    // The handler may uncover, which drops it: run a copy.
    if (std::function<void()> close = onCoverClose_) close();
    return true;
}

// Scripted warnings and direct calls both pass through here, so the count includes both.
void DesktopPlatform::RaiseLowMemory() {
    ++lowMemory_;
    Debug::Log("[Platform] low-memory warning");
    Record("low_memory");
    Application::lowMemory.Invoke();
}

}  // namespace engine
