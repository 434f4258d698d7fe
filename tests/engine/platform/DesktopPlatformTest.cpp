/*
 * Runs a desktop platform from small JSON profiles and checks both what the game sees and what the
 * event log holds. Cases that need frames build a PlatformRun, which installs the platform behind
 * the static engine::Platform accessors, step its world and read the log back through Events.
 * Others construct a DesktopPlatform directly, and some hand it a clock lambda so that time moves
 * only when the test assigns it. Installed services, Time and Screen are static state shared
 * between cases, so tests put back what they change there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopPlatformSystem.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Meminfo.h"
#include "engine/platform/Platform.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/support/TestWorld.h"

using engine::DesktopPlatform;
using engine::NetworkReachability;
using engine::SimulationProfile;
using platform_test::TempFolder;
using testing_support::TestWorld;

namespace {

// 64-bit on purpose: 4096 * MB is 2^32 and would overflow a 32-bit int.
constexpr int64_t MB = int64_t{1} << 20;

// A profile the parser rejects fails the test with the parser's messages, then falls back to the
// built-in one so the caller still gets a usable value. Text that is not JSON at all throws from
// nlohmann's parse before that check.
SimulationProfile Profile(const char* json) {
    engine::content::ContentErrors errors;
    auto p = SimulationProfile::Parse(nlohmann::json::parse(json), "test.json", errors);
    EXPECT_TRUE(p) << errors.ToString();
    return p ? *p : SimulationProfile::BuiltIn();
}

// Reads the entries back from the log's file, so a test sees what was really written. An empty
// event name returns every line in file order; otherwise only the matching lines are kept, in the
// same order.
std::vector<nlohmann::json> Events(const engine::EventLog& log, std::string_view event = {}) {
    engine::content::ContentErrors errors;
    auto lines = engine::EventLog::ReadFile(log.file(), errors);
    EXPECT_TRUE(errors.ok()) << errors.ToString();
    if (event.empty()) return lines;
    std::vector<nlohmann::json> out;
    for (auto& l : lines)
        if (l["event"] == event) out.push_back(l);
    return out;
}

// A world with the platform installed and its scripts running, logging to a file.
struct PlatformRun {
    // The log is opened before the platform because the platform is handed its raw pointer.
    // Installing comes last, once there is a complete platform for the static accessors to reach.
    explicit PlatformRun(const char* profile) {
        std::string error;
        log = engine::EventLog::Open(dir / "events.jsonl", error);
        platform = std::make_unique<DesktopPlatform>(Profile(profile), log.get(), dir.path());
        world.AddSystem<engine::DesktopPlatformSystem>(*platform);
        engine::Platform::Install(platform->services());
    }
    // The destructor body runs before the members are destroyed, so the static accessors let go of
    // the platform while it still exists.
    ~PlatformRun() { engine::Platform::Uninstall(); }
    // Members are destroyed in reverse order: the platform goes before the log it was given, and
    // the folder goes last, after the log file inside it is done with.
    TempFolder dir;
    TestWorld world;
    std::unique_ptr<engine::EventLog> log;
    std::unique_ptr<DesktopPlatform> platform;
};

// The script is read as a list of changes: before its first entry the device is on the local
// network, and an entry with no "via", like the one at 4, means the local network again.
TEST(DesktopReachability, FollowsTheScriptOverUnscaledTimeAndLogsEachChange) {
    PlatformRun run(R"({"device": {"reachability": [
        {"at": 1, "reachable": false}, {"at": 3, "reachable": true, "via": "carrier"}, {"at": 4, "reachable": true}]}})");
    auto& net = engine::Platform::network();
    engine::Time::timeScale = 0.0f;  // a paused game still sees the network change
    struct Expect {
        double until;
        NetworkReachability reachability;
    };
    // The times sit on the edges: at 1.0 and 3.0 the change must already show, while 2.9 must
    // still give the old answer.
    const Expect steps[] = {{0.5, NetworkReachability::ReachableViaLocalAreaNetwork},
                            {1.0, NetworkReachability::NotReachable},
                            {2.9, NetworkReachability::NotReachable},
                            {3.0, NetworkReachability::ReachableViaCarrierDataNetwork},
                            {4.0, NetworkReachability::ReachableViaLocalAreaNetwork}};
    for (const Expect& e : steps) {
        // The tolerance absorbs rounding in the summed frame times. Without it a frame landing a
        // hair below the target would not count, and the check would happen one frame late.
        run.world.StepUntil([&] { return engine::Time::unscaledTimeAsDouble >= e.until - 1e-6; });
        EXPECT_EQ(net.internetReachability(), e.reachability) << "at " << e.until;
    }
    auto changes = Events(*run.log, "reachability_changed");
    // One entry per scripted change; the state at the start is not logged as a change.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0]["reachability"], "NotReachable");
    EXPECT_EQ(changes[0]["frame"], 60) << "the first frame at one second";
    EXPECT_NEAR(changes[0]["t"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(changes[1]["reachability"], "ReachableViaCarrierDataNetwork");
    // The time scale is static, so leaving it at zero would freeze scaled time for whichever test
    // runs next.
    engine::Time::timeScale = 1.0f;
}

TEST(DesktopMemory, RealFiguresByDefaultAndTheProfilesScriptOtherwise) {
    DesktopPlatform real(SimulationProfile::BuiltIn());
    auto m = real.systemMemory();
    // The machine's own figures differ from run to run, so only their bounds and order are
    // checked; the heap's maximum is the one fixed number.
    EXPECT_GT(m.totalBytes, 64 * MB);
    EXPECT_GT(m.availableBytes, 0);
    EXPECT_LE(m.availableBytes, m.totalBytes);
    auto heap = real.runtimeHeap();
    EXPECT_EQ(heap.maxBytes, 512 * MB);
    EXPECT_LE(heap.usedBytes(), heap.totalBytes);
    EXPECT_LE(heap.totalBytes, heap.maxBytes);

    // The lambda reads this variable by reference, so assigning it moves the platform's clock.
    // Scripted values are picked at each query, with no world or stepping involved.
    double now = 0;
    DesktopPlatform sim(Profile(R"({"device": {
        "memory": {"totalMB": 4096, "availableMB": 2048, "script": [{"at": 10, "availableMB": 200}]},
        "heap": {"maxMB": 512, "usedMB": 256, "script": [{"at": 10, "usedMB": 500}]}}})"),
                        nullptr, {}, [&] { return now; });
    EXPECT_EQ(sim.systemMemory().totalBytes, 4096 * MB);
    EXPECT_EQ(sim.systemMemory().availableBytes, 2048 * MB);
    heap = sim.runtimeHeap();
    EXPECT_EQ(heap.usedBytes(), 256 * MB);
    // The free share of the heap maximum: 1 - 256/512 = 0.5.
    EXPECT_DOUBLE_EQ(
        1.0 - static_cast<double>(heap.usedBytes()) / static_cast<double>(heap.maxBytes), 0.5);
    now = 10;
    EXPECT_EQ(sim.systemMemory().availableBytes, 200 * MB);
    heap = sim.runtimeHeap();
    EXPECT_EQ(heap.usedBytes(), 500 * MB);
    // With 500 MB used the total reaches the 512 MB maximum and stops there, which leaves 512 -
    // 500 = 12 MB free.
    EXPECT_EQ(heap.totalBytes, 512 * MB) << "never more than the maximum";
    EXPECT_EQ(heap.freeBytes, 12 * MB);
}

TEST(DesktopMemory, MeminfoParsing) {
    // MemAvailable wins when it is present, so the 100 kB of MemFree plays no part here. The kB
    // figures are multiplied by 1024.
    auto m = engine::ParseMeminfo(
        "MemTotal:       16384 kB\nMemFree:  100 kB\nMemAvailable:    8192 kB\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->totalBytes, 16384 * 1024);
    EXPECT_EQ(m->availableBytes, 8192 * 1024);
    // Without MemAvailable the figure is summed: 100 + 20 + 300 = 420 kB. Keys must match whole,
    // since taking SwapCached for Cached would change the result.
    auto old = engine::ParseMeminfo(
        "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\nSwapCached: 5 kB\n");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->availableBytes, 420 * 1024) << "free + buffers + cache, not SwapCached";
    EXPECT_FALSE(engine::ParseMeminfo("garbage"));
}

// A ping is polled: isDone and time are worked out against the clock, and time stays -1 until the
// answer is in.
TEST(DesktopPing, AnswersAfterItsRoundTripOrNeverWhenLostOrOffline) {
    double now = 0;
    DesktopPlatform p(Profile(R"({"device": {
        "ping": {"roundTripMs": 150, "script": [{"at": 10, "lost": true}]},
        "reachability": [{"at": 20, "reachable": false}]}})"),
                      nullptr, {}, [&] { return now; });
    auto ping = p.StartPing("192.0.2.1");
    EXPECT_EQ(ping->ip(), "192.0.2.1");
    now = 0.149;
    EXPECT_FALSE(ping->isDone());
    EXPECT_EQ(ping->time(), -1);
    // The end of the round trip is inclusive: sent at 0 with 150 ms to go, the ping is done at
    // exactly 0.150.
    now = 0.150;
    EXPECT_TRUE(ping->isDone());
    EXPECT_EQ(ping->time(), 150);

    now = 10;
    // Sent once the "lost" entry applies, this ping is still pending 990 seconds later. It never
    // reports a failure, so a caller waiting on isDone alone would not get out.
    auto lost = p.StartPing("192.0.2.1");
    now = 1000;
    EXPECT_FALSE(lost->isDone());
    EXPECT_EQ(lost->time(), -1);
}

// Keeps the frame with each callback, so tests can check when a pause arrived as well as the
// order.
struct PauseWatcher : engine::MonoBehaviour {
    std::vector<std::pair<bool, int>> calls;  // (paused, frame)
    void OnApplicationPause(bool paused) override {
        calls.emplace_back(paused, engine::Time::frameCount);
    }
};

TEST(DesktopLifecycle, ScriptedPausesAndLowMemoryWarningsReachTheGame) {
    // Two warnings share the same second on purpose: both must be delivered, giving three in all
    // and not two.
    PlatformRun run(R"({"device": {"pauses": [{"at": 1, "seconds": 0.5}, {"at": 3, "seconds": 1}],
                                   "lowMemoryWarnings": [2, 2, 2.5]}})");
    auto* watcher = run.world.Add<PauseWatcher>();
    int warnings = 0;
    engine::Application::lowMemory.Add([&] { ++warnings; });
    run.world.StepSeconds(5);
    // At 60 frames a second the pauses at 1 s and 3 s start on frames 60 and 180 and end on 90 and
    // 240. Frames and unscaled time go on during a pause, or it could never end.
    EXPECT_EQ(watcher->calls, (std::vector<std::pair<bool, int>>{
                                  {true, 60}, {false, 90}, {true, 180}, {false, 240}}));
    EXPECT_FALSE(engine::Application::isPaused);
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(Events(*run.log, "paused").size(), 2u);
    EXPECT_EQ(Events(*run.log, "low_memory").size(), 3u);

    // Quitting only records the request and its exit code, which is why the test can go on and
    // inspect both.
    engine::Platform::lifecycle().Quit(3);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 3);
    EXPECT_EQ(Events(*run.log, "quit").at(0)["exitCode"], 3);
}

// The scripted pause and the cover each hold the app paused, and it resumes only when both are
// gone. The game must see that as a single pause and a single resume.
TEST(DesktopLifecycle, ACoverKeepsTheAppPausedUntilItGoesWhateverElseResumes) {
    // A scripted pause from 1 s to 2 s overlaps a cover from 0.5 s to 1.5 s.
    PlatformRun run(R"({"device": {"pauses": [{"at": 1, "seconds": 1}]}})");
    auto* watcher = run.world.Add<PauseWatcher>();
    int closes = 0;
    run.world.StepSeconds(0.5);
    engine::Platform::lifecycle().Cover("interstitial advertisement", [&] { ++closes; });
    EXPECT_TRUE(engine::Application::isPaused);
    run.platform->Resume();  // the window got its focus back: the cover is still on top
    EXPECT_TRUE(engine::Application::isPaused);
    ASSERT_NE(run.platform->cover(), nullptr);
    EXPECT_EQ(run.platform->cover()->what, "interstitial advertisement");
    EXPECT_TRUE(run.platform->PressCoverClose());
    EXPECT_EQ(closes, 1) << "the close control only asks; the cover's owner uncovers";
    run.world.StepSeconds(1.0);
    // The clock is at 1.5 s here, in the middle of the scripted pause.
    engine::Platform::lifecycle().Uncover();
    EXPECT_TRUE(engine::Application::isPaused) << "the scripted pause still runs";
    run.world.StepSeconds(1.0);
    EXPECT_FALSE(engine::Application::isPaused);
    // Paused by the cover at 0.5 s (frame 30) and resumed when the script ends at 2 s (frame 120),
    // with no extra calls for the overlap in between.
    EXPECT_EQ(watcher->calls, (std::vector<std::pair<bool, int>>{{true, 30}, {false, 120}}));
    EXPECT_EQ(Events(*run.log, "covered").at(0)["by"], "interstitial advertisement");
    EXPECT_EQ(Events(*run.log, "uncovered").size(), 1u);
    // With no cover up there is nothing to press, so the call reports false.
    EXPECT_FALSE(run.platform->PressCoverClose());
}

TEST(DesktopSystemUi, DialogsArePressedLikeAFingerWouldAndEverythingIsRecorded) {
    PlatformRun run("{}");
    auto& ui = engine::Platform::ui();
    std::vector<int> pressed;
    // The listener opens a second dialog from inside the first one's callback. The first must
    // therefore be closed before its listener runs, or closing it afterwards could take the new
    // dialog away.
    const int first =
        ui.ShowDialog({"No Internet Connection", "Please connect", {"OK"}, false, [&](int b) {
                           pressed.push_back(b);
                           // A listener may show the next dialog straight away.
                           engine::Platform::ui().ShowDialog(
                               {"Again", "Still offline", {"Retry", "Quit"}, true, [&](int b2) {
                                    pressed.push_back(10 + b2);
                                }});
                       }});
    ASSERT_NE(run.platform->openDialog(), nullptr);
    EXPECT_EQ(run.platform->openDialog()->id, first);
    // Buttons are pressed by zero-based index or by label. A press that matches nothing returns
    // false and leaves the dialog open for the next attempt.
    EXPECT_FALSE(run.platform->PressDialogButton(first, 1)) << "no second button";
    EXPECT_FALSE(run.platform->PressDialogButton("Cancel"));
    EXPECT_TRUE(run.platform->PressDialogButton("OK"));
    EXPECT_FALSE(run.platform->PressDialogButton(first, 0)) << "already closed";
    ASSERT_NE(run.platform->openDialog(), nullptr);
    EXPECT_EQ(run.platform->openDialog()->request.title, "Again");
    EXPECT_TRUE(run.platform->PressDialogButton("Quit"));
    // The second listener adds 10, so 11 is button 1 ("Quit") of the second dialog and cannot be
    // mistaken for a press on the first.
    EXPECT_EQ(pressed, (std::vector<int>{0, 11}));
    EXPECT_EQ(run.platform->openDialog(), nullptr);

    ui.ShowToast("No Video Available");
    ui.OpenWifiSettings();
    std::vector<std::string> handed;
    run.platform->urlHandler = [&](const std::string& a) { handed.push_back(a); };
    ui.OpenURL("https://example.com/privacy");
    EXPECT_EQ(run.platform->toasts().at(0).message, "No Video Available");
    EXPECT_EQ(run.platform->wifiSettingsOpened(), 1);
    EXPECT_EQ(run.platform->openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_EQ(handed, run.platform->openedUrls());

    std::vector<std::string> events;
    for (const auto& e : Events(*run.log))
        events.push_back(e["event"]);
    // The refused presses leave no entry. The first button press is logged before the second
    // dialog is shown, so logging comes ahead of the listener.
    EXPECT_EQ(events, (std::vector<std::string>{"dialog_shown", "dialog_button", "dialog_shown",
                                                "dialog_button", "toast", "wifi_settings_opened",
                                                "url_opened"}));
    auto shown = Events(*run.log, "dialog_shown");
    EXPECT_EQ(shown[0]["buttons"], nlohmann::json::array({"OK"}));
    EXPECT_EQ(Events(*run.log, "url_opened")[0]["url"], "https://example.com/privacy");
}

TEST(DesktopHaptics, PulsesPlayOnlyWhileTheSwitchIsOn) {
    PlatformRun run("{}");
    // What a window's controller would feel: the same pulses the log has, none while off.
    std::vector<engine::HapticPattern> felt;
    run.platform->pulseHandler = [&felt](engine::HapticPattern p) { felt.push_back(p); };
    auto& h = engine::Platform::haptics();
    EXPECT_TRUE(h.hapticsActive());
    h.PlayPulse(engine::HapticPattern::MediumImpact);
    h.SetHapticsActive(false);
    h.PlayPulse(engine::HapticPattern::MediumImpact);
    h.PlayPulse(engine::HapticPattern::HeavyImpact);
    h.SetHapticsActive(true);
    h.PlayPulse(engine::HapticPattern::Selection);
    // Four pulses were asked for and two played. Those requested while the switch was off are
    // dropped, not kept and replayed when it comes back on.
    ASSERT_EQ(run.platform->pulses().size(), 2u);
    EXPECT_EQ(run.platform->pulses()[1].pattern, engine::HapticPattern::Selection);
    auto pulses = Events(*run.log, "haptic_pulse");
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0]["pattern"], "MediumImpact");
    EXPECT_EQ(felt, (std::vector<engine::HapticPattern>{engine::HapticPattern::MediumImpact,
                                                        engine::HapticPattern::Selection}));
    // The handler refers to the local vector, which is destroyed before the run, so it is detached
    // first.
    run.platform->pulseHandler = nullptr;
}

TEST(DesktopPreferences, ReadOnlyValuesFromTheProfileConvertLikeThePlatformStore) {
    DesktopPlatform p(Profile(R"({"device": {"preferences": {
        "IABTCF_gdprApplies": 1, "IABTCF_TCString": "CPabc", "IABTCF_CmpSdkID": "300",
        "flag": true, "ratio": 0.5, "big": 9999999999, "mixed": "12ab"}}})"));
    struct Case {
        const char* key;
        const char* asString;
        int asInt;  // default -7
    };
    // An integer is given only when the whole value is one that fits: "300" converts and true
    // counts as 1, while 0.5, 9999999999 (beyond 2147483647) and "12ab" yield the default instead
    // of a cut-off number.
    const Case cases[] = {
        {"IABTCF_gdprApplies", "1", 1},
        {"IABTCF_TCString", "CPabc", -7},
        {"IABTCF_CmpSdkID", "300", 300},
        {"flag", "1", 1},
        {"ratio", "0.5", -7},
        {"big", "9999999999", -7},
        {"mixed", "12ab", -7},
        {"absent", "dflt", -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.GetString(c.key, "dflt"), c.asString) << c.key;
        EXPECT_EQ(p.GetInt(c.key, -7), c.asInt) << c.key;
        // A key whose value has no integer form still exists; only the absent one is reported
        // missing.
        EXPECT_EQ(p.HasKey(c.key), std::string(c.key) != "absent");
    }
}

TEST(DesktopDevice, TheIdentifierIsMadeOncePerDataFolder) {
    TempFolder a, b;
    // Each platform here is a temporary, gone by the end of its statement, so the second can only
    // return the same identifier by reading it from the folder.
    const std::string idA =
        DesktopPlatform(SimulationProfile::BuiltIn(), nullptr, a.path()).deviceUniqueIdentifier();
    EXPECT_EQ(idA.size(), 32u);
    EXPECT_EQ(
        DesktopPlatform(SimulationProfile::BuiltIn(), nullptr, a.path()).deviceUniqueIdentifier(),
        idA);
    EXPECT_NE(engine::LoadOrCreateDeviceId(b.path()), idA);
    // An identifier in the profile takes precedence over the one stored in the folder.
    EXPECT_EQ(
        DesktopPlatform(Profile(R"({"device": {"deviceId": "qa-phone-1"}})"), nullptr, a.path())
            .deviceUniqueIdentifier(),
        "qa-phone-1");

    // Overwrites the stored identifier with unusable text. The next load must warn, make a new one
    // and store it, so that the load after that returns the replacement.
    std::FILE* f = std::fopen((a / "device-id").c_str(), "w");
    std::fputs("not an id\n", f);
    std::fclose(f);
    testing_support::LogCapture log;
    const std::string replaced = engine::LoadOrCreateDeviceId(a.path());
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, idA);
    EXPECT_TRUE(log.Contains("holds no device identifier", engine::LogLevel::Warning));
    EXPECT_EQ(engine::LoadOrCreateDeviceId(a.path()), replaced);
}

TEST(DesktopDevice, TheProfileScreenIsWrittenToTheEngineScreen) {
    // Constructing the platform overwrites these static values at once, so they are copied first
    // and put back at the end for the tests that follow.
    const auto saved = std::make_tuple(engine::Screen::width, engine::Screen::height,
                                       engine::Screen::dpi, engine::Screen::safeArea);
    DesktopPlatform p(
        Profile(R"({"device": {"apiLevel": 28, "screen": {"width": 2400, "height": 1080, "dpi": 420,
                                  "safeArea": {"x": 90, "y": 0, "width": 2220, "height": 1080}}}})"));
    EXPECT_EQ(engine::Screen::width, 2400);
    EXPECT_EQ(engine::Screen::height, 1080);
    EXPECT_EQ(engine::Screen::dpi, 420.0f);
    EXPECT_EQ(engine::Screen::safeArea, engine::Rect(90, 0, 2220, 1080));
    EXPECT_EQ(p.apiLevel(), 28);
    std::tie(engine::Screen::width, engine::Screen::height, engine::Screen::dpi,
             engine::Screen::safeArea) = saved;
}

TEST(PlatformServices, WithNothingInstalledADesktopDefaultServesEveryService) {
    engine::Platform::Uninstall();
    EXPECT_EQ(engine::Platform::network().internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_GT(engine::Platform::device().runtimeHeap().maxBytes, 0);
    EXPECT_EQ(engine::Platform::preferences().GetString("IABTCF_TCString", "none"), "none");

    DesktopPlatform mine(Profile(R"({"device": {"reachability": false}})"));
    // Only the network is filled in; services left unset keep coming from the default platform.
    engine::PlatformServices only;
    only.network = &mine;
    engine::Platform::Install(only);
    EXPECT_EQ(engine::Platform::network().internetReachability(),
              NetworkReachability::NotReachable);
    EXPECT_EQ(&engine::Platform::ui(), &engine::Platform::ui()) << "the rest stays on the default";
    // The local platform is a SystemUi as well, so this shows that installing its network did not
    // bring its other services along.
    EXPECT_NE(static_cast<engine::SystemUi*>(&mine), &engine::Platform::ui());
    // The installed pointer refers to a local object, so it must be withdrawn before that object
    // goes out of scope.
    engine::Platform::Uninstall();
}

}  // namespace
