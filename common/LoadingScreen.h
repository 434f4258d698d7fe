#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The full-screen loading overlay. It persists across scene loads and stays up while a scene
// changes; the next scene hides it when it is ready.
class LoadingScreen : public engine::MonoBehaviour {
public:
    static inline engine::Ref<LoadingScreen> instance;
    engine::Ref<engine::GameObject> LoadScreenObject;

    // Shows or hides the overlay after `Delay` seconds of game time; nothing without an overlay.
    static void SetActive(bool Value, float Delay);

    void TurnOnLoadScreen();
    void TurnOffLoadScreen();
    bool isShowing() const;

protected:
    void Awake() override;
};
