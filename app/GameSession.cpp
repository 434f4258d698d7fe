/*
 * Brings up what a run of the game needs and takes it down again in reverse. Opening checks the
 * content and the simulation profile before it touches the data folder, then sets up store, log,
 * world, platform and SDKs in that order, since later ones are built from earlier ones. Several
 * are published through static Install calls while the session keeps ownership, so it has to
 * outlive their use.
 */
#include "app/GameSession.h"

#include "common/GameEnums.h"
#include "engine/content/ContentError.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DesktopPlatformSystem.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulationProfile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsCheckpointSystem.h"
#include "engine/storage/PrefsStore.h"
#include "game/core/StoredProgressCheck.h"
#include "scenes/ContentValidation.h"
#include "scenes/SceneBuilders.h"
#include "sdk/Sdks.h"
#include "sdk/sim/SimSdks.h"

namespace app {

// The world goes first, as its systems refer to the platform. Each global is cleared before the
// object behind it is freed; platform, log and store follow after this body. A session that failed
// half way has no world yet, hence the test.
GameSession::~GameSession() {
    if (world_) world_->Shutdown();
    world_.reset();
    sdk::Sdks::Uninstall();
    sdks_.reset();
    engine::Platform::Uninstall();
    engine::EventLog::Install(nullptr);
    engine::PlayerPrefs::Install(nullptr);
}

std::unique_ptr<GameSession> GameSession::Open(const GlobalOptions& options, std::string& error) {
    engine::Debug::SetMinimumLevel(options.verbose ? engine::LogLevel::Verbose
                                                   : engine::LogLevel::Warning);
    engine::content::ContentErrors errors;
    if (!scenes::LoadCheckedContent(errors)) {
        error = "the game's content has errors:\n" + errors.ToString();
        return nullptr;
    }
    auto profile = engine::LoadSimulationProfile(options.profile, errors);
    if (!profile) {
        error = "the simulation profile has errors:\n" + errors.ToString();
        return nullptr;
    }

    // The constructor is private, which std::make_unique cannot reach. From here on an early
    // return runs the destructor, which clears whatever was installed so far.
    std::unique_ptr<GameSession> s(new GameSession());
    s->dataFolder_ = engine::ResolveDataFolder(options.dataDir);
    auto opened = engine::PrefsStore::Open(s->dataFolder_);
    if (!opened.ok()) {
        error = opened.error.message();
        return nullptr;
    }
    // An empty string means no damage. The check comes before the store is installed, so the game
    // does not start on progress that fails it.
    if (std::string damage = StoredProgressCheck::Damage(*opened.store); !damage.empty()) {
        error = engine::PrefsError{engine::PrefsError::Kind::Damaged, opened.store->file(),
                                   std::move(damage)}
                    .message();
        return nullptr;
    }
    s->store_ = std::move(opened.store);
    engine::PlayerPrefs::Install(s->store_.get());

    std::string logError;
    s->log_ = engine::EventLog::Open(s->dataFolder_ / engine::EventLog::kFileName, logError);
    if (!s->log_) {
        error = "cannot write the event log: " + logError;
        return nullptr;
    }
    engine::EventLog::Install(s->log_.get());

    engine::WorldConfig config;
    config.seed = options.seed;
    // 60 frames per second give a step of 1/60 s; zero or less keeps the world's default instead
    // of dividing by zero.
    if (options.fps > 0) config.frameTime = 1.0 / options.fps;
    s->world_ = std::make_unique<engine::World>(config);
    // A seeded run sees the same date whatever day it is run on.
    if (profile->device.dateTime)
        engine::DeviceClock::StartAt(*profile->device.dateTime);
    else
        engine::DeviceClock::Reset();
    // The profile is handed over here, so its date is read above and the SDKs below ask the
    // platform for it.
    s->platform_ = std::make_unique<engine::DesktopPlatform>(std::move(*profile), s->log_.get(),
                                                             s->dataFolder_);
    engine::Platform::Install(s->platform_->services());
    s->sdks_ =
        std::make_unique<sdk::sim::SimSdks>(s->platform_->profile(), s->log_.get(), s->dataFolder_);
    sdk::Sdks::Install(s->sdks_->services());
    s->world_->AddSystem<engine::DesktopPlatformSystem>(*s->platform_);
    s->world_->AddSystem<engine::PrefsCheckpointSystem>();
    scenes::RegisterScenes();
    return s;
}

void GameSession::Start() {
    engine::SceneManager::LoadScene(ToInt(SceneNames::Splash));
}

}  // namespace app
