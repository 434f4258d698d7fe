#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/SimulationProfile.h"

namespace engine {

class EventLog;

// The platform on this desktop. Nothing here can open a dialog or vibrate, so it does what a
// phone would report, as the simulation profile says: memory and heap figures, reachability and
// ping over time, scripted pauses and low-memory warnings. What the game asks of it (addresses,
// dialogs, toasts, pulses, settings screens, quit) is recorded, logged and written to the event
// log, where tests, the bot and a person can see it.
//
// Main thread only. Update() runs the profile's scripts; DesktopPlatformSystem calls it at the
// start of every frame.
class DesktopPlatform final : public DeviceInfo,
                              public Network,
                              public SystemUi,
                              public Haptics,
                              public AppPreferences,
                              public AppLifecycle {
public:
    using Clock = std::function<double()>;  // unscaled seconds since the run started

    // `log` null: the installed EventLog::current(); `dataFolder` keeps the device identifier
    // (empty: one for this run only); `clock` defaults to the engine's unscaled time. A profile
    // screen is applied to engine::Screen at once.
    explicit DesktopPlatform(SimulationProfile profile, EventLog* log = nullptr,
                             std::filesystem::path dataFolder = {}, Clock clock = {});
    ~DesktopPlatform() override;

    // Every service of this platform, for Platform::Install.
    PlatformServices services();
    // Raises the scripted pauses, resumes and low-memory warnings that are due, notes changes of
    // reachability, and moves the event log's clock.
    void Update();
    void ApplyScreen() const;
    const SimulationProfile& profile() const { return profile_; }

    // DeviceInfo
    SystemMemoryInfo systemMemory() override;
    RuntimeHeapInfo runtimeHeap() override;
    void CollectUnusedMemory() override;
    int apiLevel() const override { return profile_.device.apiLevel; }
    const std::string& deviceUniqueIdentifier() const override { return deviceId_; }
    std::string deviceModel() const override { return profile_.device.model; }

    // Network
    NetworkReachability internetReachability() const override;
    std::unique_ptr<Ping> StartPing(std::string_view address) override;

    // SystemUi
    int ShowDialog(DialogRequest request) override;
    void ShowToast(std::string_view message, ToastLength length = ToastLength::Short) override;
    void OpenWifiSettings() override;
    void OpenURL(std::string_view address) override;

    // Haptics
    void SetHapticsActive(bool active) override;
    bool hapticsActive() const override { return hapticsActive_; }
    void PlayPulse(HapticPattern pattern) override;

    // AppPreferences
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;

    // AppLifecycle
    void Quit(int exitCode = 0) override;
    void Pause() override;
    void Resume() override;
    void RaiseLowMemory() override;
    void Cover(std::string_view what, std::function<void()> onClose) override;
    void Uncover() override;

    // ---- what was asked of the platform, in order
    struct DialogRecord {
        int id = 0;
        DialogRequest request;
        double shownAt = 0;
        bool open = true;
        int pressed = -1;  // the button that closed it
    };
    struct ToastRecord {
        std::string message;
        ToastLength length;
        double at;
    };
    struct PulseRecord {
        HapticPattern pattern;
        double at;
    };
    const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
    // The most recent dialog still open, or null.
    const DialogRecord* openDialog() const;
    // Presses a button of an open dialog, as a finger would; false when there is no such open
    // dialog or button. The dialog closes, then its listener runs.
    bool PressDialogButton(int dialogId, int button);
    bool PressDialogButton(std::string_view label);  // on the most recent open dialog
    const std::vector<ToastRecord>& toasts() const { return toasts_; }
    const std::vector<PulseRecord>& pulses() const { return pulses_; }
    const std::vector<std::string>& openedUrls() const { return urls_; }
    int wifiSettingsOpened() const { return wifiSettings_; }
    struct CoverRecord {
        std::string what;
        double since = 0;  // unscaled seconds
    };
    // What covers the app now, or null.
    const CoverRecord* cover() const { return covered_ ? &cover_ : nullptr; }
    // The player's press on the cover's close control; false when nothing covers the app.
    bool PressCoverClose();
    int unusedMemoryCollections() const { return collections_; }
    int lowMemoryWarnings() const { return lowMemory_; }

    // A front end that can open addresses for real sets this; it gets every address opened.
    std::function<void(const std::string& address)> urlHandler;
    // Feels each pulse that played (a window rumbles a game controller with it); the event log
    // has it either way.
    std::function<void(HapticPattern pattern)> pulseHandler;

private:
    double Now() const;
    void Record(std::string_view event, nlohmann::json fields = nlohmann::json::object());

    SimulationProfile profile_;
    EventLog* log_;
    Clock clock_;
    std::string deviceId_;
    bool hapticsActive_ = true;
    bool pausedByScript_ = false;
    bool covered_ = false;
    CoverRecord cover_;
    std::function<void()> onCoverClose_;
    size_t nextLowMemory_ = 0;
    size_t nextPause_ = 0;
    NetworkReachability lastReachability_;
    std::vector<DialogRecord> dialogs_;
    std::vector<ToastRecord> toasts_;
    std::vector<PulseRecord> pulses_;
    std::vector<std::string> urls_;
    int nextDialogId_ = 1;
    int wifiSettings_ = 0;
    int collections_ = 0;
    int lowMemory_ = 0;
};

}  // namespace engine
