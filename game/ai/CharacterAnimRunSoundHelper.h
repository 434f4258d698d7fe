#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Footsteps driven by a character's run animation: one pooled sound object per clip, played
// in turn.
class CharacterAnimRunSoundHelper : public engine::MonoBehaviour {
public:
    engine::Prefab AudioSourcePrefab;
    std::vector<engine::AudioClipPtr> RunnerSounds;
    std::vector<engine::Ref<engine::GameObject>> RunnerSoundsList;
    int IndexOfPool = 0;

    void CreateRunnerSound();

protected:
    void Start() override;
};
