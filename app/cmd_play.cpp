// `sniper auto` and the default `sniper`: play the game headless with the bot, printing
// progress, on the simulated clock.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/WindowPlay.h"
#include "common/GameDataHandler.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"
#include "frontend/HeadlessBot.h"

namespace app {
std::function<int(const GlobalOptions&)>& DefaultPlay();

namespace {

struct AutoOptions {
    int missions = 3;
    // Game time a mission may take before the run counts as stuck; the run's cap is this times
    // the missions asked for, so a long run is never cut short by a cap meant for a short one.
    double minutesPerMission = 10.0;
    bool hash = false;
};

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

int RunAuto(const GlobalOptions& options, const AutoOptions& autoOptions) {
    StopSignals signals;
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    if (!session) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    std::printf("sniper: headless play, data in %s\n", session->dataFolder().string().c_str());
    std::fflush(stdout);
    // Building a map's navigation mesh is most of a start; keep it for the next one.
    engine::NavMeshBuilder::SetDiskCacheFolder(session->dataFolder() / "navmesh");
    RunHash hash;
    int frames = 0;
    frontend::HeadlessBot bot([&hash](const std::string& line) {
        char stamp[32];
        std::snprintf(stamp, sizeof(stamp), "[%7.1fs] ", engine::Time::unscaledTime);
        hash.Add(stamp + line);
        std::printf("%s%s\n", stamp, line.c_str());
        std::fflush(stdout);
    });
    engine::World& world = session->world();
    session->Start();
    const double limit = autoOptions.minutesPerMission * 60.0 * autoOptions.missions;
    bool splashLeft = false;
    // A mission counts once its end screen was left and its rewards were credited.
    while (!engine::Application::quitRequested() && g_stopSignal == 0 &&
           bot.missionsCompleted() < autoOptions.missions &&
           engine::Time::unscaledTimeAsDouble < limit) {
        world.Step();
        bot.Act();
        ++frames;
        if (!splashLeft && engine::SceneManager::GetSceneByName("Splash") == nullptr) {
            // Start-up waits seconds of game time for the services; say what it cost.
            splashLeft = true;
            std::printf("[%7.1fs] services started, splash screen left\n",
                        engine::Time::unscaledTime);
        }
    }
    const engine::PrefsStore& store = session->store();
    const int level = GameDataHandler::instance ? GameDataHandler::instance->GetCurrentLevel() : 0;
    std::printf("sniper: %d won, %d lost, %d shots; next mission %d%s\n", bot.missionsWon(),
                bot.missionsLost(), bot.shotsFired(), level,
                store.writeFailures() > 0 ? " (NOT saved)" : "");
    if (autoOptions.hash) {
        hash.Add(std::to_string(bot.missionsWon()) + " " + std::to_string(bot.missionsLost()) +
                 " " + std::to_string(bot.shotsFired()) + " " + std::to_string(level));
        hash.Add(std::to_string(frames));
        for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries())
            hash.Add(e.key + "\t" + engine::PrefTypeName(e.type) + "\t" + e.ValueText());
        std::printf("sniper: run hash %016llx (%d frames)\n",
                    static_cast<unsigned long long>(hash.value), frames);
    }
    std::fflush(stdout);

    int code = 0;
    if (g_stopSignal != 0) {
        std::fprintf(stderr, "sniper: stopped by %s with %d of %d missions played\n",
                     g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM", bot.missionsCompleted(),
                     autoOptions.missions);
        code = 128 + g_stopSignal;
    } else if (bot.missionsCompleted() < autoOptions.missions) {
        std::fprintf(stderr,
                     "sniper: stopped after %.0f s of game time (the cap, --minutes-per-mission "
                     "%g for %d missions) with %d of %d missions played\n",
                     engine::Time::unscaledTimeAsDouble, autoOptions.minutesPerMission,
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
    // Shutting the world down folds the store's log into its file.
    session.reset();
    return code;
}

AutoOptions g_auto;

// CLI11's range checks print their bounds with every digit of a double; say it plainly.
CLI::Validator Positive(bool whole) {
    return CLI::Validator(
        [whole](std::string& text) -> std::string {
            try {
                size_t used = 0;
                const double v =
                    whole ? static_cast<double>(std::stol(text, &used)) : std::stod(text, &used);
                if (used == text.size() && (whole ? v >= 1 : v > 0)) return {};
            } catch (const std::exception&) {
            }
            return std::string(whole ? "must be a whole number of 1 or more"
                                     : "must be a number above 0") +
                   ", got \"" + text + "\"";
        },
        whole ? "N>=1" : "X>0");
}

Registrar reg("auto", [](CLI::App& root, const GlobalOptions& options, std::function<int()>& run) {
    CLI::App* cmd =
        root.add_subcommand("auto", "play headless: the bot plays missions through the UI");
    cmd->add_option("--missions", g_auto.missions, "missions to play before stopping")
        ->check(Positive(true))
        ->capture_default_str();
    cmd->add_option("--minutes-per-mission", g_auto.minutesPerMission,
                    "game time allowed per mission asked for; the run stops, exit 1, once "
                    "missions x this much game time has passed")
        ->check(Positive(false))
        ->capture_default_str();
    cmd->add_flag("--hash", g_auto.hash,
                  "print a hash of the mission lines, frame count and final store");
    cmd->footer(
        "Exit codes: 0 every mission played and saved, 1 stopped at the game-time cap, 2 the "
        "run cannot start, 3 progress could not be saved, 130/143 stopped by SIGINT/SIGTERM.");
    cmd->callback([&options, &run] { run = [&options] { return RunAuto(options, g_auto); }; });
    // `sniper play` and plain `sniper`: a window when there is a display, else headless;
    // `--window` tries the window whatever the environment says.
    static bool forceWindow = false;
    CLI::App* play = root.add_subcommand("play", "play in a window (headless without a display)");
    play->add_flag("--window", forceWindow, "open the window even when no display is named");
    DefaultPlay() = [](const GlobalOptions& o) {
        if (forceWindow || DisplayAvailable()) {
            const int code = PlayInWindow(o);
            if (code != kNoWindow) return code;
        }
        return RunAuto(o, AutoOptions{});
    };
    play->callback([&options, &run] { run = [&options] { return DefaultPlay()(options); }; });
});

}  // namespace
}  // namespace app
