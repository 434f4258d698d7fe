#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// Opens and closes a settings screen over the menu. The screen's own rows (volume, vibration)
// keep themselves up to date each time it opens.
class SettingsScreen : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Screen;
    engine::Ref<engine::Button> OpenBtn;
    engine::Ref<engine::Button> CloseBtn;

    void Open();
    void Close();

protected:
    void Awake() override;
};
