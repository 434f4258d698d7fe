/*
 * Turns a screen size into a scale factor, either the constant one or one measured against the
 * reference resolution. Canvas's sync divides by the result, so unusable sizes and factors give 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    const float sx = w / referenceResolution.x;
    const float sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // A 1600x600 screen against 800x600 has ratios 2 and 1: Expand takes 1, so the
            // reference area still fits, and Shrink takes 2.
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            if (w == lastWidth_ && h == lastHeight_ && referenceResolution.x == lastReferenceX_ &&
                referenceResolution.y == lastReferenceY_ && matchWidthOrHeight == lastMatch_)
                return lastScale_;
            const float m = Mathf::Clamp01(matchWidthOrHeight);
            // For ratios 2 and 1 with a match of 0.5, the logarithms 1 and 0 blend to 0.5, giving
            // a scale of about 1.41.
            const float logAvg = Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), m);
            lastWidth_ = w;
            lastHeight_ = h;
            lastReferenceX_ = referenceResolution.x;
            lastReferenceY_ = referenceResolution.y;
            lastMatch_ = matchWidthOrHeight;
            lastScale_ = std::pow(2.0f, logAvg);
            return lastScale_;
        }
    }
}

}  // namespace engine
