#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sets the scale of the root canvas on the same object from the screen size: a constant factor,
// or the screen measured against a reference resolution.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0: scale by width, 1: by height; in between the logarithmic blend, so that doubling one
    // side and halving the other cancel out.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

private:
    // The blend's logarithms were worked out for every root canvas twice a frame; the answer
    // for the inputs last asked is kept.
    mutable float lastWidth_ = -1, lastHeight_ = -1, lastReferenceX_ = 0, lastReferenceY_ = 0,
                  lastMatch_ = 0, lastScale_ = 1;
};

}  // namespace engine
