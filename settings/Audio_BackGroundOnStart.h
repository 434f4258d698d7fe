#pragma once

#include "engine/core/MonoBehaviour.h"
#include "settings/AudioEnums.h"

// The scene-side binding of the background music: a scene that wants its own track carries one
// of these, and the manager that outlives the scenes switches to it.
class Audio_BackGroundOnStart : public engine::MonoBehaviour {
public:
    BackGroundType BackGround = BackGroundType::MenuIntro;

protected:
    void Start() override;
};
