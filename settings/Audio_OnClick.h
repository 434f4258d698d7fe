#pragma once

#include "engine/core/MonoBehaviour.h"
#include "settings/AudioEnums.h"

// Sits on a button and plays its click sound through the audio manager.
class Audio_OnClick : public engine::MonoBehaviour {
public:
    ClickType ClickSoundTypeIs = ClickType::BackBtn;

protected:
    void Start() override;
};
