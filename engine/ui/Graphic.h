#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;
class RectTransform;

// A visible widget part (image, text) on a layout rectangle under a canvas. Only enabled graphics
// with `raycastTarget` receive the pointer; a transparent colour still does (an invisible graphic
// is how click areas and input blockers are made).
class Graphic : public UIBehaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this object; null outside a canvas.
    Canvas* canvas() const;
    // Sizes the rectangle to the content's own size (sprites); nothing for other graphics.
    virtual void SetNativeSize() {}

    // The colour the renderer uses: `color` times the selectable tint, alpha times the canvas
    // groups above (passed in by the caller that walked them).
    Color renderColor(float groupAlpha) const;

    // Engine use: the colour-tint transition of a selectable that targets this graphic.
    void SetTint_(Color tint) { tint_ = tint; }
    Color tintColor_() const { return tint_; }

    uint32_t uiFlags_() const override { return kGraphic; }

protected:
    void InternalAwake() override;

private:
    Color tint_ = Color::white;
};

}  // namespace engine
