#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/coro/Coroutine.h"

// Entry of the separate services test scene: starts the services, waits for them and opens
// "AdsTestingScene". Not part of the game's scene chain.
class StartingScript : public engine::MonoBehaviour {
protected:
    void Start() override;

private:
    engine::Coroutine Run();
};
