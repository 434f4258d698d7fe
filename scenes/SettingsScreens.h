#pragma once

#include <string>

#include "settings/AudioEnums.h"

namespace engine {
class Button;
}

namespace scenes {

class SceneLayout;

// The toggle rows a settings screen carries under `rowsPath`: sound, music, vibration and picture
// quality, each a row with an on and an off button of which one shows. A row that a layout leaves
// out is simply not there; a new setting is one more row in the layout and one more line here.
void WireSettingsRows(SceneLayout& ui, const std::string& rowsPath);

// The click sound of a button, played through the audio manager.
void WireClickSound(engine::Button* button, ClickType type);

}  // namespace scenes
