#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;
class RectTransform;
class SpriteTable;

struct UiLayoutOptions {
    const SpriteTable* sprites = nullptr;  // null: SpriteTable::Default()
};

// A widget tree read from a content file (content/ui/*.json) and built under a canvas.
//
//   { "canvas": { "name": "HudCanvas", "sortingOrder": 0,
//                 "scaler": { "mode": "scaleWithScreenSize", "referenceResolution": [1280, 720],
//                             "match": 0.5 } },
//     "root": { "name": "Hud", "kind": "panel", "anchors": "stretch", "children": [ ... ] } }
//
// A node has a "name" (unique among its siblings, no '/') and a "kind": panel (a container; it
// gets an image when it has a colour or a sprite), image, text, button (an image with a button;
// "text" adds a child "Text"), toggle (child "Checkmark"), slider (children "Background",
// "Fill Area/Fill", "Handle Slide Area/Handle"), scroll (children "Viewport/Content"; the node's
// children go into the content), canvasGroup, layout, canvas (a nested canvas). Optional fields:
//   layout rectangle: anchors (preset: stretch, center, top, bottom, left, right, topLeft,
//     topRight, bottomLeft, bottomRight, stretchTop, stretchBottom, stretchMiddle, stretchLeft,
//     stretchRight, stretchCenter), anchorMin, anchorMax, pivot, position (anchored), size
//     (size delta), offsetMin, offsetMax, scale (number or [x, y, z]), rotation (degrees about z);
//   active, raycastTarget, interactable, color, sprite (a name in the sprite table);
//   image: imageType (simple, sliced, tiled, filled), fillMethod (horizontal, vertical, radial90,
//     radial180, radial360), fillOrigin, fillAmount, fillClockwise, preserveAspect, nativeSize;
//   text: text, fontSize, fontStyle (normal, bold, italic, boldAndItalic), alignment
//     (upperLeft ... lowerRight), richText, textColor (for a button's label);
//   sections: slider { min, max, value, wholeNumbers, direction, handle, fillColor, handleColor },
//     toggle { isOn }, scroll { horizontal, vertical, movementType, content { size, pivot,
//     anchors, layout, fit } }, canvasGroup { alpha, interactable, blocksRaycasts,
//     ignoreParentGroups }, layout { direction, spacing, padding [l, r, t, b], childAlignment,
//     controlWidth, controlHeight, expandWidth, expandHeight, reverse }, fit { horizontal,
//     vertical: unconstrained, min, preferred }, layoutElement { ignore, minWidth, minHeight,
//     preferredWidth, preferredHeight, flexibleWidth, flexibleHeight }, mask ("rect" or
//     "graphic"), canvas { sortingOrder, overrideSorting };
//   children: nodes.
// Unknown fields, kinds and sprite names are errors. A file with errors builds nothing.
class UiLayout {
public:
    using Options = UiLayoutOptions;

    // Reads a content-relative file and builds it under `parent` (a canvas's or a widget's
    // rectangle); without a parent, under a new root canvas made from the file's "canvas"
    // section. Errors are logged and kept in the result.
    static UiLayout Load(const std::string& file, RectTransform* parent = nullptr,
                         const Options& options = {});
    static UiLayout Load(const std::string& file, Canvas* canvas, const Options& options = {});
    static UiLayout FromJson(const nlohmann::json& json, const std::string& displayName,
                             RectTransform* parent = nullptr, const Options& options = {});

    UiLayout() = default;

    // Built, and every lookup so far found what it asked for.
    bool ok() const { return root_ != nullptr && errors_.ok(); }
    GameObject* root() const { return root_.get(); }
    // The canvas the tree was built in.
    Canvas* canvas() const;
    const std::string& file() const { return file_; }
    const content::ContentErrors& errors() const { return errors_; }
    // Every error, one per line, each naming the file.
    std::string errorMessage() const { return errors_.ToString(); }

    // The object at a path below the root ("Panel/BtnPause"; "" is the root itself). A missing
    // object is recorded as an error naming the file and the path, and gives null.
    GameObject* FindGameObject(std::string_view path);
    // The component of type T on the object at `path` (RectTransform works too). A missing
    // object or component is recorded and gives null.
    template <class T>
    T* Find(std::string_view path) {
        GameObject* go = FindGameObject(path);
        if (go == nullptr) return nullptr;
        T* c = go->GetComponent<T>();
        if (c == nullptr) MissingComponent_(path, typeid(T));
        return c;
    }

private:
    // Builds a document that was already checked against `sprites`.
    static UiLayout Build(const nlohmann::json& json, const std::string& displayName,
                          RectTransform* parent, const SpriteTable& sprites);
    void MissingComponent_(std::string_view path, const std::type_info& type);

    Ref<GameObject> root_;
    Ref<Canvas> canvas_;
    std::string file_;
    content::ContentErrors errors_;
};

// Checks a widget-tree document without building it (for `sniper content check`); sprite names
// are resolved in `sprites` (null: SpriteTable::Default()).
void ValidateUiLayout(const nlohmann::json& json, const std::string& file,
                      content::ContentErrors& errors, const SpriteTable* sprites = nullptr);

// Registers the checks of content/ui/*.json (layouts, and ui/sprites.json as the sprite table)
// with the content checker. Call once from the app.
void RegisterUiContentValidators();

}  // namespace engine
