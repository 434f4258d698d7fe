// `sniper auto` and the default `sniper`: play the game headless with the bot, printing
// progress, on the simulated clock.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "common/GameDataHandler.h"
#include "engine/core/Application.h"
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
    double maxMinutes = 20.0;  // of game time; a stuck run ends instead of spinning forever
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

int RunAuto(const GlobalOptions& options, const AutoOptions& autoOptions) {
    std::string error;
    std::unique_ptr<GameSession> session = GameSession::Open(options, error);
    if (!session) {
        std::fprintf(stderr, "sniper: %s\n", error.c_str());
        return 2;
    }
    std::printf("sniper: headless play, data in %s\n", session->dataFolder().string().c_str());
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
    const double limit = autoOptions.maxMinutes * 60.0;
    while (!engine::Application::quitRequested() && bot.missionsFinished() < autoOptions.missions &&
           engine::Time::unscaledTimeAsDouble < limit) {
        world.Step();
        bot.Act();
        ++frames;
    }
    // Give the last mission's way back to the menu time to finish, so its progress is kept.
    for (int i = 0; i < 400 && !engine::Application::quitRequested(); ++i, ++frames)
        world.Step();
    const int level = GameDataHandler::instance ? GameDataHandler::instance->GetCurrentLevel() : 0;
    std::printf("sniper: %d won, %d lost, %d shots; next mission %d\n", bot.missionsWon(),
                bot.missionsLost(), bot.shotsFired(), level);
    if (autoOptions.hash) {
        hash.Add(std::to_string(bot.missionsWon()) + " " + std::to_string(bot.missionsLost()) +
                 " " + std::to_string(bot.shotsFired()) + " " + std::to_string(level));
        hash.Add(std::to_string(frames));
        for (const engine::PrefsEntry& e : engine::PlayerPrefs::store().Entries())
            hash.Add(e.key + "\t" + engine::PrefTypeName(e.type) + "\t" + e.ValueText());
        std::printf("sniper: run hash %016llx (%d frames)\n",
                    static_cast<unsigned long long>(hash.value), frames);
    }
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
    cmd->add_flag("--hash", g_auto.hash,
                  "print a hash of the mission lines, frame count and final store");
    cmd->callback([&options, &run] { run = [&options] { return RunAuto(options, g_auto); }; });
    DefaultPlay() = [](const GlobalOptions& o) {
        if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)
            std::puts("sniper: the window front end is not built yet; playing headless instead.");
        return RunAuto(o, AutoOptions{});
    };
});

}  // namespace
}  // namespace app
