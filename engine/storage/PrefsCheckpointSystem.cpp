#include "engine/storage/PrefsCheckpointSystem.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"

namespace engine {

void PrefsCheckpointSystem::OnApplicationPause(bool paused) {
    if (paused) Checkpoint();
}

void PrefsCheckpointSystem::OnApplicationQuit() {
    Checkpoint();
}

void PrefsCheckpointSystem::OnSceneLoaded(Scene&, LoadSceneMode) {
    Checkpoint();
}

void PrefsCheckpointSystem::Checkpoint() {
    PlayerPrefs::store().Checkpoint();
    ++checkpoints_;
}

}  // namespace engine
