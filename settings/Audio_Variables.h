#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "settings/AudioEnums.h"

namespace engine {
class AudioSource;
}

// One named channel of the audio manager, authored in the first scene.
struct Audio_Variables {
    std::string name;
    engine::AudioClipPtr clip;
    float vloume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool awake = false;  // starts playing as soon as its player exists
    TypeOfAudio AudioType = TypeOfAudio::Sound;
    engine::Ref<engine::AudioSource> source;  // made by the manager when it is created
};
