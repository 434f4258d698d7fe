/*
 * Turns a JSON description of a widget tree into live UI objects, or only checks it. One Reader
 * walks the document for both jobs: CheckDocument runs it with building off to gather errors, and
 * Build runs it again with building on to create objects and components. Load puts a per-thread
 * cache in front, so a document that has passed its check goes straight to Build while the file
 * and the sprite table stay unchanged. Build discards what its reader reports, so it has to follow
 * a check against the same sprite table. The resulting UiLayout keeps hold of the root and the
 * canvas, and later path lookups add their failures to its error list.
 */
#include "engine/ui/UiLayout.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <unordered_map>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentValidators.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

using content::JsonReader;

// Node turns the index into this list back into the name and compares names, so the order here
// carries no meaning, unlike the lists below.
const std::initializer_list<std::string_view> kKinds = {"panel",  "image",  "text",   "button",
                                                        "toggle", "slider", "scroll", "canvasGroup",
                                                        "layout", "canvas"};

// One list serves all kinds, so a field that a kind cannot use passes this test and has to be
// refused by the Forbid functions, Button_, Text_ or Sections_. A new field must be added here or
// the check rejects it as unknown.
const std::initializer_list<std::string_view> kNodeFields = {
    "name",         "kind",       "children",      "active",         "anchors",
    "anchorMin",    "anchorMax",  "pivot",         "position",       "size",
    "offsetMin",    "offsetMax",  "scale",         "rotation",       "raycastTarget",
    "interactable", "color",      "sprite",        "imageType",      "fillMethod",
    "fillOrigin",   "fillAmount", "fillClockwise", "preserveAspect", "nativeSize",
    "text",         "fontSize",   "fontStyle",     "alignment",      "richText",
    "textColor",    "slider",     "toggle",        "scroll",         "canvasGroup",
    "layout",       "fit",        "layoutElement", "mask",           "canvas"};

// The position of a name selects the row of the table in AnchorsOfPreset, so the two must be
// extended and reordered together.
const std::initializer_list<std::string_view> kAnchorPresets = {
    "stretch",       "center",      "top",          "bottom",       "left",       "right",
    "topLeft",       "topRight",    "bottomLeft",   "bottomRight",  "stretchTop", "stretchBottom",
    "stretchMiddle", "stretchLeft", "stretchRight", "stretchCenter"};

// The position of a name is cast straight to TextAnchor, so this order has to match that enum.
// Text_ also relies on it: its default of 4 for a button label is "middleCenter".
const std::initializer_list<std::string_view> kAlignments = {
    "upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
    "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};

// Each row holds min x, min y, max x, max y as fractions of the parent, with y growing upwards.
// "topLeft" is index 6, row {0, 1, 0, 1}: both anchors at x 0, y 1, a single point. "stretchTop"
// is index 10, row {0, 1, 1, 1}: the full width along the top edge. The index is not range checked
// here.
void AnchorsOfPreset(int preset, Vector2& min, Vector2& max) {
    static const float table[][4] = {{0, 0, 1, 1},       {0.5f, 0.5f, 0.5f, 0.5f},
                                     {0.5f, 1, 0.5f, 1}, {0.5f, 0, 0.5f, 0},
                                     {0, 0.5f, 0, 0.5f}, {1, 0.5f, 1, 0.5f},
                                     {0, 1, 0, 1},       {1, 1, 1, 1},
                                     {0, 0, 0, 0},       {1, 0, 1, 0},
                                     {0, 1, 1, 1},       {0, 0, 1, 0},
                                     {0, 0.5f, 1, 0.5f}, {0, 0, 0, 1},
                                     {1, 0, 1, 1},       {0.5f, 0, 0.5f, 1}};
    const float* t = table[preset];
    min = Vector2(t[0], t[1]);
    max = Vector2(t[2], t[3]);
}

// Gives a readable type name for error messages and falls back to the raw type name when
// demangling fails.
std::string Demangle(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, which the caller owns, so the pointer is
    // released with free and not delete.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string s = status == 0 && name ? name.get() : type.name();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "engine::" is 8 characters long, so engine::Slider becomes Slider, while a nested use
    // such as a template argument keeps its prefix.
    if (s.rfind("engine::", 0) == 0) s = s.substr(8);
    return s;
}

// Reads one file. With `build` false it only checks (every problem is recorded); with it true
// the data has been checked and objects are made.
class Reader {
public:
    // The table is held by reference and has to outlive the reader.
    Reader(const SpriteTable& sprites, bool build) : sprites_(sprites), build_(build) {}

    // The pointers are both input and output: the caller fills them with defaults and a field that
    // is absent leaves its default in place. The check and the build call this with the same
    // starting values.
    void ReadCanvasSection(const JsonReader& r, std::string* name, int* order,
                           CanvasScaler::ScaleMode* mode, Vector2* reference, float* match,
                           float* scale, CanvasScaler::ScreenMatchMode* matchMode) const {
        r.OnlyFields({"name", "sortingOrder", "scaler"});
        *name = r.OptString("name", *name);
        *order = r.OptInt("sortingOrder", *order);
        if (r.Has("scaler")) {
            JsonReader s = r.Child("scaler");
            s.OnlyFields({"mode", "referenceResolution", "match", "matchMode", "scaleFactor"});
            // An explicit mode wins. Without one, giving a reference resolution is enough to
            // choose scaling with the screen, since the constant pixel size mode would have no use
            // for it.
            if (s.Has("mode"))
                *mode = s.EnumIndex("mode", {"constantPixelSize", "scaleWithScreenSize"}) == 0
                            ? CanvasScaler::ScaleMode::ConstantPixelSize
                            : CanvasScaler::ScaleMode::ScaleWithScreenSize;
            else if (s.Has("referenceResolution"))
                *mode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            if (s.Has("referenceResolution")) {
                *reference = s.Vec2("referenceResolution");
                if (reference->x <= 0 || reference->y <= 0)
                    s.ErrorAt("referenceResolution", "width and height must be positive");
            }
            *match = s.OptFloat("match", *match);
            // "expand" keeps the whole reference area on screen at every shape, the layout
            // gaining room along the longer side.
            if (s.Has("matchMode")) {
                // Indexes 1 and 2 are picked out by hand and the rest falls to matching width or
                // height, so this list need not follow the enum's order.
                const int m = s.EnumIndex("matchMode", {"matchWidthOrHeight", "expand", "shrink"});
                *matchMode = m == 1   ? CanvasScaler::ScreenMatchMode::Expand
                             : m == 2 ? CanvasScaler::ScreenMatchMode::Shrink
                                      : CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
            }
            *scale = s.OptFloat("scaleFactor", *scale);
            // Written as a negated comparison so that a NaN is refused as well as zero and
            // negative values. The default is tested too, so callers have to start from a positive
            // scale.
            if (!(*scale > 0)) s.ErrorAt("scaleFactor", "must be positive");
        }
    }

    // Returns the built object (null when only checking).
    GameObject* Node(const JsonReader& r, RectTransform* parent) {
        // Stops at this node only. The loop over the parent's children goes on, so one check can
        // report problems in several widgets.
        if (!r.isObject()) {
            r.Error("expected a widget object");
            return nullptr;
        }
        // A build reads a document already checked, so its fields are known to be allowed.
        if (!build_) r.OnlyFields(kNodeFields);
        const std::string name = r.String("name");
        // The tests on the text of the name run only when the field is there. A '/' is refused
        // because FindGameObject takes paths in which it separates the names.
        if (r.Has("name")) {
            if (name.empty()) r.ErrorAt("name", "empty widget name");
            if (name.find('/') != std::string::npos)
                r.ErrorAt("name", "a widget name cannot contain '/'");
        }
        const int kind = r.EnumIndex("kind", kKinds);
        // The index is used at once, also after a bad "kind" was reported, so it has to lie within
        // the list in either case.
        const std::string kindName(*(kKinds.begin() + kind));

        // Both pointers stay null while checking. The helpers below read their fields first and
        // then return on null, so the two passes go through the same reading code.
        GameObject* go = nullptr;
        RectTransform* rt = nullptr;
        if (build_) {
            go = GameObject::Create<RectTransform>(name, parent);
            // The cast holds because the object was created with a RectTransform as its transform.
            rt = static_cast<RectTransform*>(go->transform());
        }
        // Comes before the image is read, because "nativeSize" in Image_ must act after the size
        // set here.
        Rect_(r, rt);

        Image* image = nullptr;
        // A panel gets an Image only when it names a colour or a sprite. A panel with just
        // "imageType" therefore goes to ForbidImageFields_ and is reported, while one with "color"
        // and "imageType" is accepted.
        const bool hasLook = r.Has("color") || r.Has("sprite");
        // Children normally hang from the node itself. A scroll swaps in its content rectangle, so
        // a child "item" of a scroll "list" is found under "list/Viewport/Content/item".
        RectTransform* childParent = rt;
        if (kindName == "image" || kindName == "button" || kindName == "toggle" ||
            (kindName == "panel" && hasLook) || kindName == "scroll") {
            if (build_) image = go->AddComponent<Image>();
            // A scroll's image defaults to white with alpha 0, so the area has a graphic, and by
            // default a raycast target, without painting anything.
            Image_(r, image, kindName == "scroll" ? Color(1, 1, 1, 0) : Color::white);
        } else {
            ForbidImageFields_(r, kindName);
        }
        if (kindName == "text") {
            Text* t = build_ ? go->AddComponent<Text>() : nullptr;
            Text_(r, t, false);
        } else if (kindName != "button") {
            // Buttons are left out because their text fields describe the label; Button_ checks
            // those itself.
            ForbidTextFields_(r, kindName);
        }
        // These run before the children are read, so the parts they create, such as "Text" or
        // "Checkmark", come before the node's own children among its siblings.
        if (kindName == "button") Button_(r, go, image);
        if (kindName == "toggle") Toggle_(r, go, image);
        if (kindName == "slider") Slider_(r, go);
        if (kindName == "scroll") childParent = Scroll_(r, go);
        if (!build_ && kindName != "button" && kindName != "toggle" && kindName != "slider" &&
            r.Has("interactable"))
            r.ErrorAt("interactable", "only buttons, toggles and sliders are interactable");
        Sections_(r, go, kindName);

        if (r.Has("children")) {
            std::set<std::string> names;
            r.ForEach("children", [&](const JsonReader& c, size_t) {
                // The type of "name" is tested first because get<std::string>() throws on a value
                // that is not a string. Such a child gets its own errors from Node below.
                if (!build_ && c.isObject() && c.Has("name") && c.json().at("name").is_string()) {
                    const std::string n = c.json().at("name").get<std::string>();
                    if (!names.insert(n).second)
                        c.ErrorAt("name", "duplicate widget name '" + n +
                                              "' among siblings: paths would be ambiguous");
                }
                // While checking, childParent is null and the recursion makes no objects.
                Node(c, childParent);
            });
        }
        if (build_ && r.Has("active") && !r.Bool("active")) go->SetActive(false);
        return go;
    }

private:
    // Reads the rectangle fields in both passes and applies them only when there is a transform.
    void Rect_(const JsonReader& r, RectTransform* rt) {
        Vector2 amin(0.5f, 0.5f), amax(0.5f, 0.5f);
        // The order gives precedence: the preset sets both anchors, then "anchorMin" and
        // "anchorMax" replace either one. Without any of them both stay at the parent's centre.
        if (r.Has("anchors")) AnchorsOfPreset(r.EnumIndex("anchors", kAnchorPresets), amin, amax);
        if (r.Has("anchorMin")) amin = r.Vec2("anchorMin");
        if (r.Has("anchorMax")) amax = r.Vec2("anchorMax");
        // Tested after the overrides but only true when a preset was named. With "stretch" and no
        // size the widget gets a size delta of zero; anchors given solely through "anchorMin" and
        // "anchorMax" keep the 100 by 100 default.
        const bool stretch = r.Has("anchors") && (amin.x != amax.x || amin.y != amax.y);
        Vector2 pivot = r.Has("pivot") ? r.Vec2("pivot") : Vector2(0.5f, 0.5f);
        // A stretched rectangle defaults to filling its anchors; a point-anchored one to 100².
        Vector2 size =
            r.Has("size") ? r.Vec2("size") : (stretch ? Vector2::zero : Vector2(100, 100));
        // Negative sizes inset a stretched widget, but none is wider than a screen many times
        // over; past that it is a typo that would put the widget out of every view.
        constexpr float kLargestSize = 100000.0f;
        // The absolute value bounds both signs: 100000 and -100000 pass, anything further out in
        // either direction is reported.
        if (std::fabs(size.x) > kLargestSize || std::fabs(size.y) > kLargestSize)
            r.ErrorAt("size", "value out of range: a size beyond " +
                                  std::to_string(static_cast<int>(kLargestSize)) + " pixels");
        const Vector2 position = r.Has("position") ? r.Vec2("position") : Vector2::zero;
        Vector3 scale(1, 1, 1);
        if (r.Has("scale")) {
            const nlohmann::json& s = r.json().at("scale");
            // A single number scales the three axes alike, so 2 means (2, 2, 2); anything else has
            // to be a three-part vector.
            if (s.is_number()) {
                const float v = s.get<float>();
                scale = Vector3(v, v, v);
            } else {
                scale = r.Vec3("scale");
            }
        }
        const float rotation = r.OptFloat("rotation", 0.0f);
        float offMin[2], offMax[2];
        // ReadNumbers fills the array only when it returns true. On a missing or malformed field
        // the array stays uninitialised, so these flags must guard each use of it.
        const bool hasMin = ui_json::ReadNumbers(r, "offsetMin", offMin, 2);
        const bool hasMax = ui_json::ReadNumbers(r, "offsetMax", offMax, 2);
        // Both forms describe the same rectangle, so one would silently overwrite the other. A
        // malformed offset counts as absent here and yields just its own error.
        if ((hasMin || hasMax) && (r.Has("position") || r.Has("size")))
            r.Error("give either offsetMin/offsetMax or position/size, not both");
        if (rt == nullptr) return;
        // Anchors and pivot come first because size and position are measured against them. The
        // offsets follow, over the default size and position, which would otherwise overwrite
        // them.
        rt->SetAnchors(amin, amax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        if (hasMin) rt->SetOffsetMin(Vector2(offMin[0], offMin[1]));
        if (hasMax) rt->SetOffsetMax(Vector2(offMax[0], offMax[1]));
        if (scale.x != 1 || scale.y != 1 || scale.z != 1) rt->SetLocalScale(scale);
        if (rotation != 0) rt->SetLocalEulerAngles(Vector3(0, 0, rotation));
    }

    // The reader may be the node or one of its sections, as for the check mark's sprite in
    // Toggle_.
    Sprite SpriteAt_(const JsonReader& r, std::string_view key) {
        const std::string n = r.Reference(key, sprites_.all(), "sprite");
        return sprites_.Find(n);
    }

    // Covers the fields of the node's own Image. All of them are read before the null test, so the
    // check sees each one even though nothing is assigned.
    void Image_(const JsonReader& r, Image* image, Color defaultColor) {
        const Color color = r.OptColor("color", defaultColor);
        Sprite sprite;
        if (r.Has("sprite")) sprite = SpriteAt_(r, "sprite");
        // These are indexes into the two lists below and stand for "simple" and "radial360". They
        // are cast directly to the Image enums, so the lists must keep the enums' order.
        int type = 0, method = 4;
        if (r.Has("imageType"))
            type = r.EnumIndex("imageType", {"simple", "sliced", "tiled", "filled"});
        if (r.Has("fillMethod"))
            method = r.EnumIndex("fillMethod",
                                 {"horizontal", "vertical", "radial90", "radial180", "radial360"});
        const int origin = r.OptInt("fillOrigin", 0);
        // The same range applies to each fill method.
        if (origin < 0 || origin > 3) r.ErrorAt("fillOrigin", "must be 0 to 3");
        const float amount = r.OptFloat("fillAmount", 1.0f);
        if (amount < 0 || amount > 1) r.ErrorAt("fillAmount", "must be 0 to 1");
        const bool clockwise = r.OptBool("fillClockwise", true);
        const bool preserve = r.OptBool("preserveAspect", false);
        const bool native = r.OptBool("nativeSize", false);
        // Without a sprite there is no size to take over.
        if (native && !r.Has("sprite")) r.ErrorAt("nativeSize", "needs a sprite");
        const bool raycast = r.OptBool("raycastTarget", true);
        if (image == nullptr) return;
        image->color = color;
        image->sprite = sprite;
        image->type = static_cast<Image::Type>(type);
        image->fillMethod = static_cast<Image::FillMethod>(method);
        image->fillOrigin = origin;
        image->SetFillAmount(amount);
        image->fillClockwise = clockwise;
        image->preserveAspect = preserve;
        image->raycastTarget = raycast;
        // Has to follow the sprite assignment, and because Rect_ has already run it has the last
        // word over a "size" in the file.
        if (native) image->SetNativeSize();
    }

    // The checks below only report: a build reads a document they passed, so it skips them.
    void ForbidImageFields_(const JsonReader& r, const std::string& kind) {
        if (build_) return;
        for (std::string_view k : {"sprite", "imageType", "fillMethod", "fillOrigin", "fillAmount",
                                   "fillClockwise", "preserveAspect", "nativeSize"})
            if (r.Has(k)) r.ErrorAt(k, "a " + kind + " has no image");
        // Text uses "color" for its letters and a slider for its background, so both are spared. A
        // panel with a colour has an image and does not get here.
        if (kind != "text" && kind != "slider" && r.Has("color"))
            r.ErrorAt("color", "a " + kind + " has no image");
        // A slider keeps its images on child objects, so "raycastTarget" on the slider node itself
        // is refused; only a text has a graphic of its own among the kinds that come here.
        if (kind != "text" && r.Has("raycastTarget"))
            r.ErrorAt("raycastTarget", "a " + kind + " has no graphic");
    }

    // Node calls this for the kinds that are neither text nor button. Without it a stray
    // "fontSize" on an image would be ignored in silence.
    void ForbidTextFields_(const JsonReader& r, const std::string& kind) {
        if (build_) return;
        for (std::string_view k :
             {"text", "fontSize", "fontStyle", "alignment", "richText", "textColor"})
            if (r.Has(k)) r.ErrorAt(k, "a " + kind + " has no text");
    }

    // `label`: the child text of a button, whose colour comes from "textColor".
    void Text_(const JsonReader& r, Text* t, bool label) {
        // Serves a text widget and a button's label with the same fields. They differ in default
        // alignment, in the key that holds the colour, and in who owns "raycastTarget".
        const std::string text = r.OptString("text", "");
        const int size = r.OptInt("fontSize", 14);
        if (size <= 0) r.ErrorAt("fontSize", "must be positive");
        int style = 0;
        if (r.Has("fontStyle"))
            style = r.EnumIndex("fontStyle", {"normal", "bold", "italic", "boldAndItalic"});
        // A label is centred by default (4, "middleCenter"), a plain text starts at the upper left
        // (0).
        int align = label ? 4 : 0;
        if (r.Has("alignment")) align = r.EnumIndex("alignment", kAlignments);
        const bool rich = r.OptBool("richText", true);
        const Color defaultColor(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
        // On a button, "color" already tints the image, so the label needs a key of its own. A
        // text widget has no such clash and is told to use "color" instead.
        const Color color = r.OptColor(label ? "textColor" : "color", defaultColor);
        if (!label && r.Has("textColor")) r.ErrorAt("textColor", "a text takes \"color\"");
        // On a button the field belongs to its image and was read by Image_, so the label does not
        // look at it.
        const bool raycast = label ? true : r.OptBool("raycastTarget", true);
        if (t == nullptr) return;
        t->text = text;
        t->fontSize = size;
        t->fontStyle = static_cast<Text::FontStyle>(style);
        t->alignment = static_cast<TextAnchor>(align);
        t->richText = rich;
        t->color = color;
        t->raycastTarget = raycast;
    }

    // Adds the optional label child and the Button itself. The label object exists only when
    // "text" is present, even if that text is empty.
    void Button_(const JsonReader& r, GameObject* go, Image* image) {
        const bool interactable = r.OptBool("interactable", true);
        const bool hasLabel = r.Has("text");
        // These fields would have no object to act on. A build skips the test because the document
        // has already passed it.
        if (!hasLabel && !build_)
            for (std::string_view k :
                 {"fontSize", "fontStyle", "alignment", "richText", "textColor"})
                if (r.Has(k)) r.ErrorAt(k, "a button without \"text\" has no label");
        Text* label = nullptr;
        if (build_ && hasLabel) {
            GameObject* t = GameObject::Create<RectTransform>("Text", go->transform());
            // The label fills the whole button, so its alignment works against the button's own
            // rectangle.
            static_cast<RectTransform*>(t->transform())->Stretch();
            label = t->AddComponent<Text>();
        }
        // Runs in both passes; while checking, the label is null and the fields are only read.
        if (hasLabel) Text_(r, label, true);
        if (!build_) return;
        auto* b = go->AddComponent<Button>();
        b->interactable = interactable;
        // Node adds an Image to buttons and toggles before calling here, so this is set in a
        // build.
        b->targetGraphic = image;
    }

    // The node's image is the background that reacts to input, while a stretched child named
    // "Checkmark" shows the state. Without a "toggle" section the result is switched on, with a
    // black mark and no sprite.
    void Toggle_(const JsonReader& r, GameObject* go, Image* image) {
        bool isOn = true;
        Color check = Color::black;
        Sprite sprite;
        if (r.Has("toggle")) {
            JsonReader s = r.Child("toggle");
            s.OnlyFields({"isOn", "checkColor", "checkSprite"});
            isOn = s.OptBool("isOn", true);
            check = s.OptColor("checkColor", Color::black);
            if (s.Has("checkSprite")) sprite = SpriteAt_(s, "checkSprite");
        }
        const bool interactable = r.OptBool("interactable", true);
        if (!build_) return;
        GameObject* mark = GameObject::Create<RectTransform>("Checkmark", go->transform());
        static_cast<RectTransform*>(mark->transform())->Stretch();
        auto* markImage = mark->AddComponent<Image>();
        markImage->color = check;
        markImage->sprite = sprite;
        auto* t = go->AddComponent<Toggle>();
        t->interactable = interactable;
        t->targetGraphic = image;
        t->graphic = markImage;
        // Comes after the graphic is assigned, so the toggle already has its mark when it takes
        // its first state. The silent setter is used because loading is not a change made by the
        // player.
        t->SetIsOnWithoutNotify(isOn);
    }

    // Builds the usual slider tree below the node: "Background", "Fill Area" with "Fill", and on
    // request "Handle Slide Area" with "Handle". The node's own "color" goes to the background
    // child, as the node has no image.
    void Slider_(const JsonReader& r, GameObject* go) {
        float min = 0, max = 1, value = 0;
        bool whole = false, handle = true;
        int direction = 0;
        Color fill(1, 1, 1, 1), knob(1, 1, 1, 1);
        const Color background = r.OptColor("color", Color(1, 1, 1, 1));
        if (r.Has("slider")) {
            JsonReader s = r.Child("slider");
            s.OnlyFields({"min", "max", "value", "wholeNumbers", "direction", "handle", "fillColor",
                          "handleColor"});
            min = s.OptFloat("min", 0);
            max = s.OptFloat("max", 1);
            // Equal limits are accepted; only a reversed range is an error.
            if (max < min) s.ErrorAt("max", "below min");
            // The default follows the minimum: with min 5, max 10 and no "value" the slider starts
            // at 5, not at 0.
            value = s.OptFloat("value", min);
            whole = s.OptBool("wholeNumbers", false);
            if (s.Has("direction"))
                direction = s.EnumIndex(
                    "direction", {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"});
            handle = s.OptBool("handle", true);
            fill = s.OptColor("fillColor", fill);
            knob = s.OptColor("handleColor", knob);
        }
        const bool interactable = r.OptBool("interactable", true);
        if (!build_) return;
        Transform* t = go->transform();
        // Makes a child that fills its parent. The handle is created by hand further down because
        // it must not be stretched.
        auto make = [](const char* name, Transform* parent) {
            GameObject* g = GameObject::Create<RectTransform>(name, parent);
            auto* rt = static_cast<RectTransform*>(g->transform());
            rt->Stretch();
            return rt;
        };
        // The parts are made from back to front: background, fill, then handle.
        RectTransform* bg = make("Background", t);
        bg->gameObject()->AddComponent<Image>()->color = background;
        RectTransform* fillArea = make("Fill Area", t);
        RectTransform* fillRect = make("Fill", fillArea);
        fillRect->gameObject()->AddComponent<Image>()->color = fill;
        auto* s = go->AddComponent<Slider>();
        s->fillRect = fillRect;
        // With "handle" false the slider gets neither a handle rectangle nor a target graphic, and
        // only the fill shows its value.
        if (handle) {
            RectTransform* area = make("Handle Slide Area", t);
            GameObject* h = GameObject::Create<RectTransform>("Handle", area);
            auto* hrt = static_cast<RectTransform*>(h->transform());
            hrt->SetSizeDelta(Vector2(20, 0));
            auto* hi = h->AddComponent<Image>();
            hi->color = knob;
            s->handleRect = hrt;
            s->targetGraphic = hi;
        }
        s->interactable = interactable;
        // The index is cast to the enum, so the list of directions above must keep the enum's
        // order.
        s->SetDirection(static_cast<Slider::Direction>(direction));
        // The limits and the whole number setting go in before the value, so that it is judged by
        // the final range. A value of 40 on a 0 to 100 slider must not be held against the range
        // the component started with.
        s->SetMinValue(min);
        s->SetMaxValue(max);
        s->SetWholeNumbers(whole);
        s->SetValueWithoutNotify(value);
    }

    // Returns the content rectangle, which takes the node's children.
    RectTransform* Scroll_(const JsonReader& r, GameObject* go) {
        // Without a "scroll" section both axes move and the movement is 1, "elastic". The content
        // starts as a point at the viewport's top left: anchors and pivot at (0, 1), size zero.
        bool horizontal = true, vertical = true;
        int movement = 1;
        Vector2 contentSize(0, 0), contentPivot(0, 1), amin(0, 1), amax(0, 1);
        // A reader needs something to refer to, so this begins as the node itself. It stands for
        // the content section only once hasContent is true.
        JsonReader content = r;
        bool hasContent = false;
        if (r.Has("scroll")) {
            JsonReader s = r.Child("scroll");
            s.OnlyFields({"horizontal", "vertical", "movementType", "content"});
            horizontal = s.OptBool("horizontal", true);
            vertical = s.OptBool("vertical", true);
            if (s.Has("movementType"))
                movement = s.EnumIndex("movementType", {"unrestricted", "elastic", "clamped"});
            if (s.Has("content")) {
                content = s.Child("content");
                hasContent = true;
                content.OnlyFields({"size", "pivot", "anchors", "layout", "fit"});
                if (content.Has("size")) contentSize = content.Vec2("size");
                if (content.Has("pivot")) contentPivot = content.Vec2("pivot");
                if (content.Has("anchors"))
                    AnchorsOfPreset(content.EnumIndex("anchors", kAnchorPresets), amin, amax);
            }
        }
        RectTransform* contentRect = nullptr;
        GameObject* contentGo = nullptr;
        // The tree is node, then "Viewport", then "Content". The mask sits on the viewport, so it
        // clips the content and the node's children placed in it, but not the node's own image.
        if (build_) {
            GameObject* view = GameObject::Create<RectTransform>("Viewport", go->transform());
            auto* viewRect = static_cast<RectTransform*>(view->transform());
            viewRect->Stretch();
            view->AddComponent<RectMask2D>();
            contentGo = GameObject::Create<RectTransform>("Content", viewRect);
            contentRect = static_cast<RectTransform*>(contentGo->transform());
            contentRect->SetAnchors(amin, amax);
            contentRect->SetPivot(contentPivot);
            contentRect->SetSizeDelta(contentSize);
            contentRect->SetAnchoredPosition(Vector2::zero);
            auto* s = go->AddComponent<ScrollRect>();
            s->viewport = viewRect;
            s->content = contentRect;
            s->horizontal = horizontal;
            s->vertical = vertical;
            s->movementType = static_cast<ScrollRect::MovementType>(movement);
        }
        // Kept outside the build block so that these sections are checked as well, with a null
        // object. They act on the content; a "layout" or "fit" written on the scroll node goes
        // through Sections_ to the node itself.
        if (hasContent) {
            if (content.Has("layout")) Layout_(content.Child("layout"), contentGo);
            if (content.Has("fit")) Fit_(content.Child("fit"), contentGo);
        }
        return contentRect;
    }

    // Used for a node's own "layout" and for that of a scroll's content. A null object means the
    // fields are only checked.
    void Layout_(const JsonReader& s, GameObject* go) {
        s.OnlyFields({"direction", "spacing", "padding", "childAlignment", "controlWidth",
                      "controlHeight", "expandWidth", "expandHeight", "reverse"});
        int direction = 0;
        if (s.Has("direction")) direction = s.EnumIndex("direction", {"horizontal", "vertical"});
        const float spacing = s.OptFloat("spacing", 0);
        float pad[4] = {0, 0, 0, 0};
        // The result can be ignored: ReadNumbers leaves the array alone when the field is absent
        // or malformed, so the padding stays zero.
        ui_json::ReadNumbers(s, "padding", pad, 4);
        int align = 0;
        if (s.Has("childAlignment")) align = s.EnumIndex("childAlignment", kAlignments);
        const bool cw = s.OptBool("controlWidth", false), ch = s.OptBool("controlHeight", false);
        // The defaults differ on purpose of use: children are not resized by the group unless
        // asked, but spare room is shared out unless refused.
        const bool ew = s.OptBool("expandWidth", true), eh = s.OptBool("expandHeight", true);
        const bool reverse = s.OptBool("reverse", false);
        if (go == nullptr) return;
        // The casts give both branches one type, which the conditional operator needs as neither
        // group class converts to the other.
        LayoutGroup* g = direction == 0
                             ? static_cast<LayoutGroup*>(go->AddComponent<HorizontalLayoutGroup>())
                             : static_cast<LayoutGroup*>(go->AddComponent<VerticalLayoutGroup>());
        g->spacing = spacing;
        // The four numbers go into RectOffset in the order of its fields. Fractions are cut off,
        // so 4.9 becomes 4.
        g->padding = RectOffset{static_cast<int>(pad[0]), static_cast<int>(pad[1]),
                                static_cast<int>(pad[2]), static_cast<int>(pad[3])};
        g->childAlignment = static_cast<TextAnchor>(align);
        g->childControlWidth = cw;
        g->childControlHeight = ch;
        g->childForceExpandWidth = ew;
        g->childForceExpandHeight = eh;
        g->reverseArrangement = reverse;
    }

    // As with Layout_, the object may be the node or a scroll's content. An axis left out stays
    // "unconstrained", and the indexes are cast to FitMode, so both lists must follow that enum.
    void Fit_(const JsonReader& s, GameObject* go) {
        s.OnlyFields({"horizontal", "vertical"});
        int h = 0, v = 0;
        if (s.Has("horizontal"))
            h = s.EnumIndex("horizontal", {"unconstrained", "min", "preferred"});
        if (s.Has("vertical")) v = s.EnumIndex("vertical", {"unconstrained", "min", "preferred"});
        if (go == nullptr) return;
        auto* f = go->AddComponent<ContentSizeFitter>();
        f->horizontalFit = static_cast<ContentSizeFitter::FitMode>(h);
        f->verticalFit = static_cast<ContentSizeFitter::FitMode>(v);
    }

    // Handles the components that can be added to widgets of any kind. The kinds "canvasGroup",
    // "layout" and "canvas" are plain nodes that get the matching component even without its
    // section; having both still adds it once.
    void Sections_(const JsonReader& r, GameObject* go, const std::string& kind) {
        if (!build_) {
            // On another kind no function reads these sections, so without a report their contents
            // would be dropped unnoticed.
            if (r.Has("slider") && kind != "slider") r.ErrorAt("slider", "only for a slider");
            if (r.Has("toggle") && kind != "toggle") r.ErrorAt("toggle", "only for a toggle");
            if (r.Has("scroll") && kind != "scroll") r.ErrorAt("scroll", "only for a scroll");
        }
        // With the kind alone the values stay at full alpha, interactable and blocking raycasts,
        // so the group starts out neutral.
        if (r.Has("canvasGroup") || kind == "canvasGroup") {
            float alpha = 1;
            bool interactable = true, blocks = true, ignore = false;
            if (r.Has("canvasGroup")) {
                JsonReader s = r.Child("canvasGroup");
                s.OnlyFields({"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"});
                alpha = s.OptFloat("alpha", 1);
                if (alpha < 0 || alpha > 1) s.ErrorAt("alpha", "must be 0 to 1");
                interactable = s.OptBool("interactable", true);
                blocks = s.OptBool("blocksRaycasts", true);
                ignore = s.OptBool("ignoreParentGroups", false);
            }
            if (go != nullptr) {
                auto* g = go->AddComponent<CanvasGroup>();
                g->alpha = alpha;
                g->interactable = interactable;
                g->blocksRaycasts = blocks;
                g->ignoreParentGroups = ignore;
            }
        }
        if (r.Has("layout") || kind == "layout") {
            if (r.Has("layout")) {
                Layout_(r.Child("layout"), go);
            } else if (go != nullptr) {
                // Here the component keeps its own built-in defaults. An empty "layout" section
                // takes the path above instead and gets the defaults written in Layout_.
                go->AddComponent<HorizontalLayoutGroup>();
            }
        }
        if (r.Has("fit")) Fit_(r.Child("fit"), go);
        if (r.Has("layoutElement")) {
            JsonReader s = r.Child("layoutElement");
            s.OnlyFields({"ignore", "minWidth", "minHeight", "preferredWidth", "preferredHeight",
                          "flexibleWidth", "flexibleHeight"});
            const bool ignore = s.OptBool("ignore", false);
            // Fields that are not given become -1, a value that no real size has. The order in
            // this list must match the assignments below, which pick the values by position.
            const float v[6] = {s.OptFloat("minWidth", -1),       s.OptFloat("minHeight", -1),
                                s.OptFloat("preferredWidth", -1), s.OptFloat("preferredHeight", -1),
                                s.OptFloat("flexibleWidth", -1),  s.OptFloat("flexibleHeight", -1)};
            if (go != nullptr) {
                auto* le = go->AddComponent<LayoutElement>();
                le->ignoreLayout = ignore;
                le->minWidth = v[0];
                le->minHeight = v[1];
                le->preferredWidth = v[2];
                le->preferredHeight = v[3];
                le->flexibleWidth = v[4];
                le->flexibleHeight = v[5];
            }
        }
        if (r.Has("mask")) {
            const int m = r.EnumIndex("mask", {"rect", "graphic"});
            if (go != nullptr) {
                if (m == 0) {
                    go->AddComponent<RectMask2D>();
                } else {
                    go->AddComponent<Mask>();
                }
            }
        }
        if (r.Has("canvas") || kind == "canvas") {
            int order = 0;
            // The word is special to C++ only after a member function's declarator, so it is valid
            // as a variable name.
            bool override = false;
            if (r.Has("canvas")) {
                JsonReader s = r.Child("canvas");
                s.OnlyFields({"sortingOrder", "overrideSorting"});
                order = s.OptInt("sortingOrder", 0);
                // Giving an order implies that it should count: {"sortingOrder": 5} overrides the
                // parent's sorting, while an empty section does not. An explicit "overrideSorting"
                // decides either way.
                override = s.OptBool("overrideSorting", s.Has("sortingOrder"));
            }
            if (go != nullptr) {
                auto* c = go->AddComponent<Canvas>();
                c->sortingOrder = order;
                c->overrideSorting = override;
            }
        }
    }

    const SpriteTable& sprites_;
    bool build_;
};

// Runs the reader without building, so it needs no world and its one result is what it adds to the
// error list.
void CheckDocument(const nlohmann::json& json, const std::string& file,
                   content::ContentErrors& errors, const SpriteTable& sprites) {
    JsonReader root(json, errors, file);
    if (!root.isObject()) {
        root.Error("expected an object with a \"root\" widget");
        return;
    }
    root.OnlyFields({"canvas", "root"});
    Reader reader(sprites, false);
    if (root.Has("canvas")) {
        // These values are thrown away; they exist because ReadCanvasSection writes through
        // pointers. The scale must start positive, or a section without "scaleFactor" would be
        // reported.
        std::string name;
        int order = 0;
        CanvasScaler::ScaleMode mode = CanvasScaler::ScaleMode::ConstantPixelSize;
        Vector2 reference(800, 600);
        float match = 0, scale = 1;
        CanvasScaler::ScreenMatchMode matchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
        reader.ReadCanvasSection(root.Child("canvas"), &name, &order, &mode, &reference, &match,
                                 &scale, &matchMode);
    }
    // The null parent is never used for creation, since this reader makes no objects.
    reader.Node(root.Child("root"), nullptr);
}

}  // namespace

void ValidateUiLayout(const nlohmann::json& json, const std::string& file,
                      content::ContentErrors& errors, const SpriteTable* sprites) {
    // A null table selects the default one, the same choice that FromJson and Load make from their
    // options.
    CheckDocument(json, file, errors, sprites ? *sprites : SpriteTable::Default());
}

// Checks the document on each call and builds only when no error was found. On failure the
// returned layout carries the errors and has no root, so a broken file leaves no half-made widgets
// behind.
UiLayout UiLayout::FromJson(const nlohmann::json& json, const std::string& displayName,
                            RectTransform* parent, const Options& options) {
    const SpriteTable& sprites = options.sprites ? *options.sprites : SpriteTable::Default();
    UiLayout out;
    out.file_ = displayName;
    CheckDocument(json, displayName, out.errors_, sprites);
    if (!out.errors_.ok()) {
        Debug::LogError("[UI] cannot load ", displayName, ":\n", out.errors_.ToString());
        return out;
    }
    // The list of the check is empty at this point, so nothing is lost by returning the layout
    // that Build makes with its own.
    return Build(json, displayName, parent, sprites);
}

// Needs a document that has passed CheckDocument with this same table, because errors met while
// reading here go into a list that is dropped. With a null parent it makes a canvas of its own;
// otherwise the widgets go below the parent and a "canvas" section in the file has no effect.
UiLayout UiLayout::Build(const nlohmann::json& json, const std::string& displayName,
                         RectTransform* parent, const SpriteTable& sprites) {
    UiLayout out;
    out.file_ = displayName;
    World* world = World::current();
    // Tested before BeginBuild, so this exit leaves no build open.
    if (world == nullptr) {
        out.errors_.Add(displayName, "$", "no world to build the widgets in");
        return out;
    }
    // Every widget is wired before any of them wakes, as for a scene.
    world->BeginBuild(nullptr);
    content::ContentErrors ignored;  // the document was checked above
    JsonReader root(json, ignored, displayName);
    Reader reader(sprites, true);
    if (parent == nullptr) {
        // The canvas is named after the file unless the section says otherwise: "ui/menu.json"
        // gives "menu".
        std::string name = std::filesystem::path(displayName).stem().string();
        int order = 0;
        CanvasScaler::ScaleMode mode = CanvasScaler::ScaleMode::ConstantPixelSize;
        Vector2 reference(800, 600);
        float match = 0, scale = 1;
        CanvasScaler::ScreenMatchMode matchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
        if (root.Has("canvas"))
            reader.ReadCanvasSection(root.Child("canvas"), &name, &order, &mode, &reference, &match,
                                     &scale, &matchMode);
        // The section may set an empty name, which falls back to "Canvas".
        Canvas* canvas = Canvas::Create(name.empty() ? "Canvas" : name, order);
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = mode;
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        scaler->screenMatchMode = matchMode;
        scaler->scaleFactor = scale;
        out.canvas_ = canvas;
        // From here on both cases look alike: the root widget is created below whichever parent is
        // now set.
        parent = canvas->rectTransform();
    }
    out.root_ = reader.Node(root.Child("root"), parent);
    // Closes the bracket opened by BeginBuild. An early return added between the two would have to
    // call this as well.
    world->EndBuild();
    // Still empty when the caller supplied the parent, so the canvas is looked up from the new
    // root.
    if (!out.canvas_)
        if (GameObject* r = out.root_.get()) out.canvas_ = Canvas::FindFor(r);
    return out;
}

namespace {

// The menus and the mission's screens are built again on every visit, from the same few files.
// A file is read, parsed and checked once while it stays as it was (same size and time) and the
// sprite table it was checked against is unchanged; an edited file is read again.
struct CachedLayout {
    // Time and size together stand for the file's contents; a difference in either one drops the
    // entry.
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    // Shared so that a Load in progress keeps its document alive even if the entry is replaced
    // meanwhile.
    std::shared_ptr<const nlohmann::json> json;
    // Null until a check has succeeded. It is compared as an address and not followed, and the
    // version beside it tells apart different states of one table.
    const SpriteTable* checkedWith = nullptr;
    uint64_t checkedVersion = 0;
};

// Returns the entry for a path, emptied if the file has changed, or null when its time or size
// cannot be read. A null result makes Load work without the cache, so the read itself can report
// what is wrong.
CachedLayout* CachedLayoutFor(const std::filesystem::path& path) {
    // Each thread has its own cache, so no lock is needed and a file may be parsed once per
    // thread. Entries are not erased, and an unordered_map keeps its elements in place when it
    // grows, so the returned pointer survives later insertions.
    thread_local std::unordered_map<std::string, CachedLayout> cache;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return nullptr;
    CachedLayout& entry = cache[path.string()];
    // Resetting the whole entry also clears the record of the check, so new contents cannot pass
    // on the strength of the old ones.
    if (entry.json && (entry.time != time || entry.size != size)) entry = CachedLayout{};
    // Both were taken before Load reads the file. If it is edited in between, the next call sees a
    // different time or size and reads it again.
    entry.time = time;
    entry.size = size;
    return &entry;
}

}  // namespace

// Goes through up to three stages, each skipped when the cache already has its result: reading and
// parsing, checking, and building, which happens on every successful call because each one needs
// fresh widgets.
UiLayout UiLayout::Load(const std::string& file, RectTransform* parent, const Options& options) {
    UiLayout out;
    out.file_ = file;
    const std::filesystem::path path = content::ContentPath(file);
    CachedLayout* cached = CachedLayoutFor(path);
    std::shared_ptr<const nlohmann::json> json = cached ? cached->json : nullptr;
    if (!json) {
        // A failed read leaves the entry without a document, so the next Load tries the file
        // again.
        auto read = content::ReadJsonFile(path, out.errors_, file);
        if (!read) {
            Debug::LogError("[UI] cannot load ", file, ":\n", out.errors_.ToString());
            return out;
        }
        json = std::make_shared<const nlohmann::json>(std::move(*read));
        // Stored before the check. A document that parses but fails its check is kept, yet it is
        // checked and reported again on each Load, because no success is recorded for it.
        if (cached) cached->json = json;
    }
    const SpriteTable& sprites = options.sprites ? *options.sprites : SpriteTable::Default();
    // Both the table and its version must match, since a sprite name that was valid earlier may be
    // gone after a change.
    if (cached && cached->checkedWith == &sprites && cached->checkedVersion == sprites.version())
        return Build(*json, file, parent, sprites);
    UiLayout built = FromJson(*json, file, parent, options);
    // A result with errors does not count as checked, which includes a build that failed for want
    // of a world.
    if (cached && built.errors().ok()) {
        cached->checkedWith = &sprites;
        cached->checkedVersion = sprites.version();
    }
    return built;
}

// A null canvas means the same as a null parent: the layout creates a canvas of its own.
UiLayout UiLayout::Load(const std::string& file, Canvas* canvas, const Options& options) {
    return Load(file, canvas ? canvas->rectTransform() : nullptr, options);
}

// Prefers the canvas remembered at load. When that is no longer there, it searches again from the
// root on each call, and gives null if the root is gone too.
Canvas* UiLayout::canvas() const {
    if (Canvas* c = canvas_.get()) return c;
    return root_ ? Canvas::FindFor(root_.get()) : nullptr;
}

// Paths start below the root and leave out its name: with a root "menu" holding "panel" holding
// "play", the path is "panel/play". A miss is both logged and added to the error list, so errors()
// can stop being ok after a load that succeeded.
GameObject* UiLayout::FindGameObject(std::string_view path) {
    GameObject* root = root_.get();
    if (root == nullptr) {
        errors_.Add(file_, std::string(path), "the layout did not load, so it has no widgets");
        Debug::LogError("[UI] ", file_, ": ", path, ": the layout did not load");
        return nullptr;
    }
    // The empty path stands for the root itself.
    if (path.empty()) return root;
    Transform* t = root->transform()->Find(path);
    if (t == nullptr) {
        errors_.Add(file_, std::string(path), "no widget at this path below '" + root->name + "'");
        Debug::LogError("[UI] ", file_, ": ", path, ": no widget at this path below '", root->name,
                        "'");
        return nullptr;
    }
    return t->gameObject();
}

// Reports a widget that exists but lacks the requested component, in the same two places as a
// failed path. For engine::Slider the reason reads "the widget has no Slider".
void UiLayout::MissingComponent_(std::string_view path, const std::type_info& type) {
    const std::string reason = "the widget has no " + Demangle(type);
    errors_.Add(file_, std::string(path), reason);
    Debug::LogError("[UI] ", file_, ": ", path, ": ", reason);
}

void RegisterUiContentValidators() {
    content::ContentValidators::Register("ui/*.json", [](const JsonReader& root) {
        const std::string name = std::filesystem::path(root.file()).filename().string();
        // The sprite table lives in the same folder and matches the same pattern, but has a format
        // of its own, so it is told apart by its file name alone.
        if (name == "sprites.json") {
            SpriteTable::Validate(root.json(), root.file(), root.errors());
        } else {
            ValidateUiLayout(root.json(), root.file(), root.errors());
        }
    });
}

}  // namespace engine
