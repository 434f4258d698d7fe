/*
 * Draws a rating from 0 to 100 as a number and two bars. SetValues only stores targets and
 * colours; Update writes them to the widgets and eases the drawn fills toward them, so a caller
 * sets values once per view change.
 */
#include "meta/ShopInfoHolder.h"

#include <algorithm>

#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/HeaderManager.h"

void ShopInfoHolder::SetValues(float first, float second, bool showOverlay, bool compare) {
    InfoTextValue = first;
    InfoTextColor = InfoTextColorNormal;
    UpgradeFillerColor = UpgradeFillerColorUpgrading;
    InfoFillerValue = first / 100.0f;
    UpgradeInfoFillerValue = second / 100.0f;
    ShowUpgradeFillerValue = showOverlay;
    if (!compare) return;
    InfoTextValue = second;
    InfoTextColor = InfoTextColorUpgrading;
    // The longer bar goes to the overlay. Equipped 80 against viewed 60 gives number 60, main bar
    // 0.6 and overlay 0.8 in the comparing colour; 60 against 80 shows 80 and keeps the upgrading
    // colour.
    if (first > second) {
        UpgradeInfoFillerValue = first / 100.0f;
        UpgradeFillerColor = UpgradeFillerColorComparing;
        InfoFillerValue = second / 100.0f;
        InfoTextColor = InfoTextColorComparing;
    }
}

void ShopInfoHolder::Update() {
    // At 60 frames a second and speed 6, k is 0.1, a tenth of the remaining gap. The clamp makes a
    // long frame land on the target, not past it.
    const float k = std::clamp(engine::Time::deltaTime * LerpTimer, 0.0f, 1.0f);
    // The number changes only when a view changes; writing it every frame would allocate.
    if (!textWritten_ || writtenValue_ != InfoTextValue) {
        const std::string shown = HeaderManager::FormatGeneral(InfoTextValue) + "%";
        for (auto& t : InfoText)
            UiUtil::SetText(t, shown);
        writtenValue_ = InfoTextValue;
        textWritten_ = true;
    }
    for (auto& t : InfoText)
        UiUtil::SetColor(t.get(), InfoTextColor);
    shownFill_ = engine::Mathf::Lerp(shownFill_, InfoFillerValue, k);
    for (auto& image : InfoFillerImage)
        UiUtil::SetFill(image.get(), shownFill_);
    const float overlayTarget = ShowUpgradeFillerValue ? UpgradeInfoFillerValue : 0.0f;
    const engine::Color overlayColor =
        ShowUpgradeFillerValue ? UpgradeFillerColor : engine::Color::clear;
    shownOverlay_ = engine::Mathf::Lerp(shownOverlay_, overlayTarget, k);
    for (auto& image : UpgradeInfoFillerImage) {
        UiUtil::SetFill(image.get(), shownOverlay_);
        UiUtil::SetColor(image.get(), overlayColor);
    }
}
