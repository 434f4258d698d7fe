/*
 * Queues pointer input and replays it in order as enter, exit, down, up, click and drag calls on
 * UI objects. Each event finds its Pointer record, which carries position, press and hover state
 * from one event to the next. A move first refreshes the raycast, then hover, then any drag;
 * presses and releases work from the raycast that the latest move stored. Handlers run in the
 * middle of this, so the state they read depends on the order of the assignments around each call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

PointerButton ButtonOf(int pointerId) {
    if (pointerId == EventSystem::kMouseRight) return PointerButton::Right;
    if (pointerId == EventSystem::kMouseMiddle) return PointerButton::Middle;
    return PointerButton::Left;
}

// The nearest object that is an ancestor of both, where an object counts as its own ancestor. Null
// if either is null or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (Transform* ta = a->transform(); ta != nullptr; ta = ta->parent())
        for (Transform* tb = b->transform(); tb != nullptr; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    World* w = World::current();
    return w ? w->GetOrAddSystem<EventSystem>() : nullptr;
}

void EventSystem::PointerDown(int id, Vector2 p) {
    if (!Application::isPaused) queue_.push_back({Kind::Down, id, p});
}
void EventSystem::PointerMove(int id, Vector2 p) {
    if (!Application::isPaused) queue_.push_back({Kind::Move, id, p});
}
void EventSystem::PointerUp(int id, Vector2 p) {
    if (!Application::isPaused) queue_.push_back({Kind::Up, id, p});
}
void EventSystem::PointerCancel(int id) {
    if (!Application::isPaused) queue_.push_back({Kind::Cancel, id, Vector2()});
}

void EventSystem::OnApplicationPause(bool paused) {
    if (!paused) return;
    // What was fed before the pause never reaches the app either.
    queue_.clear();
    // PointerCancel drops its input while the app is paused, so the cancels go straight into the
    // queue.
    for (const Pointer& p : pointers_)
        if (p.down) queue_.push_back({Kind::Cancel, p.id, Vector2()});
    ProcessQueuedEvents();
}

// The reference points into pointers_, so adding another pointer can invalidate it. Process_ looks
// it up afresh for each event.
EventSystem::Pointer& EventSystem::PointerFor_(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.emplace_back();
    Pointer& p = pointers_.back();
    p.id = id;
    p.data.pointerId = id;
    p.data.button = ButtonOf(id);
    return p;
}

// A touch is unknown again once lifted, so this returns null for it until its next press.
const PointerEventData* EventSystem::GetPointerEventData(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id && p.known) return &p.data;
    return nullptr;
}

bool EventSystem::IsPointerDown(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return p.down;
    return false;
}

void EventSystem::ProcessQueuedEvents() {
    // A handler that calls this during processing returns here; the running loop picks up whatever
    // it queued.
    if (processing_ || queue_.empty()) return;
    processing_ = true;
    if (UiSystem* ui = UiSystem::Get()) ui->Refresh();
    // Handlers may feed more events; they are processed in this pass, after the ones before.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because a handler that feeds an event can make the queue reallocate.
        const Queued e = queue_[i];
        Process_(e);
    }
    queue_.clear();
    processing_ = false;
}

void EventSystem::Process_(const Queued& e) {
    Pointer& p = PointerFor_(e.pointerId);
    switch (e.kind) {
        case Kind::Down:
            // Released before the move, so the old press ends against the raycast of its last
            // position and not that of the new press.
            if (p.down) Release_(p, false);  // a press without a release: end the old one first
            MoveTo_(p, e.position, true);
            Press_(p);
            break;
        case Kind::Move:
            if (!p.down && !(p.id == kMouseLeft)) return;  // touches exist only while pressed
            MoveTo_(p, e.position, false);
            break;
        case Kind::Up:
            if (!p.down) return;
            MoveTo_(p, e.position, false);
            Release_(p, false);
            break;
        case Kind::Cancel:
            if (!p.down) return;
            Release_(p, true);
            break;
    }
}

void EventSystem::MoveTo_(Pointer& p, Vector2 position, bool isPress) {
    PointerEventData& d = p.data;
    // A pointer without an earlier position, or a finger just landing, has not travelled, so its
    // delta is zero.
    d.delta = (p.known && !(isPress && p.id >= 0)) ? position - d.position : Vector2::zero;
    d.position = position;
    p.known = true;
    UiSystem* ui = UiSystem::Get();
    d.pointerCurrentRaycast = ui ? ui->Raycast(position) : RaycastResult{};
    // The right and middle mouse buttons cause no enter or exit, as the left pointer already
    // hovers for the mouse.
    if (Hovers_(p.id)) HandleEnterExit_(p, d.pointerCurrentRaycast.gameObject.get());
    if (p.down && d.IsPointerMoving()) Drag_(p);
}

// Moving from C in A/B/C to D in A/D exits C and then B, and enters D; A is their common ancestor
// and hears nothing. A null target exits everything still hovered.
void EventSystem::HandleEnterExit_(Pointer& p, GameObject* target) {
    PointerEventData& d = p.data;
    GameObject* entered = d.pointerEnter.get();
    // With nothing entered before, any leftovers in the list are exited here. CommonRoot then
    // gives null, so the whole chain up from the target is entered.
    if (target == nullptr || entered == nullptr) {
        for (const Ref<GameObject>& h : p.hovered)
            Execute<IPointerExitHandler>(h.get(),
                                         [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        p.hovered.clear();
        if (target == nullptr) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (entered == target) return;
    GameObject* common = CommonRoot(entered, target);
    if (entered != nullptr) {
        for (Transform* t = entered->transform(); t != nullptr && t->gameObject() != common;
             t = t->parent()) {
            GameObject* g = t->gameObject();
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            std::erase_if(p.hovered, [g](const Ref<GameObject>& r) { return r.get() == g; });
        }
    }
    d.pointerEnter = target;
    // Newly entered objects are below every object still hovered; keeping the list deepest
    // first makes a later exit of everything go from the inside out.
    size_t at = 0;
    for (Transform* t = target->transform(); t != nullptr && t->gameObject() != common;
         t = t->parent()) {
        GameObject* g = t->gameObject();
        Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        p.hovered.insert(p.hovered.begin() + static_cast<std::ptrdiff_t>(at++), Ref<GameObject>(g));
    }
}

void EventSystem::Press_(Pointer& p) {
    PointerEventData& d = p.data;
    d.eligibleForClick = true;
    d.delta = Vector2::zero;
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    p.down = true;

    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    // The nearest down handler becomes the pressed object even when a click handler sits nearer.
    // If that object has no click handler of its own, the release cannot match it and no click
    // follows.
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (pressed == nullptr) pressed = GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::unscaledTime;
    // Each press is timed against the one before, not the first: with a limit of 0.3, presses on
    // one object at 0.0, 0.2 and 0.4 seconds count 1, 2 and 3. lastPress is set at release.
    if (pressed != nullptr && pressed == p.lastPress.get() && now - d.clickTime < multiClickTime) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;

    d.pointerPress = pressed;
    d.rawPointerPress = over;
    GameObject* drag = GetEventHandler<IDragHandler>(over);
    d.pointerDrag = drag;
    // Runs before any movement is measured, so a handler can clear useDragThreshold for this
    // press; Press_ sets it again on the next.
    if (drag != nullptr)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag_(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (drag == nullptr) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths are compared, which spares a square root: with a threshold of 10, a move
        // of (6, 8) gives 100 against 100 and starts the drag.
        const bool start = !d.useDragThreshold ||
                           (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (!start) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // The dragged object takes the pointer over from a different pressed one.
    if (GameObject* pressed = d.pointerPress.get(); pressed != nullptr && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // Release_ reads pointerPress, so clearing it prevents a second up call for the same
        // press.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Calls go out as up, click, then end of drag, and a cancel skips the click. Dragging the pressed
// object itself leaves it eligible, so releasing over it still clicks.
void EventSystem::Release_(Pointer& p, bool cancelled) {
    PointerEventData& d = p.data;
    GameObject* pressed = d.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (!cancelled) {
        GameObject* over = d.pointerCurrentRaycast.gameObject.get();
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
        if (pressed != nullptr && pressed == clickHandler && d.eligibleForClick)
            Execute<IPointerClickHandler>(pressed,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    // Reset after the handlers have run, so that they still see the press and drag they are being
    // told about.
    d.eligibleForClick = false;
    p.lastPress = pressed;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    p.down = false;
    if (p.id >= 0) {
        // A lifted finger is over nothing.
        HandleEnterExit_(p, nullptr);
        // The finger's next press may land anywhere, so its old position must not count towards a
        // delta. The mouse keeps its position and hover.
        p.known = false;
    }
}

bool EventSystem::IsPointerOverGameObject(int id) {
    const PointerEventData* d = GetPointerEventData(id);
    if (d == nullptr) return false;
    UiSystem* ui = UiSystem::Get();
    // Casts again at the last position instead of using the stored result, so UI that appeared or
    // vanished since the last event is taken into account.
    return ui != nullptr && ui->Raycast(d->position).isValid();
}

void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& results) {
    if (UiSystem* ui = UiSystem::Get()) {
        ui->RaycastAll(point, results);
    } else {
        // Without a UI system the caller's vector is emptied, so results from an earlier call
        // cannot pass for hits.
        results.clear();
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 point) {
    std::vector<RaycastResult> out;
    RaycastAll(point, out);
    return out;
}

}  // namespace engine
