#include "settings/VibrationOnClick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "settings/VibrationManager.h"

void VibrationOnClick::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    // Taps are not felt in this game; the hook asks the manager for the authored pattern, which
    // plays nothing, so turning taps on later is a change in the manager alone.
    button->onClick.AddListener(this, [this] {
        if (VibrationManager* manager = VibrationManager::instance.get())
            manager->VibrationOnClick(VibrationTypeIs);
    });
}
