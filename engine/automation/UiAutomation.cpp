/*
 * Drives the UI as a finger would and reports its state as JSON and text. Click, Press and Drag
 * resolve a path with FindWidget, let Locate_ check that a pointer at the widget's centre reaches
 * it, and send events through Feed_; ClickAt and DragAt skip those checks. Feed_ passes an event
 * to the event system and, if mirroring is on, to touch input. Later moves and releases wait in
 * pending_ until OnEndOfFrame feeds them, so drags and timed holds need frames to go on running.
 * Dump and VisibleTexts only read the canvases.
 */
#include "engine/automation/UiAutomation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeCast.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

std::string Point(Vector2 p) {
    std::ostringstream os;
    os.setf(std::ios::fixed);
    os.precision(1);
    os << "(" << p.x << ", " << p.y << ")";
    return os.str();
}

// Built by appending: g++ 12 at -O3 misreports `"'" + std::string(...)` as overlapping memcpy.
std::string Quote(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '\'';
    q.append(s);
    q += '\'';
    return q;
}

// The first match wins, so the order matters: a button usually carries an Image too and must be
// tested before it.
const char* KindOf(const GameObject* go) {
    if (go->GetComponent<Button>()) return "button";
    if (go->GetComponent<Toggle>()) return "toggle";
    if (go->GetComponent<Slider>()) return "slider";
    if (go->GetComponent<ScrollRect>()) return "scroll";
    if (go->GetComponent<Canvas>()) return "canvas";
    if (go->GetComponent<Text>()) return "text";
    if (go->GetComponent<Image>()) return "image";
    return "panel";
}

// The object whose handler a press at `hit` reaches.
GameObject* HandlerOf(GameObject* hit) {
    if (GameObject* h = EventSystem::GetEventHandler<IPointerClickHandler>(hit)) return h;
    return EventSystem::GetEventHandler<IPointerDownHandler>(hit);
}

// A button may also be driven by pointer handlers of its own object (a hold-to-fire control);
// only a button that nothing at all listens to is unwired.
bool HasOtherPointerHandler(const Button* button) {
    for (Component* c : button->gameObject()->GetComponents<Component>()) {
        // The button's own handlers prove nothing about wiring, so only the other components on
        // its object count.
        if (c == button) continue;
        if (dynamic_cast<IPointerClickHandler*>(c) || dynamic_cast<IPointerDownHandler*>(c) ||
            dynamic_cast<IPointerUpHandler*>(c))
            return true;
    }
    return false;
}

}  // namespace

UiAutomation* UiAutomation::Get() {
    World* w = World::current();
    return w ? w->GetOrAddSystem<UiAutomation>() : nullptr;
}

std::string UiAutomation::PathOf(const GameObject* go) {
    if (go == nullptr) return {};
    std::string path = go->name;
    for (const Transform* t = go->transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// The part before the first slash names a root and the rest is left to Transform::Find:
// "Hud/Bar/Label" looks for "Bar/Label" under each root called "Hud". Without a slash the root
// itself is the match.
GameObject* UiAutomation::FindWidget(std::string_view path) const {
    World* w = World::current();
    if (w == nullptr || path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // The root list is rebuilt only when the hierarchy version changes. Its raw pointers rely on
    // that version moving whenever a root comes or goes; names are compared afresh, so a rename
    // needs no rebuild.
    if (rootsVersion_ != Transform::hierarchyVersion()) {
        roots_.clear();
        for (const auto& owned : w->objects())
            if (owned->transform()->parent() == nullptr) roots_.push_back(owned.get());
        rootsVersion_ = Transform::hierarchyVersion();
    }
    GameObject* inactiveMatch = nullptr;
    for (GameObject* go : roots_) {
        if (go->name != rootName) continue;
        GameObject* found = go;
        if (slash != std::string_view::npos) {
            Transform* t = go->transform()->Find(path.substr(slash + 1));
            found = t ? t->gameObject() : nullptr;
        }
        if (found == nullptr) continue;
        // Several roots may share a name; a shown match beats a hidden one.
        if (found->activeInHierarchy()) return found;
        if (inactiveMatch == nullptr) inactiveMatch = found;
    }
    return inactiveMatch;
}

// The widget's own Text comes before one in its children, so a button's path yields its label. An
// empty result can mean no widget, no Text or an empty text.
std::string UiAutomation::TextOf(std::string_view path) const {
    GameObject* go = FindWidget(path);
    if (go == nullptr) return {};
    Text* t = go->GetComponent<Text>();
    if (t == nullptr) t = go->GetComponentInChildren<Text>();
    return t ? t->displayText() : std::string();
}

nlohmann::json UiAutomation::Dump(bool includeInactive) {
    nlohmann::json widgets = nlohmann::json::array();
    UiSystem* ui = UiSystem::Get();
    if (ui == nullptr) return {{"screen", {Screen::width, Screen::height}}, {"widgets", widgets}};
    ui->Refresh();

    struct Walker {
        bool includeInactive;
        nlohmann::json& out;
        void Visit(GameObject* go, bool isRoot) {
            // The canvas a walk starts from is exempt; otherwise a root from SortedRoots that
            // overrides sorting would be skipped in its own place too.
            if (!isRoot)
                if (auto* c = go->GetComponent<Canvas>();
                    c && c->isActiveAndEnabled() && c->overrideSorting)
                    return;  // listed in its own place in the sorting order
            const bool active = go->activeInHierarchy();
            if (!active && !includeInactive) return;
            auto* rt = TypeCast<RectTransform>(go->transform());
            // An object without a layout rectangle is left out, but its children are still
            // visited.
            if (rt != nullptr) Describe(go, rt, active);
            Transform* t = go->transform();
            for (int i = 0; i < t->childCount(); ++i)
                Visit(t->GetChild(i)->gameObject(), false);
        }
        // Component keys are written only when the component exists, so a reader must test for
        // them first, as VisibleTexts does with "text".
        void Describe(GameObject* go, RectTransform* rt, bool active) {
            nlohmann::json w;
            w["path"] = PathOf(go);
            w["kind"] = KindOf(go);
            w["active"] = active;
            const Rect r = rt->GetScreenRect();
            w["rect"] = {r.x, r.y, r.width, r.height};
            const CanvasGroup::State group = CanvasGroup::Effective(go);
            w["alpha"] = group.alpha;
            if (auto* text = go->GetComponent<Text>()) {
                w["text"] = text->displayText();
                w["rawText"] = text->text;
                w["fontSize"] = text->fontSize;
            }
            if (auto* s = go->GetComponent<Selectable>())
                w["interactable"] = s->isActiveAndEnabled() && s->IsInteractable();
            if (auto* image = go->GetComponent<Image>()) {
                if (image->sprite) w["sprite"] = image->sprite.name();
                w["fillAmount"] = image->fillAmount();
            }
            if (auto* g = go->GetComponent<Graphic>()) {
                std::string color(1, '#');
                color += ColorUtility::ToHtmlStringRGBA(g->color);
                w["color"] = color;
                w["raycastTarget"] = g->raycastTarget;
            }
            if (auto* slider = go->GetComponent<Slider>()) w["value"] = slider->value();
            if (auto* toggle = go->GetComponent<Toggle>()) w["isOn"] = toggle->isOn();
            out.push_back(std::move(w));
        }
    };
    Walker walker{includeInactive, widgets};
    const std::vector<Canvas*> roots = ui->SortedRoots();  // copied: describing may not touch it
    for (Canvas* c : roots)
        walker.Visit(c->gameObject(), true);
    return {{"screen", {Screen::width, Screen::height}}, {"widgets", widgets}};
}

// The alpha tested is that of the canvas groups, not of the text's colour, so a text drawn in a
// transparent colour is still listed.
std::vector<std::string> UiAutomation::VisibleTexts() {
    std::vector<std::string> out;
    const nlohmann::json dump = Dump(false);
    for (const auto& w : dump["widgets"])
        if (w.contains("text") && w["alpha"].get<float>() > 0.0f)
            out.push_back(w["text"].get<std::string>());
    return out;
}

// Runs the checks in order and stops at the first failure with a message naming the cause.
// screenPoint is set once the rectangle is known to have an area, so off-screen and covered
// results still carry the point that was tried.
UiAutomation::Result UiAutomation::Locate_(std::string_view path, bool checkInteractable) {
    Result r;
    const std::string name = Quote(path);
    if (Application::isPaused) {
        // A finger on the screen meets whatever covers the app, not the app.
        r.error = name + " cannot be reached: the app is paused";
        return r;
    }
    GameObject* go = FindWidget(path);
    if (go == nullptr) {
        r.error = "no widget at " + name;
        return r;
    }
    if (!go->activeInHierarchy()) {
        // Walks to the root and keeps the last inactive object met, so the message names the
        // topmost one: with both Menu and its child Panel off, it says Menu.
        const GameObject* off = go;
        for (const Transform* t = go->transform(); t != nullptr; t = t->parent())
            if (!t->gameObject()->activeSelf()) off = t->gameObject();
        r.error = name + " is hidden: " + Quote(off->name) + " is inactive";
        return r;
    }
    auto* rt = TypeCast<RectTransform>(go->transform());
    if (rt == nullptr) {
        r.error = name + " is not a widget (it has no layout rectangle)";
        return r;
    }
    Canvas* canvas = Canvas::FindFor(go);
    if (canvas == nullptr || canvas->rootCanvas()->renderMode == RenderMode::WorldSpace) {
        r.error = name + " is hidden: it is not under an enabled screen canvas";
        return r;
    }
    UiSystem* ui = UiSystem::Get();
    ui->Refresh();
    const CanvasGroup::State group = CanvasGroup::Effective(go);
    if (group.alpha <= 0.0f) {
        r.error = name + " is hidden: a canvas group above it is faded out";
        return r;
    }
    const Rect rect = rt->GetScreenRect();
    // Negated so that a NaN size counts as empty as well.
    if (!(rect.width > 0.0f && rect.height > 0.0f)) {
        r.error = name + " is hidden: its rectangle is empty";
        return r;
    }
    const Vector2 centre = rt->GetScreenCenter();
    r.screenPoint = centre;
    const Rect screen(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    if (!screen.Contains(centre)) {
        r.error = name + " is off screen at " + Point(centre);
        return r;
    }
    // Only the centre is tested, so a widget covered elsewhere still passes.
    const RaycastResult top = ui->Raycast(centre);
    GameObject* hit = top.gameObject.get();
    if (hit == nullptr) {
        r.error =
            name + " does not take the pointer: nothing is hit at its centre " + Point(centre);
        return r;
    }
    bool reaches = hit->transform()->IsChildOf(go->transform());
    if (!reaches) {
        GameObject* handler = HandlerOf(go);
        // A hit outside the widget also counts if both lead to the same handler, as when a label's
        // path is given but the button behind it takes the hit. The null test matters: without it,
        // two objects with no handler would count as a match.
        reaches = handler != nullptr && handler == HandlerOf(hit);
    }
    if (!reaches) {
        r.error = name + " is covered by " + Quote(PathOf(hit)) + " at " + Point(centre);
        return r;
    }
    if (checkInteractable) {
        // The nearest Selectable at or above the widget decides, so a label inside a button is
        // judged, and named in errors, by that button.
        if (auto* s = go->GetComponentInParent<Selectable>()) {
            const std::string owner = s->gameObject() == go ? name : Quote(PathOf(s->gameObject()));
            if (!s->isActiveAndEnabled()) {
                r.error =
                    owner + " is not interactable: its " + KindOf(s->gameObject()) + " is disabled";
                return r;
            }
            if (!s->interactable) {
                r.error = owner + " is not interactable";
                return r;
            }
            if (!CanvasGroup::Effective(s->gameObject()).interactable) {
                r.error =
                    owner + " is not interactable: a canvas group above it is not interactable";
                return r;
            }
            // Only buttons must have a listener; other selectables pass without one.
            if (auto* button = dynamic_cast<Button*>(s);
                button && !button->HasListeners() && !HasOtherPointerHandler(button)) {
                r.error = owner + " does nothing: its button has no click listeners";
                return r;
            }
        }
    }
    r.ok = true;
    return r;
}

// Takes ten ids in rotation, so with firstPointerId 100 they run from 100 to 109 and start over.
// An id is busy while its pointer is down or an event for it is queued; sharing it would mix two
// gestures. If all ten are busy, the next in turn is returned anyway.
int UiAutomation::NextPointer_() {
    EventSystem* es = EventSystem::current();
    for (int k = 0; k < 10; ++k) {
        const int id = firstPointerId + (nextPointer_++ % 10);
        bool busyId = es != nullptr && es->IsPointerDown(id);
        for (const Pending& p : pending_)
            busyId = busyId || p.pointerId == id;
        if (!busyId) return id;
    }
    return firstPointerId + (nextPointer_++ % 10);
}

void UiAutomation::Feed(char kind, int pointerId, Vector2 position) {
    Feed_(kind == 'D' ? Kind::Down : kind == 'M' ? Kind::Move : Kind::Up, pointerId, position);
}

// onFeed is told first, even when there is no event system. While the app is paused the event
// system still gets the event, but touch input does not.
void UiAutomation::Feed_(Kind kind, int pointerId, Vector2 position) {
    if (onFeed)
        onFeed(kind == Kind::Down ? 'D' : kind == Kind::Move ? 'M' : 'U', pointerId, position);
    if (EventSystem* es = EventSystem::current()) {
        switch (kind) {
            case Kind::Down:
                es->PointerDown(pointerId, position);
                break;
            case Kind::Move:
                es->PointerMove(pointerId, position);
                break;
            case Kind::Up:
                es->PointerUp(pointerId, position);
                break;
        }
    }
    if (!mirrorTouches || Application::isPaused) return;
    if (InputSystem* in = InputSystem::Get()) {
        switch (kind) {
            case Kind::Down:
                in->TouchDown(pointerId, position);
                break;
            case Kind::Move:
                in->TouchMove(pointerId, position);
                break;
            case Kind::Up:
                in->TouchUp(pointerId, position);
                break;
        }
    }
}

UiAutomation::Result UiAutomation::CanClick(std::string_view path) {
    return Locate_(path, true);
}

UiAutomation::Result UiAutomation::Click(std::string_view path) {
    Result r = Locate_(path, true);
    if (!r) return r;
    r.pointerId = NextPointer_();
    Feed_(Kind::Down, r.pointerId, r.screenPoint);
    Feed_(Kind::Up, r.pointerId, r.screenPoint);
    return r;
}

// Nothing is checked, so ok is true even if no widget lies at the point.
UiAutomation::Result UiAutomation::ClickAt(Vector2 p) {
    Result r;
    r.ok = true;
    r.screenPoint = p;
    r.pointerId = NextPointer_();
    Feed_(Kind::Down, r.pointerId, p);
    Feed_(Kind::Up, r.pointerId, p);
    return r;
}

// No release is queued: the pointer stays down until the caller passes the returned pointerId to
// Release.
UiAutomation::Result UiAutomation::Press(std::string_view path) {
    Result r = Locate_(path, true);
    if (!r) return r;
    r.pointerId = NextPointer_();
    Feed_(Kind::Down, r.pointerId, r.screenPoint);
    return r;
}

// Lifts the finger where the event system last saw it, unless events for it are still queued.
// Those are dropped and the last one's position is used, so releasing during a drag lifts at the
// drag's end point.
void UiAutomation::Release(int pointerId) {
    EventSystem* es = EventSystem::current();
    const PointerEventData* d = es ? es->GetPointerEventData(pointerId) : nullptr;
    Vector2 at = d ? d->position : Vector2();
    // A release already scheduled for this finger is no longer needed.
    std::erase_if(pending_, [pointerId, &at](const Pending& p) {
        if (p.pointerId != pointerId) return false;
        at = p.position;
        return true;
    });
    Feed_(Kind::Up, pointerId, at);
}

UiAutomation::Result UiAutomation::PressAndHold(std::string_view path, float seconds) {
    Result r = Press(path);
    if (!r) return r;
    Pending up{Kind::Up, r.pointerId, r.screenPoint};
    // Real time, so the time scale does not stretch the hold. A negative length counts as zero,
    // which makes the release due at the next OnEndOfFrame.
    up.holdUntil = Time::unscaledTimeAsDouble + std::max(0.0f, seconds);
    pending_.push_back(up);
    return r;
}

// Passes false to Locate_, so a widget that is not interactable can still be dragged.
UiAutomation::Result UiAutomation::Drag(std::string_view path, Vector2 delta, int frames) {
    Result r = Locate_(path, false);
    if (!r) return r;
    return DragAt(r.screenPoint, delta, frames);
}

UiAutomation::Result UiAutomation::DragAt(Vector2 from, Vector2 delta, int frames) {
    Result r;
    r.ok = true;
    r.screenPoint = from;
    r.pointerId = NextPointer_();
    frames = std::max(1, frames);
    Feed_(Kind::Down, r.pointerId, from);
    const int now = Time::frameCount;
    // The press goes out now and one move per frame follows: a delta of (100, 0) over 4 frames
    // moves by 25, 50, 75 and 100. Each point is worked out from the start, so no error adds up
    // and the last one is the full delta.
    for (int k = 1; k <= frames; ++k) {
        const Vector2 p = from + delta * (static_cast<float>(k) / static_cast<float>(frames));
        pending_.push_back(Pending{Kind::Move, r.pointerId, p, now + k});
        // Due in the same frame as the last move but queued after it, so the finger arrives before
        // it lifts.
        if (k == frames) pending_.push_back(Pending{Kind::Up, r.pointerId, p, now + k});
    }
    return r;
}

void UiAutomation::OnEndOfFrame() {
    if (pending_.empty()) return;
    const int frame = Time::frameCount;
    const double now = Time::unscaledTimeAsDouble;
    // Fed here, the events are processed at the start of the next frame; in the order given.
    size_t w = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, because Feed_ calls onFeed, and a callback that queues more events may
        // reallocate pending_.
        const Pending p = pending_[i];
        // A holdUntil of zero or more means a release by clock time; otherwise the frame number
        // decides. The small tolerance absorbs rounding, so a hold until 2.5 is due at 2.4999995
        // instead of a frame later.
        const bool due = p.holdUntil >= 0 ? now >= p.holdUntil - 1e-6 : p.frame <= frame;
        if (due) {
            Feed_(p.kind, p.pointerId, p.position);
        } else {
            // Events not yet due slide down over the fed ones and keep their order, which a drag's
            // moves and final release depend on.
            pending_[w++] = p;
        }
    }
    pending_.resize(w);
}

}  // namespace engine
