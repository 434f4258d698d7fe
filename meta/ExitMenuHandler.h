#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The exit confirmation. The system back key opens and closes the dialog; Yes quits.
class ExitMenuHandler : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> ExitYesBtn;
    engine::Ref<engine::Button> ExitNoBtn;           // may be unset
    engine::Ref<engine::GameObject> ExitDialogBase;  // may be unset: then only Yes is wired

    void SetExitDialog(bool Value);

protected:
    void Start() override;
    void Update() override;
};
