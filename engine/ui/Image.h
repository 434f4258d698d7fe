#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite (or a plain colour without one), drawn whole, sliced, tiled or partly filled.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values: Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial ones:
    // 0 bottom, 1 right, 2 top, 3 left (Radial90: the corner, counted from bottom left).

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    // Sizes the rectangle to the sprite's pixel size (at 100 pixels per unit).
    void SetNativeSize() override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
