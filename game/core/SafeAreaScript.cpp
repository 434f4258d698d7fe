/*
 * Turns the safe area from pixels into anchors, which are fractions of the screen, and sets them
 * on the panel; without a RectTransform or a screen size the anchors stay as they are.
 */
#include "game/core/SafeAreaScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeAreaScript::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
    engine::RectTransform* rect = rectTransform.get();
    if (rect == nullptr || engine::Screen::width <= 0 || engine::Screen::height <= 0) return;
    safeArea = engine::Screen::safeArea;
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    // On a screen 2000 high, an area from y = 100 with height 1800 gives anchors 0.05 and 0.95.
    minAnchor = engine::Vector2(safeArea.x / w, safeArea.y / h);
    maxAnchor =
        engine::Vector2((safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h);
    rect->SetAnchorMin(minAnchor);
    rect->SetAnchorMax(maxAnchor);
}
