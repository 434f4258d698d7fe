/*
 * Shows a slider's value as text, polling each Update and formatting again only when the value
 * differs from the last one shown.
 */
#include "settings/SliderValueText.h"

#include <cstdio>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void SliderValueText::OnEnable() {
    hasShown_ = false;
    if (engine::Slider* s = ValueSlider.get()) Show(s->value());
}

void SliderValueText::Update() {
    engine::Slider* s = ValueSlider.get();
    if (s == nullptr) return;
    if (!hasShown_ || s->value() != shown_) Show(s->value());
}

void SliderValueText::Show(float value) {
    shown_ = value;
    hasShown_ = true;
    engine::Text* t = ValueText.get();
    if (t == nullptr) return;
    char buffer[32];
    // With Decimals at 2, 0.456 becomes "0.46"; a negative Decimals counts as 0.
    std::snprintf(buffer, sizeof buffer, "%.*f", Decimals < 0 ? 0 : Decimals,
                  static_cast<double>(value));
    t->text = buffer;
}
