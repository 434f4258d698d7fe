/*
 * Switches sound and music by setting the audio manager's volumes to 1 or kSilent, then shows
 * whichever button would reverse the current state. The volumes live in the manager and no copy is
 * kept here, so ShowButtons reads them again after each click and each time the screen is enabled.
 */
#include "settings/VolumeSettings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "settings/Audio_Manager.h"

namespace {
// Off is this small positive value, not zero; the <= tests in ShowButtons count both as off.
constexpr float kSilent = 0.0001f;

void Show(engine::Button* button, bool visible) {
    if (button != nullptr) button->gameObject()->SetActive(visible);
}
}  // namespace

void VolumeSettings::ShowButtons() {
    Audio_Manager* manager = Audio_Manager::instance.get();
    if (manager == nullptr) return;
    const bool soundOff = manager->SoundSliderValue <= kSilent;
    const bool musicOff = manager->MusicSliderValue <= kSilent;
    Show(SoundBtnOn.get(), soundOff);
    Show(SoundBtnOff.get(), !soundOff);
    Show(MusicBtnOn.get(), musicOff);
    Show(MusicBtnOff.get(), !musicOff);
}

void VolumeSettings::Awake() {
    // The manager must exist by now: without one no click is hooked up, and OnEnable only
    // refreshes visibility.
    if (!Audio_Manager::instance) return;
    ShowButtons();
    auto hook = [this](engine::Button* button, bool music, float value) {
        if (button == nullptr) return;
        button->onClick.AddListener(this, [this, music, value] {
            Audio_Manager* manager = Audio_Manager::instance.get();
            if (manager == nullptr) return;
            music ? manager->SetMusicValue(value) : manager->SetSoundValue(value);
            ShowButtons();
        });
    };
    hook(SoundBtnOn.get(), false, 1.0f);
    hook(SoundBtnOff.get(), false, kSilent);
    hook(MusicBtnOn.get(), true, 1.0f);
    hook(MusicBtnOff.get(), true, kSilent);
}

// The pause screen and the menu's settings show the same volumes; whichever changed them last,
// a screen that opens again shows them as they are.
void VolumeSettings::OnEnable() {
    ShowButtons();
}
