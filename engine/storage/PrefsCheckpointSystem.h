#pragma once

#include "engine/core/WorldSystem.h"

namespace engine {

// Folds the store's write-ahead log into its main file at the moments a phone may stop the
// game for good: when it is paused and when it quits (waiting for the disk), and after each
// scene load (on the store's background thread). Commits are
// already durable without it; this keeps the log short and the main file complete on its own.
// The app adds it to the world.
class PrefsCheckpointSystem : public WorldSystem {
public:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode) override;

    int checkpoints() const { return checkpoints_; }

private:
    void Checkpoint();
    int checkpoints_ = 0;
};

}  // namespace engine
