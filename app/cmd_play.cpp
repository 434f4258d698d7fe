// `sniper auto` and the default `sniper`: play the game headless with the bot, printing
// progress, on the simulated clock.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/WindowPlay.h"
#include "common/GameDataHandler.h"
#include "engine/automation/UiAutomation.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "frontend/BotSkill.h"
#include "frontend/HeadlessBot.h"
#include "frontend/InputRecording.h"
#include "scenes/SceneBuilders.h"

namespace app {
std::function<int(const GlobalOptions&)>& DefaultPlay();

namespace {

struct AutoOptions {
    int missions = 3;
    // Game time one mission may take (from the end of the one before) before the run counts as
    // stuck.
    double minutesPerMission = 10.0;
    bool hash = false;
    bool json = false;             // mission lines and the summary as JSON lines
    double fps = 60.0;             // simulated frames per second
    std::string record;            // the run's input goes to this recording file
    std::string skill = "expert";  // how well the bot plays
    // A campaign as a player plays it: each mission again after a loss until mission
    // `untilMission` is won, giving up once one mission was lost `attempts` times in a row.
    // 0: play `missions` missions, won or lost.
    int untilMission = 0;
    int attempts = 3;
};

// Where a run stands, on one line that rewrites itself; only when a person watches.
class ProgressBar {
public:
    explicit ProgressBar(int missions) : missions_(missions), shown_(isatty(fileno(stdout)) != 0) {}
    void Update(int done, double simSeconds) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        constexpr int kWidth = 30;
        const int filled = missions_ > 0 ? std::min(kWidth, kWidth * done / missions_) : kWidth;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(kWidth, '.');
        std::printf("\r[%s] %d/%d missions, %.0f s simulated", bar.c_str(), done, missions_,
                    simSeconds);
        std::fflush(stdout);
        dirty_ = true;
    }
    // Clears the bar before a line of output.
    void Clear() {
        if (!dirty_) return;
        std::printf("\r\033[K");
        dirty_ = false;
    }

private:
    int missions_;
    bool shown_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point last_{};
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// JSON carries what is meaningful, not the float noise of a sum of frame times:
// "simSeconds": 43.52, not 43.51666666666477.
double Rounded(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// FNV-1a over what a run shows: its mission lines, its frame count and the store it leaves. The
// determinism test pins it, so any change of behaviour (or of a build's arithmetic) shows.
struct RunHash {
    uint64_t value = 14695981039346656037ull;
    void Add(std::string_view text) {
        for (unsigned char c : text) {
            value ^= c;
            value *= 1099511628211ull;
        }
        value ^= 0xffu;  // an end mark, so "ab"+"c" and "a"+"bc" differ
        value *= 1099511628211ull;
    }
};

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

// SIGINT and SIGTERM end the run between frames, so it still prints its summary and folds the
// store's log into its file before exiting 128 + the signal's number.
class StopSignals {
public:
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction action = {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt_ = {};
    struct sigaction oldTerm_ = {};
};

int RunAuto(const GlobalOptions& globalOptions, const AutoOptions& autoOptions) {
    StopSignals signals;
    const engine::RagdollsUnseen unseen;  // the bot plays with nothing shown
    GlobalOptions options = globalOptions;
    options.fps = autoOptions.fps;
    const auto wallStart = std::chrono::steady_clock::now();
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    if (!session) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    if (!autoOptions.json)
        std::printf("sniper: headless play, data in %s\n", session->dataFolder().string().c_str());
    std::fflush(stdout);
    // Building a map's navigation mesh is most of a start; keep it for the next one.
    engine::NavMeshBuilder::SetDiskCacheFolder(session->dataFolder() / "navmesh");
    RunHash hash;
    int frames = 0;
    ProgressBar progress(autoOptions.json               ? 0
                         : autoOptions.untilMission > 0 ? autoOptions.untilMission
                                                        : autoOptions.missions);
    const bool story = options.verbose && !autoOptions.json;
    frontend::HeadlessBot bot([&hash, &progress, story](const std::string& line) {
        char stamp[32];
        std::snprintf(stamp, sizeof(stamp), "[%7.1fs] ", engine::Time::unscaledTime);
        hash.Add(stamp + line);
        if (!story) return;
        progress.Clear();
        std::printf("%s%s\n", stamp, line.c_str());
        std::fflush(stdout);
    });
    // The option's check admits only the skills there are.
    bot.SetSkill(frontend::BotSkill::Named(autoOptions.skill).value_or(frontend::BotSkill{}),
                 options.seed);
    // One line per mission: what it was, how it went, what it cost in game and wall time.
    struct Totals {
        int shots = 0, hits = 0, earnings = 0;
    } totals;
    bool campaignOver = false;
    int lostInARow = 0;
    int lastWon = 0;  // the highest mission won, for the bar of a campaign
    const auto finished = [&] {
        return autoOptions.untilMission > 0 ? campaignOver
                                            : bot.missionsCompleted() >= autoOptions.missions;
    };
    auto missionWall = std::chrono::steady_clock::now();
    bot.OnMission([&](const frontend::MissionLine& m) {
        const auto now = std::chrono::steady_clock::now();
        const double wall = Seconds(now - missionWall);
        missionWall = now;
        totals.shots += m.shots;
        totals.hits += m.hits;
        totals.earnings += m.earnings;
        const int n = bot.missionsFinished();
        if (autoOptions.untilMission > 0) {
            lostInARow = m.won ? 0 : lostInARow + 1;
            if (m.won) lastWon = std::max(lastWon, m.level);
            campaignOver = (m.won && m.level >= autoOptions.untilMission) ||
                           lostInARow >= autoOptions.attempts;
        }
        char text[256];
        std::snprintf(text, sizeof(text),
                      "[%d/%d] mission %s: level %d %s, %d shots, %d hits, accuracy %d%%, "
                      "earnings %d, %.1f s simulated",
                      n, autoOptions.missions, m.won ? "won" : "lost", m.level, m.style.c_str(),
                      m.shots, m.hits, m.accuracy, m.earnings, m.simSeconds);
        // Wall time is left out of the hash: it differs between runs and machines.
        hash.Add(text);
        progress.Clear();
        if (autoOptions.json) {
            const nlohmann::json j = {
                {"mission", n},
                {"level", m.level},
                {"style", m.style},
                {"result", m.won ? "won" : "lost"},
                {"shots", m.shots},
                {"hits", m.hits},
                {"accuracy", m.accuracy},
                {"earnings", m.earnings},
                {"healthLeft", m.healthLeft},
                {"damageTaken", m.damageTaken},
                {"medKitsUsed", m.medKitsUsed},
                {"losses", m.losses},
                {"gold", GameDataHandler::instance ? GameDataHandler::instance->GetGoldValue() : 0},
                {"simSeconds", Rounded(m.simSeconds, 2)},
                {"wallSeconds", Rounded(wall, 3)}};
            std::printf("%s\n", j.dump().c_str());
        } else {
            std::printf("%s, %.2f s wall\n", text, wall);
        }
        std::fflush(stdout);
    });
    // The run's input, as the bot feeds it, for `sniper replay`.
    std::unique_ptr<frontend::InputRecorder> recorder;
    if (!autoOptions.record.empty()) {
        const nlohmann::json start =
            frontend::RecordingStart(options.seed, session->world().config().frameTime,
                                     options.profile, session->platform(), error);
        if (!start.is_null())
            recorder = frontend::InputRecorder::Open(autoOptions.record, start, error);
        if (!recorder) {
            std::fprintf(stderr, "sniper: %s\n", error.c_str());
            return 2;
        }
        engine::UiAutomation::Get()->onFeed = [r = recorder.get()](char kind, int id,
                                                                   engine::Vector2 p) {
            r->Add(kind, id, p.x, p.y);
        };
    }
    frontend::RunFingerprint fingerprint;
    bot.SetDialogs([p = session->platform(), r = recorder.get()] {
        const engine::DesktopPlatform::DialogRecord* open = p ? p->openDialog() : nullptr;
        // The first button is the one that goes on ("Retry", "OK").
        if (open == nullptr || open->request.buttons.empty()) return false;
        const int id = open->id;
        if (!p->PressDialogButton(id, 0)) return false;
        if (r != nullptr) r->Add('q', id, 0);
        return true;
    });
    engine::World& world = session->world();
    session->Start();
    // Each mission gets its own share of the cap: one stuck mission must not spend the time the
    // rest of the run was given and so hide for hours that it never ends.
    const double perMission = autoOptions.minutesPerMission * 60.0;
    double missionFrom = 0;
    int completedBefore = 0;
    bool splashLeft = false;
    // A mission counts once its end screen was left and its rewards were credited.
    while (!engine::Application::quitRequested() && g_stopSignal == 0 && !finished() &&
           engine::Time::unscaledTimeAsDouble - missionFrom < perMission) {
        if (recorder) recorder->SampleAxes();
        world.Step();
        // Checkpoints only when asked for: they read the whole shown interface.
        if (recorder)
            recorder->FrameDone();
        else if (autoOptions.hash)
            fingerprint.Frame();
        bot.Act();
        ++frames;
        if (bot.missionsCompleted() != completedBefore) {
            completedBefore = bot.missionsCompleted();
            missionFrom = engine::Time::unscaledTimeAsDouble;
        }
        progress.Update(autoOptions.untilMission > 0 ? lastWon : bot.missionsFinished(),
                        engine::Time::unscaledTimeAsDouble);
        if (!splashLeft && engine::SceneManager::GetSceneByName("Splash") == nullptr) {
            // Start-up waits seconds of game time for the services; say what it cost.
            splashLeft = true;
            if (story)
                std::printf("[%7.1fs] services started, splash screen left\n",
                            engine::Time::unscaledTime);
        }
    }
    const engine::PrefsStore& store = session->store();
    progress.Clear();
    const int level = GameDataHandler::instance ? GameDataHandler::instance->GetCurrentLevel() : 0;
    const double simSeconds = engine::Time::unscaledTimeAsDouble;
    const double wallSeconds = Seconds(std::chrono::steady_clock::now() - wallStart);
    const double speed = wallSeconds > 0 ? simSeconds / wallSeconds : 0;
    const int accuracy =
        totals.shots > 0 ? (100 * totals.hits + totals.shots / 2) / totals.shots : 0;
    if (autoOptions.json) {
        const nlohmann::json j = {{"summary", true},
                                  {"won", bot.missionsWon()},
                                  {"lost", bot.missionsLost()},
                                  {"shots", totals.shots},
                                  {"hits", totals.hits},
                                  {"accuracy", accuracy},
                                  {"earnings", totals.earnings},
                                  {"nextLevel", level},
                                  {"saved", store.writeFailures() == 0},
                                  {"simSeconds", Rounded(simSeconds, 2)},
                                  {"wallSeconds", Rounded(wallSeconds, 3)},
                                  {"speed", Rounded(speed, 1)}};
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf("sniper: %.1f s simulated in %.2f s wall (%.0fx real time)\n", simSeconds,
                    wallSeconds, speed);
        std::printf(
            "sniper: %d won, %d lost, %d earned, %d hits (%d%%) of %d shots; next "
            "mission %d%s\n",
            bot.missionsWon(), bot.missionsLost(), totals.earnings, totals.hits, accuracy,
            totals.shots, level, store.writeFailures() > 0 ? " (NOT saved)" : "");
    }
    if (autoOptions.hash) {
        hash.Add(std::to_string(bot.missionsWon()) + " " + std::to_string(bot.missionsLost()) +
                 " " + std::to_string(bot.shotsFired()) + " " + std::to_string(level));
        hash.Add(std::to_string(frames));
        for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries())
            hash.Add(e.key + "\t" + engine::PrefTypeName(e.type) + "\t" + e.ValueText());
        if (!autoOptions.json) {
            std::printf("sniper: run hash %016llx (%d frames)\n",
                        static_cast<unsigned long long>(hash.value), frames);
            // Without the bot's commentary: what `sniper replay` of a recording ends with.
            std::printf(
                "sniper: game hash %016llx\n",
                static_cast<unsigned long long>(recorder ? recorder->hash() : fingerprint.Final()));
        }
    }
    std::string recordError;
    if (recorder) {
        engine::UiAutomation::Get()->onFeed = nullptr;
        if (!recorder->Finish(recordError))
            std::fprintf(stderr, "sniper: %s: %s\n", autoOptions.record.c_str(),
                         recordError.c_str());
    }
    std::fflush(stdout);

    int code = 0;
    const bool sceneFailed = engine::Application::quitRequested() &&
                             engine::Application::exitCode() == scenes::kSceneLoadFailedExitCode;
    if (sceneFailed) {
        // The scene's errors were logged as it failed; this is not a run that ran out of time.
        std::fprintf(stderr,
                     "sniper: stopped: a scene failed to load (its errors are above; `sniper "
                     "content check` lists them) with %d of %d missions played\n",
                     bot.missionsCompleted(), autoOptions.missions);
        code = 2;
    } else if (g_stopSignal != 0) {
        std::fprintf(stderr, "sniper: stopped by %s with %d of %d missions played\n",
                     g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM", bot.missionsCompleted(),
                     autoOptions.missions);
        code = 128 + g_stopSignal;
    } else if (!finished() && autoOptions.untilMission > 0) {
        std::fprintf(stderr,
                     "sniper: stopped after %.0f s of game time: mission %d did not end within "
                     "%g min (the cap, --minutes-per-mission) on the way to mission %d\n",
                     engine::Time::unscaledTimeAsDouble, level, autoOptions.minutesPerMission,
                     autoOptions.untilMission);
        code = 1;
    } else if (!finished()) {
        std::fprintf(stderr,
                     "sniper: stopped after %.0f s of game time: mission %d did not end within "
                     "%g min (the cap, --minutes-per-mission %g for %d missions) with %d of %d "
                     "missions played\n",
                     engine::Time::unscaledTimeAsDouble, bot.missionsCompleted() + 1,
                     autoOptions.minutesPerMission, autoOptions.minutesPerMission,
                     autoOptions.missions, bot.missionsCompleted(), autoOptions.missions);
        code = 1;
    }
    // Progress the player saw that is not in the file must never pass for a finished run.
    if (store.writeFailures() > 0) {
        std::fprintf(stderr,
                     "sniper: progress was NOT saved: %llu write%s to the store failed; the last: "
                     "%s\n",
                     static_cast<unsigned long long>(store.writeFailures()),
                     store.writeFailures() == 1 ? "" : "s", store.lastWriteFailure().c_str());
        if (code == 0) code = 3;
    }
    if (!recordError.empty() && code == 0) code = 3;
    // Shutting the world down folds the store's log into its file.
    session.reset();
    return code;
}

AutoOptions g_auto;

Registrar reg("auto", [](CLI::App& root, const GlobalOptions& options, std::function<int()>& run) {
    CLI::App* cmd =
        root.add_subcommand("auto", "play headless: the bot plays missions through the UI");
    cmd->add_option("--missions", g_auto.missions, "missions to play before stopping")
        ->type_name("N")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()))
        ->capture_default_str();
    cmd->add_option("--minutes-per-mission", g_auto.minutesPerMission,
                    "game time allowed per mission; the run stops, exit 1, once a mission has "
                    "gone on this long without ending")
        ->type_name("M")
        ->check(NumberAbove(0))
        ->capture_default_str();
    cmd->add_option("--fps", g_auto.fps, "simulated frames per second")
        ->type_name("F")
        ->check(NumberAbove(0))
        ->capture_default_str();
    cmd->add_option("--skill", g_auto.skill,
                    "how well the bot plays: novice, average or expert (docs/bot.md gives each "
                    "one's reaction, aim and settling times)")
        ->type_name("S")
        ->check(OneOf({"novice", "average", "expert"}))
        ->capture_default_str();
    cmd->add_option("--until-mission", g_auto.untilMission,
                    "play as a player would until this mission is won, each mission again after "
                    "a loss, instead of --missions missions won or lost")
        ->type_name("L")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    cmd->add_option("--attempts", g_auto.attempts,
                    "with --until-mission: stop once one mission was lost this many times in a "
                    "row")
        ->type_name("A")
        ->check(WholeNumber(1, 1000))
        ->capture_default_str();
    cmd->add_flag("--json", g_auto.json,
                  "print each mission and the summary as a JSON object per line");
    cmd->add_flag("--hash", g_auto.hash,
                  "print a hash of the mission lines, frame count and final store, and the game "
                  "hash a replay of the run ends with");
    cmd->add_option("--record", g_auto.record,
                    "write the bot's input to this recording file (`sniper replay` plays it)")
        ->type_name("FILE");
    cmd->footer(
        "Exit codes: 0 every mission played and saved, 1 stopped at the game-time cap, 2 the "
        "run cannot start or a scene failed to load, 3 progress could not be saved, 130/143 "
        "stopped by SIGINT/SIGTERM.");
    cmd->callback([&options, &run] { run = [&options] { return RunAuto(options, g_auto); }; });
    // `sniper play` and plain `sniper`: a window when there is a display, else headless;
    // `--window` tries the window whatever the environment says.
    static bool forceWindow = false;
    static std::string playRecord;
    CLI::App* play = root.add_subcommand("play", "play in a window (headless without a display)");
    play->add_flag("--window", forceWindow, "insist on the window: exit 2 when none can open");
    play->add_option("--record", playRecord,
                     "write the input (yours, or the bot's when headless) to this recording "
                     "file; `sniper replay` plays it")
        ->type_name("FILE");
    DefaultPlay() = [](const GlobalOptions& o) {
        std::string whyNot;
        const int code = PlayInWindow(o, whyNot, playRecord);
        if (code != kNoWindow) return code;
        if (forceWindow) {
            // Asked for a window: a bot playing on the player's save instead would change
            // progress nobody asked to change.
            std::fprintf(stderr,
                         "sniper: cannot play in a window: %s; nothing was played (`sniper auto` "
                         "plays headless)\n",
                         whyNot.c_str());
            return 2;
        }
        std::printf("sniper: %s, so the bot plays headless\n", whyNot.c_str());
        AutoOptions headless;
        headless.record = playRecord;
        return RunAuto(o, headless);
    };
    play->callback([&options, &run] { run = [&options] { return DefaultPlay()(options); }; });
});

}  // namespace
}  // namespace app
