#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

class AiScriptBase;

// Sits on every collider of an agent's body; a shot finds the agent through it.
class AiHitBox : public engine::MonoBehaviour {
public:
    bool IsHead = false;
    engine::Ref<AiScriptBase> myAi;  // filled in at set-up
};
