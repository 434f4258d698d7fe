#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

// Fits its panel into the screen's safe area (clear of notches and rounded corners) when it is
// created. A later change of orientation is not followed.
class SafeAreaScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Rect safeArea;
    engine::Vector2 minAnchor;
    engine::Vector2 maxAnchor;

protected:
    void Awake() override;
};
