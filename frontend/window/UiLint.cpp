/*
 * Searches the live UI for layout defects: text that does not fit, letters over letters, and
 * controls that are off the screen, covered, invisible or under a banner. Check lays the UI out at
 * the size the window leaves the game, tests what shows, then switches hidden panels on one at a
 * time and tests after each. CheckShown does the testing and appends its findings to the shared
 * list. Both work on the global UiSystem and Screen, whose size Check changes on the way and
 * restores at the end, and banners_ and view_ hand the current banner layout from one to the
 * other.
 */
#include "frontend/window/UiLint.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiSystem.h"
#include "frontend/window/WindowView.h"

namespace frontend {

namespace {

// The window's fonts (GlRenderer): the lint measures text as it will be drawn.
const char* const kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Pairs of first and last code point, ended by 0. ImGui keeps the pointer and not a copy, so the
// array has to live until the atlas is built.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20A0, 0x20CF,
                                0x2190, 0x21FF, 0x2600, 0x27BF, 0};
constexpr float kSlack = 2.0f;  // pixels a rectangle may be off before it counts

// The box around all four world corners, so a rotated or mirrored rectangle still gets a positive
// size. The corners are used as screen pixels with y running up. An object without a RectTransform
// gives a default rectangle.
engine::Rect ScreenRect(const engine::GameObject* go) {
    const auto* rt = dynamic_cast<const engine::RectTransform*>(go->transform());
    if (rt == nullptr) return {};
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const engine::Vector3& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// A null ancestor matches every object, which is how CheckShown treats the entire UI as its panel
// when it is given none.
bool Under(const engine::GameObject* go, const engine::GameObject* ancestor) {
    return ancestor == nullptr || go == ancestor ||
           go->transform()->IsChildOf(ancestor->transform());
}

std::string Pixels(const engine::Rect& r) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return b;
}

}  // namespace

struct UiLint::Fonts {
    ImFontAtlas atlas;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
};

// A missing bold face falls back to the regular one, and a missing regular one to ImGui's built-in
// font, so the measuring code needs no null checks. Build runs on the CPU and needs no OpenGL
// context.
UiLint::UiLint() : fonts_(std::make_unique<Fonts>()) {
    std::error_code ec;
    for (int i = 0; i < 2; ++i) {
        if (!std::filesystem::exists(kFontFiles[i], ec)) continue;
        ImFont* f = fonts_->atlas.AddFontFromFileTTF(kFontFiles[i], 32.0f, nullptr, kGlyphRanges);
        (i == 0 ? fonts_->regular : fonts_->bold) = f;
    }
    if (fonts_->regular == nullptr) {
        ImFontConfig config;
        config.SizePixels = 32.0f;
        fonts_->regular = fonts_->atlas.AddFontDefault(&config);
    }
    if (fonts_->bold == nullptr) fonts_->bold = fonts_->regular;
    fonts_->atlas.Build();
}

UiLint::~UiLint() = default;

std::string UiLint::Finding::ToString() const {
    std::string s = kind + ": " + path;
    if (!other.empty()) s += " and " + other;
    if (!detail.empty()) s += ": " + detail;
    return s;
}

// Names are put in front while climbing to the root: Play inside Menu inside Canvas reads
// "Canvas/Menu/Play".
std::string UiLint::PathOf(const engine::GameObject* go) {
    std::string path = go->name;
    for (const engine::Transform* t = go->transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

std::vector<UiLint::Finding> UiLint::Check() {
    std::vector<Finding> out;
    engine::UiSystem* ui = engine::UiSystem::Get();
    if (ui == nullptr) return out;
    // The screen's size is the window's; each state is checked in the view the window gives
    // the game while that state's banners show.
    const int windowW = engine::Screen::width, windowH = engine::Screen::height;
    const engine::Rect windowSafe = engine::Screen::safeArea;
    // The view is worked out from the saved window size and not from Screen, so strips are not
    // taken off twice: a 50 pixel strip on a 720 pixel window gives 670 on each call. When the
    // size changes a second Refresh is needed, because the rectangles still belong to the old one.
    auto layOut = [&] {
        ui->Refresh();
        ShownBanners(banners_);
        view_ = ViewFor(windowW, windowH, banners_);
        if (engine::Screen::width != windowW || engine::Screen::height != view_.viewHeight()) {
            engine::Screen::SetResolution(windowW, view_.viewHeight());
            engine::Screen::safeArea = view_.SafeArea(windowSafe);
            ui->Refresh();
        }
    };
    layOut();
    CheckShown(nullptr, out);
    // The hidden panels under what shows, each shown on its own; then the ones inside it.
    struct Pending {
        engine::GameObject* panel;
        int depth;
    };
    std::vector<Pending> pending;
    // Walks the active part of the tree with an explicit stack and queues each hidden child
    // without going below it.
    auto hiddenUnder = [&pending](engine::GameObject* root, int depth) {
        std::vector<engine::Transform*> stack{root->transform()};
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            for (int i = 0; i < t->childCount(); ++i) {
                engine::Transform* c = t->GetChild(i);
                if (!c->gameObject()->activeSelf())
                    pending.push_back({c->gameObject(), depth});
                else
                    stack.push_back(c);
            }
        }
    };
    for (engine::Canvas* c : std::vector<engine::Canvas*>(ui->SortedRoots()))
        if (c->gameObject()->activeInHierarchy()) hiddenUnder(c->gameObject(), 0);
    // Goes by index and copies the entry because hiddenUnder appends to pending inside the loop,
    // which can move its storage and would break iterators and references.
    for (size_t i = 0; i < pending.size(); ++i) {
        const Pending p = pending[i];
        p.panel->SetActive(true);
        layOut();
        CheckShown(p.panel, out);
        if (p.depth < 2) hiddenUnder(p.panel, p.depth + 1);
        p.panel->SetActive(false);
        layOut();
    }
    // Compared with the full window height and not with the view, so strips left by the last
    // layout are removed too.
    if (engine::Screen::width != windowW || engine::Screen::height != windowH) {
        engine::Screen::SetResolution(windowW, windowH);
        engine::Screen::safeArea = windowSafe;
        ui->Refresh();
    }
    return out;
}

// Collects controls and letter rectangles in one walk over the nodes, compares the letters
// pairwise, then tests the controls by raycast, draw list and rectangle. The layout, view_ and
// banners_ must already match what is shown, which Check's layOut sees to before each call.
void UiLint::CheckShown(const engine::GameObject* panel, std::vector<Finding>& out) {
    engine::UiSystem* ui = engine::UiSystem::Get();
    const float W = static_cast<float>(engine::Screen::width);
    const float H = static_cast<float>(engine::Screen::height);
    struct Control {
        const engine::GameObject* go;
        engine::Rect rect;
        bool clipped;
        bool inPanel;
        bool area;  // a gesture surface over the whole screen (look pad, aimed fire)
    };
    std::vector<Control> controls;
    struct Ink {
        const engine::GameObject* go;
        engine::Rect rect;  // where the letters are
    };
    std::vector<Ink> inks;
    ui->ForEachNode([&](engine::GameObject* go, const engine::UiSystem::NodeState& state,
                        const engine::UiSystem::NodeParts& parts, engine::Canvas*) {
        const bool inPanel = Under(go, panel);
        const bool takesClicks = state.group.interactable && state.group.blocksRaycasts;
        // A selectable needs a group that is both interactable and blocks raycasts. For a
        // TouchButton the blocking alone is enough.
        const bool control =
            (parts.selectable != nullptr && parts.selectable->IsInteractable() && takesClicks) ||
            (go->GetComponent<engine::TouchButton>() != nullptr && state.group.blocksRaycasts);
        if (control) {
            const engine::Rect r = ScreenRect(go);
            // Both sides have to reach nine tenths, which on a 1280x720 screen means at least 1152
            // by 648. Such a surface lies behind other controls, so the reach and overlap tests
            // leave it out.
            const bool area = r.width >= 0.9f * W && r.height >= 0.9f * H;
            controls.push_back({go, r, state.hasClip, inPanel, area});
        }
        if (!inPanel) return true;
        const auto* text = dynamic_cast<const engine::Text*>(parts.graphic);
        if (text != nullptr && text->isActiveAndEnabled() && state.group.alpha > 0.01f &&
            text->color.a > 0.01f) {
            const std::string shown = text->displayText();
            const engine::Rect r = ScreenRect(go);
            const auto* rt = text->rectTransform();
            const float localH = rt != nullptr ? rt->rect().height : 0.0f;
            if (!shown.empty() && r.height > 0.5f && localH > 0.5f) {
                // Screen height over local height is the scale of the text: font size 24 in a
                // rectangle 50 units high that covers 100 pixels is measured at 48. The check
                // above keeps a flat rectangle out of this division.
                const float size = static_cast<float>(text->fontSize) * r.height / localH;
                ImFont* font = text->fontStyle == engine::Text::FontStyle::Bold ||
                                       text->fontStyle == engine::Text::FontStyle::BoldAndItalic
                                   ? fonts_->bold
                                   : fonts_->regular;
                // Words onto lines as the renderer wraps them.
                int lines = 1;
                // x is the pen's place on the current line. widest is the widest single word,
                // because wrapping can help a line that is too long but not a word.
                float x = 0.0f, widest = 0.0f;
                // The huge width limit keeps ImGui from wrapping by itself.
                const float space = font->CalcTextSizeA(size, 1e9f, 0, " ").x;
                size_t i = 0;
                while (i < shown.size()) {
                    if (shown[i] == '\n') {
                        ++lines, x = 0.0f, ++i;
                        continue;
                    }
                    if (shown[i] == ' ') {
                        x += space, ++i;
                        continue;
                    }
                    size_t j = i;
                    while (j < shown.size() && shown[j] != ' ' && shown[j] != '\n')
                        ++j;
                    const float w =
                        font->CalcTextSizeA(size, 1e9f, 0, shown.data() + i, shown.data() + j).x;
                    widest = std::max(widest, w);
                    // In 100 pixels, a word of 60, a space of 5 and a word of 50 would reach 115,
                    // so the second word opens line two. The test for x above zero keeps an
                    // overlong first word from leaving an empty line before it.
                    if (x > 0.0f && x + w > r.width + 0.5f) ++lines, x = 0.0f;
                    x += w;
                    i = j;
                }
                const float height = static_cast<float>(lines) * size * text->lineSpacing;
                {
                    // After the loop x holds the width of the last line only, so it serves for
                    // text on one line; wrapped text is taken to fill the rectangle's width.
                    const float iw = std::min(r.width, lines > 1 ? r.width : x);
                    const float ih = std::min(r.height, height);
                    // The share of the free space that goes before the letters: at 0.5, 40 pixels
                    // of ink in 100 start 30 pixels in.
                    const float ax = engine::AlignmentOnAxis(text->alignment, 0);
                    const float ay = engine::AlignmentOnAxis(text->alignment, 1);
                    // Alignment counts from the top; the screen's y runs up.
                    engine::Rect ink(r.x + (r.width - iw) * ax, r.y + (r.height - ih) * (1.0f - ay),
                                     iw, ih);
                    // A scrolling list's mask hides the letters of rows scrolled out of it.
                    if (state.hasClip)
                        ink = engine::Rect::MinMaxRect(
                            std::max(ink.xMin(), state.clip.xMin()),
                            std::max(ink.yMin(), state.clip.yMin()),
                            std::max(std::max(ink.xMin(), state.clip.xMin()),
                                     std::min(ink.xMax(), state.clip.xMax())),
                            std::max(std::max(ink.yMin(), state.clip.yMin()),
                                     std::min(ink.yMax(), state.clip.yMax())));
                    // Letters clipped away entirely arrive with zero width or height, since their
                    // far edge is held at the near one, and so cannot overlap anything below.
                    inks.push_back({go, ink});
                }
                // Width is judged by the widest word and height by all lines, with a tenth to
                // spare: a box 20 pixels high accepts up to about 24.
                if (widest > r.width + kSlack || height > r.height * 1.1f + kSlack) {
                    char b[160];
                    std::snprintf(
                        b, sizeof b, "\"%s\" needs %.0fx%.0f px, has %.0fx%.0f",
                        shown.size() > 40 ? (shown.substr(0, 37) + "...").c_str() : shown.c_str(),
                        std::max(widest, std::min(x, r.width)), height, r.width, r.height);
                    out.push_back({"text overflow", PathOf(go), "", b});
                }
            }
        }
        return true;
    });

    // Letters over letters: two titles at once, a label over a count.
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const Ink &a = inks[i], &b = inks[j];
            // An object and its own descendant share their space by layout, so they are not
            // compared.
            if (Under(a.go, b.go) || Under(b.go, a.go)) continue;
            // Width and height of the shared part. Rectangles that just touch give zero and
            // separate ones a negative value, so both have to exceed the slack.
            const float w =
                std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.xMin(), b.rect.xMin());
            const float h =
                std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.yMin(), b.rect.yMin());
            if (w > kSlack && h > kSlack)
                out.push_back({"text overlap", PathOf(a.go), PathOf(b.go),
                               Pixels(a.rect) + " and " + Pixels(b.rect)});
        }

    std::vector<engine::UiDrawItem> items;
    ui->BuildDrawList(items);
    // What a finger at each control's middle reaches: the control itself, another control
    // laid over it (a finding), or a passive surface of a screen shown over it (the game keeps
    // screens under the one in front; such a control is out of play, no finding).
    enum class Reach { Self, OtherControl, Hidden };
    std::vector<Reach> reach(controls.size(), Reach::Self);
    std::vector<int> coveredBy(controls.size(), -1);
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        // A gesture area stays at Self without a raycast.
        if (c.area) continue;
        const engine::Vector2 mid(c.rect.x + c.rect.width * 0.5f, c.rect.y + c.rect.height * 0.5f);
        const engine::RaycastResult hit = ui->Raycast(mid);
        const engine::GameObject* top = hit.isValid() ? hit.gameObject.get() : nullptr;
        // Hitting nothing leaves the control at Self, and so does hitting one of its own children,
        // such as its label.
        if (top == nullptr || Under(top, c.go)) continue;
        // Holds unless the loop below finds a control that owns the object that was hit.
        reach[i] = Reach::Hidden;
        // The hit object can sit inside several nested controls. A later match replaces an earlier
        // one only when it lies under it, so the innermost is reported. Controls on the other side
        // of the panel's border do not count, which leaves those cases at Hidden.
        for (size_t j = 0; j < controls.size(); ++j)
            if (j != i && !controls[j].area && controls[j].inPanel == c.inPanel &&
                Under(top, controls[j].go) &&
                (coveredBy[i] < 0 || Under(controls[j].go, controls[coveredBy[i]].go))) {
                reach[i] = Reach::OtherControl;
                coveredBy[i] = static_cast<int>(j);
            }
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        // A control hidden by a screen in front gets none of the findings below.
        if (!c.inPanel || reach[i] == Reach::Hidden) continue;
        const engine::Rect& r = c.rect;
        // Inside a scrolling list the mask decides what shows; those rows may lie outside.
        if (!c.clipped && (r.xMin() < -kSlack || r.yMin() < -kSlack || r.xMax() > W + kSlack ||
                           r.yMax() > H + kSlack))
            out.push_back({"off-screen", PathOf(c.go), "",
                           Pixels(r) + " on a " + std::to_string(engine::Screen::width) + "x" +
                               std::to_string(engine::Screen::height) + " screen"});
        if (c.area) continue;
        // One visible item in the control or its descendants is enough. Items that are nearly
        // transparent or clipped to an empty rectangle do not count.
        bool drawn = false;
        for (const engine::UiDrawItem& item : items)
            if (item.color.a > 0.02f && Under(item.gameObject, c.go) &&
                (!item.hasClip || (item.clip.width > 0.0f && item.clip.height > 0.0f))) {
                drawn = true;
                break;
            }
        if (!drawn)
            out.push_back({"transparent", PathOf(c.go), "", "takes clicks but draws nothing"});
        // A banner over a control takes the taps meant for it.
        for (const sdk::sim::ShownBanner& b : banners_) {
            const BannerArea a = AreaOf(view_, b);
            // Banner rows count down from the picture's top, while the UI's y runs up from the
            // bottom of the game's screen. With a height of 720 and a bottom strip of 50, top is
            // 670: a banner on rows 0 to 60 becomes y 610 to 670, and the strip itself falls at
            // -50 to 0, below the screen.
            const float top = static_cast<float>(view_.height - view_.bottom);
            const engine::Rect ad = engine::Rect::MinMaxRect(a.x0, top - a.y1, a.x1, top - a.y0);
            const float w = std::min(r.xMax(), ad.xMax()) - std::max(r.xMin(), ad.xMin());
            const float h = std::min(r.yMax(), ad.yMax()) - std::max(r.yMin(), ad.yMin());
            if (w > kSlack && h > kSlack)
                out.push_back({"under an ad", PathOf(c.go), "",
                               Pixels(r) + " and the " + (b.square ? "square banner " : "banner ") +
                                   Pixels(ad)});
        }
        if (reach[i] == Reach::OtherControl)
            out.push_back({"covered", PathOf(c.go),
                           PathOf(controls[static_cast<size_t>(coveredBy[i])].go),
                           "a tap on its middle reaches the other"});
        for (size_t j = 0; j < controls.size(); ++j) {
            const Control& d = controls[j];
            // A panel shown by the lint is only compared with itself: the game shows it over
            // or instead of the screen under it, which the lint cannot tell apart.
            if (j == i || d.area || reach[j] == Reach::Hidden || !d.inPanel || j < i) continue;
            // This pair gets a "covered" finding, so an "overlap" for it would be a second report
            // of the same thing.
            if (coveredBy[i] == static_cast<int>(j) || coveredBy[j] == static_cast<int>(i))
                continue;
            if (Under(d.go, c.go) || Under(c.go, d.go)) continue;
            const float w = std::min(r.xMax(), d.rect.xMax()) - std::max(r.xMin(), d.rect.xMin());
            const float h = std::min(r.yMax(), d.rect.yMax()) - std::max(r.yMin(), d.rect.yMin());
            if (w > kSlack && h > kSlack)
                out.push_back(
                    {"overlap", PathOf(c.go), PathOf(d.go), Pixels(r) + " and " + Pixels(d.rect)});
        }
    }
}

}  // namespace frontend
