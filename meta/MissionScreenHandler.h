#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The mission screen's Play: shows the next mission's number and starts it after a short
// loading pause.
class MissionScreenHandler : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> MainMenu_MainCanvas;
    engine::Ref<engine::Button> BtnPlay;
    engine::Ref<engine::Text> MissionNumber;

    void PlayButton();
    void ShowPlayBtnAds();

protected:
    void Start() override;

private:
    engine::Coroutine PlayAfterLoading();
    bool starting_ = false;
};
