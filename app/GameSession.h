#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Commands.h"

namespace engine {
class DesktopPlatform;
class EventLog;
class PrefsStore;
class World;
}  // namespace engine
namespace sdk::sim {
class SimSdks;
}

namespace app {

// Everything a run of the game needs around the world: validated content, the player's store
// in the data folder, the simulation profile, the event log and the platform services. Opening
// fails with a message (and the caller exits non-zero) rather than starting on a reset store.
class GameSession {
public:
    ~GameSession();

    // Returns null and writes the reason to `error` when the run cannot start.
    static std::unique_ptr<GameSession> Open(const GlobalOptions& options, std::string& error);

    engine::World& world() { return *world_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    const engine::PrefsStore& store() const { return *store_; }
    // The desktop platform services (dialogs, toasts, addresses) the front end shows.
    engine::DesktopPlatform* platform() { return platform_.get(); }
    // Loads the first scene of the build.
    void Start();

private:
    GameSession() = default;

    std::filesystem::path dataFolder_;
    std::unique_ptr<engine::PrefsStore> store_;
    std::unique_ptr<engine::EventLog> log_;
    std::unique_ptr<engine::DesktopPlatform> platform_;
    std::unique_ptr<sdk::sim::SimSdks> sdks_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace app
