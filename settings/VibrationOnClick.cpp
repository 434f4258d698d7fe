#include "settings/VibrationOnClick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "settings/VibrationManager.h"

void VibrationOnClick::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    button->onClick.AddListener(this, [] {
        if (!VibrationManager::instance) return;
    });
}
