#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One stat bar of the shop: a number with "%", a main bar and an overlay bar behind it that
// shows the next upgrade step or, when comparing, the better of two items. Bars ease toward
// their values every frame. The same bar may be drawn on several screens, so the widgets are
// arrays.
class ShopInfoHolder : public engine::MonoBehaviour {
public:
    float InfoTextValue = 0.0f;  // the number shown
    std::vector<engine::Ref<engine::Text>> InfoText;
    engine::Color InfoTextColorUpgrading = engine::Color(0.2f, 0.85f, 0.3f, 1.0f);
    engine::Color InfoTextColorComparing = engine::Color(0.9f, 0.25f, 0.2f, 1.0f);
    engine::Color InfoTextColorNormal = engine::Color::white;
    engine::Color InfoTextColor = engine::Color::white;
    float InfoFillerValue = 0.0f;  // 0..1
    std::vector<engine::Ref<engine::Image>> InfoFillerImage;
    float UpgradeInfoFillerValue = 0.0f;  // 0..1
    std::vector<engine::Ref<engine::Image>> UpgradeInfoFillerImage;
    float LerpTimer = 6.0f;  // easing speed, per second
    bool ShowUpgradeFillerValue = false;
    engine::Color UpgradeFillerColorUpgrading = engine::Color(0.2f, 0.85f, 0.3f, 1.0f);
    engine::Color UpgradeFillerColorComparing = engine::Color(0.9f, 0.25f, 0.2f, 1.0f);
    engine::Color UpgradeFillerColor = engine::Color(0.2f, 0.85f, 0.3f, 1.0f);

    // `first` is the equipped item's rating (comparing) or the current one; `second` the viewed
    // item's or the next step's. When comparing and the equipped item is the better one, the
    // overlay shows the equipped value in the comparing colour above the viewed item's bar.
    void SetValues(float first, float second, bool showOverlay, bool compare);

    // Current drawn fills (for tests and the bot: what a player sees).
    float shownFill() const { return shownFill_; }
    float shownOverlayFill() const { return shownOverlay_; }

protected:
    void Update() override;

private:
    float shownFill_ = 0.0f;
    float shownOverlay_ = 0.0f;
    float writtenValue_ = 0.0f;
    bool textWritten_ = false;
};
