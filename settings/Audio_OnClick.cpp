#include "settings/Audio_OnClick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "settings/Audio_Manager.h"

void Audio_OnClick::Start() {
    if (!Audio_Manager::instance) return;
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    button->onClick.AddListener(this, [this] {
        // The manager may have gone with its scene since the hook was added.
        if (Audio_Manager* manager = Audio_Manager::instance.get())
            manager->OnClickSound(ClickSoundTypeIs);
    });
}
