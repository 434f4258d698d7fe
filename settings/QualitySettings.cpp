/*
 * Lets the player switch picture quality with two buttons, of which one shows at a time. A click
 * stores the level and calls ShowButtons, which reads the choice back from the store instead of
 * keeping a copy.
 */
#include "settings/QualitySettings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "settings/QualityPreference.h"

namespace {
void Show(engine::Button* button, bool visible) {
    if (button != nullptr) button->gameObject()->SetActive(visible);
}
}  // namespace

void QualitySettings::ShowButtons() {
    const bool high = QualityPreference::Load() == QualityPreference::Level::High;
    Show(HighBtn.get(), !high);
    Show(LowBtn.get(), high);
}

void QualitySettings::Start() {
    auto hook = [this](engine::Button* button, QualityPreference::Level level) {
        if (button == nullptr) return;
        // The level is captured by value because hook's parameter is gone when the click arrives.
        button->onClick.AddListener(this, [this, level] {
            QualityPreference::Store(level);
            ShowButtons();
        });
    };
    hook(HighBtn.get(), QualityPreference::Level::High);
    hook(LowBtn.get(), QualityPreference::Level::Low);
    ShowButtons();
}

// Another run (or `prefs set`) may have changed the store since the screen was last open.
void QualitySettings::OnEnable() {
    ShowButtons();
}
