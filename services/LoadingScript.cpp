/*
 * Animates a fill image, a slider and a percentage text towards full at a pace chosen from
 * AllSDKInitialized. Start empties them, then Update advances each from its own value, so any of
 * the three may be unassigned. The bar shows elapsed time, not measured progress.
 */
#include "services/LoadingScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/PluginsInitializerScript.h"
#include "services/SDKManager.h"

namespace NorvaneMediation {

namespace {
// The cap keeps the last step from overshooting: 0.99 at rate 1 with a 0.02 s frame gives 1.0, not
// 1.01.
float Toward(float value, float rate) {
    return std::min(1.0f, value + rate * engine::Time::deltaTime);
}
}  // namespace

void LoadingScript::Awake() {
    if (!Instance) Instance = this;
}

void LoadingScript::Start() {
    if (LoadingFillImage) LoadingFillImage->SetFillAmount(0.0f);
    if (LoadingFillSlider) LoadingFillSlider->SetValue(0.0f);
    LoadingTextValue = 0.0f;
    if (LoadingText) LoadingText->text = "0%";
}

void LoadingScript::Update() {
    SDKManager* root = SDKManager::Instance.get();
    PluginsInitializerScript* states = root ? root->pluginsInitializerScript.get() : nullptr;
    if (states == nullptr) return;
    // Share of the bar per second: 0.1 takes ten seconds from empty, 1.0 takes one. Other states
    // leave 0, and the bar holds.
    float rate = 0.0f;
    if (states->AllSDKInitialized == InitializationProcess::InProgress) rate = 0.1f;
    if (states->AllSDKInitialized == InitializationProcess::Successfull) rate = 1.0f;
    if (rate == 0.0f) return;
    if (LoadingFillImage && LoadingFillImage->fillAmount() < 1.0f)
        LoadingFillImage->SetFillAmount(Toward(LoadingFillImage->fillAmount(), rate));
    if (LoadingFillSlider && LoadingFillSlider->value() < 1.0f)
        LoadingFillSlider->SetValue(Toward(LoadingFillSlider->value(), rate));
    if (LoadingText && LoadingTextValue < 1.0f) {
        LoadingTextValue = Toward(LoadingTextValue, rate);
        char label[16];
        std::snprintf(label, sizeof label, "%02d%%",
                      static_cast<int>(std::lround(LoadingTextValue * 100.0f)));
        LoadingText->text = label;
    }
}

}  // namespace NorvaneMediation
