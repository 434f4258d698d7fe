#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeCast.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Turns pointer input into widget events. A front end or a script feeds presses, moves and
// releases per pointer (several fingers at once); they are queued and processed in the input
// phase of the next frame (OnFrameStart), in the order fed, so a scripted run sees the same
// events on the same frame every time. ProcessQueuedEvents() processes them at once instead.
//
// Each event hits the top-most raycast target under its point (UiSystem::Raycast). Enter and
// exit follow the pointer across objects; down goes to the nearest down handler at or above
// the hit (the press falls back to the nearest click handler); a click needs the release over
// an object whose nearest click handler is the one pressed. A drag begins once the pointer has
// moved `pixelDragThreshold` pixels from the press (at once for handlers that clear
// useDragThreshold); when the dragged object is not the pressed one, the pressed one gets up
// and no click. Touches (ids 0 and up) enter at their press and exit after their release; the
// left mouse pointer (-1) also hovers between presses.
class EventSystem : public WorldSystem {
public:
    static constexpr int kMouseLeft = -1;
    static constexpr int kMouseRight = -2;
    static constexpr int kMouseMiddle = -3;

    // The current world's event system, created on first use; null without a world.
    static EventSystem* current();

    int pixelDragThreshold = 10;
    float multiClickTime = 0.3f;  // unscaled seconds within which presses count up clickCount

    void PointerDown(int pointerId, Vector2 screenPosition);
    void PointerMove(int pointerId, Vector2 screenPosition);
    void PointerUp(int pointerId, Vector2 screenPosition);
    // A touch the platform took away: up to the pressed object and end of drag, but no click.
    void PointerCancel(int pointerId);

    void ProcessQueuedEvents();
    size_t queuedEventCount() const { return queue_.size(); }

    // Whether the pointer's last position is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = kMouseLeft);
    // Every raycast target under the point, top-most first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The pointer's state after its last processed event; null for an unknown pointer.
    const PointerEventData* GetPointerEventData(int pointerId) const;
    bool IsPointerDown(int pointerId) const;

    void OnFrameStart() override { ProcessQueuedEvents(); }
    // A paused app gets no pointer input (another activity has the screen); fingers already down
    // are cancelled, so nothing stays pressed under it.
    void OnApplicationPause(bool paused) override;

    // The nearest object at or above `go` with an active handler of kind H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    // Calls fn(H&) on every active handler of kind H on `go`; whether there was one.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn);
    // Execute on the nearest object that has a handler; that object, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn);

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Queued {
        Kind kind;
        int pointerId;
        Vector2 position;
    };
    struct Pointer {
        int id = 0;
        bool known = false;  // has a position (touches forget theirs at release)
        bool down = false;
        PointerEventData data;
        Ref<GameObject> lastPress;
        std::vector<Ref<GameObject>> hovered;  // objects entered, deepest first
    };

    Pointer& PointerFor_(int id);
    void Process_(const Queued& e);
    void MoveTo_(Pointer& p, Vector2 position, bool isPress);
    void HandleEnterExit_(Pointer& p, GameObject* target);
    void Press_(Pointer& p);
    void Release_(Pointer& p, bool cancelled);
    void Drag_(Pointer& p);
    static bool Hovers_(int id) { return id >= 0 || id == kMouseLeft; }

    std::vector<Queued> queue_;
    std::vector<Pointer> pointers_;
    bool processing_ = false;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject* g = t->gameObject();
        for (const auto& c : g->components())
            if (TypeCast<H>(c.get()) != nullptr && c->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* go, F&& fn) {
    if (go == nullptr || !go->activeInHierarchy()) return false;
    bool any = false;
    // By index: a handler may add components to its own object.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (H* h = TypeCast<H>(c)) {
            fn(*h);
            any = true;
        }
    }
    return any;
}

template <class H, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target != nullptr) Execute<H>(target, fn);
    return target;
}

}  // namespace engine
