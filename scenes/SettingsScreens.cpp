/*
 * Fills a settings screen's rows with behaviour: it adds the settings components to the rows
 * object, hands each its on and off buttons, then gives the found buttons a click sound. The rows
 * object itself must exist, or the lookup fails the scene's load; buttons and the quality row are
 * optional and simply stay null.
 */
#include "scenes/SettingsScreens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "scenes/SceneWiring.h"
#include "settings/Audio_OnClick.h"
#include "settings/QualitySettings.h"
#include "settings/VibrationSettings.h"
#include "settings/VolumeSettings.h"

namespace scenes {

void WireSettingsRows(SceneLayout& ui, const std::string& rowsPath) {
    engine::GameObject* rows = ui.FindGameObject(rowsPath);
    if (rows == nullptr) return;
    // The path is joined from three parts, so "SoundRow" and "SoundBtnOn" under "Rows" give
    // "Rows/SoundRow/SoundBtnOn". An absent button comes back null without failing the load.
    auto button = [&](const char* row, const char* name) {
        return ui.FindOptional<engine::Button>(rowsPath + "/" + row + "/" + name);
    };
    auto* volume = rows->AddComponent<VolumeSettings>();
    volume->SoundBtnOn = button("SoundRow", "SoundBtnOn");
    volume->SoundBtnOff = button("SoundRow", "SoundBtnOff");
    volume->MusicBtnOn = button("MusicRow", "MusicBtnOn");
    volume->MusicBtnOff = button("MusicRow", "MusicBtnOff");
    auto* vibration = rows->AddComponent<VibrationSettings>();
    vibration->OnBtn = button("VibrationRow", "VibrationOnBtn");
    vibration->OffBtn = button("VibrationRow", "VibrationOffBtn");
    // One toggle per setting: the button that would change nothing is not shown at all.
    vibration->ShouldTurnOffObject = true;
    // The picture quality is a row of the menu's settings only; the pause screen has none.
    QualitySettings* quality = nullptr;
    if (ui.OptionalGameObject(rowsPath + "/QualityRow") != nullptr) {
        quality = rows->AddComponent<QualitySettings>();
        quality->HighBtn = button("QualityRow", "QualityHighBtn");
        quality->LowBtn = button("QualityRow", "QualityLowBtn");
    }
    for (engine::Button* b :
         {volume->SoundBtnOn.get(), volume->SoundBtnOff.get(), volume->MusicBtnOn.get(),
          volume->MusicBtnOff.get(), vibration->OnBtn.get(), vibration->OffBtn.get(),
          quality ? quality->HighBtn.get() : nullptr, quality ? quality->LowBtn.get() : nullptr})
        WireClickSound(b, ClickType::Settings_Pause);
}

void WireClickSound(engine::Button* button, ClickType type) {
    // Absent optional buttons arrive here as null, so callers need no check of their own.
    if (button == nullptr) return;
    // A second call for the same button would add a second component, so wire each button once.
    button->gameObject()->AddComponent<Audio_OnClick>()->ClickSoundTypeIs = type;
}

}  // namespace scenes
