// `sniper auto` and the default `sniper`: play the game headless with the bot, printing
// progress, on the simulated clock.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/WindowPlay.h"
#include "common/GameDataHandler.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "frontend/HeadlessBot.h"

namespace app {
std::function<int(const GlobalOptions&)>& DefaultPlay();

namespace {

struct AutoOptions {
    int missions = 3;
    double maxMinutes = 20.0;  // of game time; a stuck run ends instead of spinning forever
};

int RunAuto(const GlobalOptions& options, const AutoOptions& autoOptions) {
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    if (!session) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    std::printf("sniper: headless play, data in %s\n", session->dataFolder().string().c_str());
    frontend::HeadlessBot bot([](const std::string& line) {
        std::printf("[%7.1fs] %s\n", engine::Time::unscaledTime, line.c_str());
        std::fflush(stdout);
    });
    engine::World& world = session->world();
    session->Start();
    const double limit = autoOptions.maxMinutes * 60.0;
    while (!engine::Application::quitRequested() && bot.missionsFinished() < autoOptions.missions &&
           engine::Time::unscaledTimeAsDouble < limit) {
        world.Step();
        bot.Act();
    }
    // Give the last mission's way back to the menu time to finish, so its progress is kept.
    for (int i = 0; i < 400 && !engine::Application::quitRequested(); ++i)
        world.Step();
    const int level = GameDataHandler::instance ? GameDataHandler::instance->GetCurrentLevel() : 0;
    std::printf("sniper: %d won, %d lost, %d shots; next mission %d\n", bot.missionsWon(),
                bot.missionsLost(), bot.shotsFired(), level);
    if (bot.missionsFinished() < autoOptions.missions) {
        std::fprintf(
            stderr, "sniper: stopped after %.0f s of game time with %d of %d missions played\n",
            engine::Time::unscaledTimeAsDouble, bot.missionsFinished(), autoOptions.missions);
        return 1;
    }
    return 0;
}

AutoOptions g_auto;

Registrar reg("auto", [](CLI::App& root, const GlobalOptions& options, std::function<int()>& run) {
    CLI::App* cmd =
        root.add_subcommand("auto", "play headless: the bot plays missions through the UI");
    cmd->add_option("--missions", g_auto.missions, "missions to play before stopping")
        ->check(CLI::PositiveNumber);
    cmd->add_option("--max-minutes", g_auto.maxMinutes, "stop after this much game time");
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
