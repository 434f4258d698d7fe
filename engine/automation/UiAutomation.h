#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector2.h"

namespace engine {

// Reads the shown widgets and operates them through the same path as a finger: pointer events
// at a screen point, processed by the EventSystem (and mirrored as Input touches, so code that
// reads touches sees the finger too). Widgets are named by path from their root object:
// "WinCanvas/WinScreen/BtnWinNext".
//
// Timing: an action's first events are queued at the call and processed at the next frame
// start; the later events of a hold or a drag are fed at the end of the frames that follow, so
// each lands at the start of the next frame. Nothing is processed in the middle of a frame.
class UiAutomation : public WorldSystem {
public:
    // The current world's automation, created on first use; null without a world.
    static UiAutomation* Get();

    struct Result {
        bool ok = false;
        std::string error;    // why the action was refused; empty when ok
        Vector2 screenPoint;  // where the finger went
        int pointerId = -1;
        explicit operator bool() const { return ok; }
    };

    // Every active widget under a screen canvas, in draw order:
    //   {"screen": [w, h], "widgets": [{"path", "kind", "active", "rect": [x, y, w, h],
    //     "alpha", "text", "rawText", "fontSize", "interactable", "fillAmount", "color",
    //     "sprite", "raycastTarget", "value", "isOn"}, ...]}
    // (each field only where it applies: text fields for texts, fill and sprite for images,
    // interactable for selectables; alpha and interactable are the effective values, canvas
    // groups included). With `includeInactive` inactive widgets are listed too, with
    // "active": false.
    nlohmann::json Dump(bool includeInactive = false);
    // What a reader sees: the text of every active Text that is not faded out, in draw order.
    std::vector<std::string> VisibleTexts();

    static std::string PathOf(const GameObject* go);
    // The object at a path, active or not; null when there is none.
    GameObject* FindWidget(std::string_view path) const;
    // The shown text of the widget's Text, or of the first active Text below it.
    std::string TextOf(std::string_view path) const;

    // Whether a finger at the widget's centre would operate it; the error says why not:
    // absent, hidden (inactive, no canvas, faded out, empty or off screen), covered by another
    // raycast target, not interactable, or a button that nothing listens to (a tap on it
    // would change nothing, which a script must hear about rather than count as done).
    Result CanClick(std::string_view path);
    // A tap at the widget's centre, if CanClick allows it (nothing is fed otherwise).
    Result Click(std::string_view path);
    // A tap at a screen point, whatever is there.
    Result ClickAt(Vector2 screenPoint);
    // Press at the widget's centre now and release after `seconds` of unscaled time.
    Result PressAndHold(std::string_view path, float seconds);
    // Press and keep pressing; release with Release(result.pointerId).
    Result Press(std::string_view path);
    void Release(int pointerId);
    // Press at the widget's centre (or a point), move by `delta` in equal steps over `frames`
    // frames, release with the last step.
    Result Drag(std::string_view path, Vector2 delta, int frames = 5);
    Result DragAt(Vector2 from, Vector2 delta, int frames = 5);

    // Actions still feeding events.
    bool busy() const { return !pending_.empty(); }

    // Told of every pointer event an action feeds ('D' down, 'M' move, 'U' up), as it is fed:
    // what a recording of the player's input keeps. Feed() plays such an event back.
    std::function<void(char kind, int pointerId, Vector2 position)> onFeed;
    void Feed(char kind, int pointerId, Vector2 position);

    bool mirrorTouches = true;
    int firstPointerId = 20;  // automation's fingers, clear of the front end's

    void OnEndOfFrame() override;

private:
    enum class Kind { Down, Move, Up };
    struct Pending {
        Kind kind;
        int pointerId;
        Vector2 position;
        int frame = 0;            // fed at the end of this frame (0: use `holdUntil`)
        double holdUntil = -1.0;  // unscaled time the release waits for
    };

    Result Locate_(std::string_view path, bool checkInteractable);
    int NextPointer_();
    void Feed_(Kind kind, int pointerId, Vector2 position);

    std::vector<Pending> pending_;
    int nextPointer_ = 0;
    // The world's root objects in the world's own order, listed again only once a transform
    // was made, destroyed or moved to another parent: a look-up then reads tens of roots
    // instead of every object.
    mutable std::vector<GameObject*> roots_;
    mutable uint64_t rootsVersion_ = 0;
};

}  // namespace engine
