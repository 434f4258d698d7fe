#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The sound and music on/off buttons of a settings screen: the "on" button shows while the
// volume is off, and the other way round.
class VolumeSettings : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> SoundBtnOn;
    engine::Ref<engine::Button> SoundBtnOff;
    engine::Ref<engine::Button> MusicBtnOn;
    engine::Ref<engine::Button> MusicBtnOff;

    // Shows the buttons for the manager's current volumes.
    void ShowButtons();

protected:
    void Awake() override;
    void OnEnable() override;
};
