#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The mission screen: the next mission's number and Play, which starts it after a short
// loading pause and, every few levels, an interstitial.
class MissionScreenHandler : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> MainMenu_MainCanvas;
    engine::Ref<engine::Button> BtnPlay;
    engine::Ref<engine::Text> MissionNumber;

    void PlayButton();
    void SetShowCaseOnFile();
    void ShowPlayBtnAds();

    // "MISSION : 07": at least two digits.
    static std::string FormatMissionNumber(int Level);

protected:
    void Awake() override;
    void Start() override;

private:
    void WireButtons();
    bool wired_ = false;
    engine::Coroutine PlayAfterLoading();
    bool starting_ = false;
};
