/*
 * Builds small interface scenes out of pixel rectangles and records the pointer events their
 * objects receive. A test places widgets under a canvas, then drives the current EventSystem
 * through Tap or its own pointer calls. Input takes effect when the world steps, so results are
 * read after a step. Recorders write to a log the test owns, and several of them can share one
 * log, which then shows the order of events between objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

// A world with an 800 × 600 screen and helpers to put widgets at screen rectangles.
class UiWorld : public testing_support::TestWorld {
public:
    // The base world is built before this body runs, so the resolution is set once the world
    // exists and before a test can create a canvas.
    explicit UiWorld(int width = 800, int height = 600) {
        engine::Screen::SetResolution(width, height);
    }

    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        return engine::Canvas::Create(name, sortingOrder);
    }

    // A rectangle whose lower-left corner is `r.x, r.y` pixels from its parent's lower left.
    engine::RectTransform* Place(const std::string& name, engine::Transform* parent,
                                 engine::Rect r) {
        // Creating the object with a RectTransform as its transform is what makes the static_cast
        // below valid.
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        // With both anchors and the pivot at the lower left, the size delta is the size itself and
        // the anchored position is the corner's offset. A rectangle of 10, 20, 30, 40 covers x 10
        // to 40 and y 20 to 60 of the parent.
        rt->SetAnchors(engine::Vector2::zero, engine::Vector2::zero);
        rt->SetPivot(engine::Vector2::zero);
        rt->SetSizeDelta(engine::Vector2(r.width, r.height));
        rt->SetAnchoredPosition(engine::Vector2(r.x, r.y));
        return rt;
    }
    engine::Image* PlaceImage(const std::string& name, engine::Transform* parent, engine::Rect r) {
        return Place(name, parent, r)->gameObject()->AddComponent<engine::Image>();
    }
    engine::Button* PlaceButton(const std::string& name, engine::Transform* parent, engine::Rect r,
                                int* clicks) {
        engine::Image* img = PlaceImage(name, parent, r);
        auto* b = img->gameObject()->AddComponent<engine::Button>();
        // The listener keeps the raw pointer, so the counter must live as long as the button can
        // be clicked. Null gives a button that counts nothing.
        if (clicks != nullptr) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    engine::EventSystem& events() { return *engine::EventSystem::current(); }
    // A finger tap processed in the next frame.
    void Tap(engine::Vector2 p, int pointerId = 0) {
        // Press and release are both sent before the step, so one frame sees the whole tap.
        events().PointerDown(pointerId, p);
        events().PointerUp(pointerId, p);
        Step();
    }
};

// Records every pointer event its object gets, as "Name:event".
struct EventLog {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    void Clear() { lines.clear(); }
};

class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Not owned: the log must outlive the recorder's events. While it is null, events are dropped.
    EventLog* log = nullptr;
    void Rec(const char* what) {
        if (log) log->Add(name() + ":" + what);
    }
    void OnPointerEnter(engine::PointerEventData&) override { Rec("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Rec("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Rec("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Rec("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Rec("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Rec("beginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Rec("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Rec("endDrag"); }
};

}  // namespace ui_test
