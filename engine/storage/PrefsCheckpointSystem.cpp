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
    // The game goes on after a load: fold the log without waiting for the disk.
    PlayerPrefs::store().RequestCheckpoint();
    ++checkpoints_;
}

void PrefsCheckpointSystem::Checkpoint() {
    PlayerPrefs::store().Checkpoint();
    ++checkpoints_;
}

}  // namespace engine
