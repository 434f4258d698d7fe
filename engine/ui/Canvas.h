#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class GameObject;
class RectTransform;
class Transform;
class UiSystem;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a widget tree. A root canvas in screen space drives its own rectangle from the
// screen (engine/core/Screen.h): size = screen / scale factor, scale = scale factor, centred on
// the screen, so its children's world coordinates are screen pixels. The scale factor comes from
// a CanvasScaler on the same object, or `scaleFactor` without one. A canvas nested in another
// follows its parent's rectangle; with `overrideSorting` it sorts by its own `sortingOrder`.
// Until cameras drive canvases, ScreenSpaceCamera behaves as the overlay; world-space canvases
// are neither driven nor hit by screen pointers.
class Canvas : public UIBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;          // higher draws on top and gets the pointer first
    bool overrideSorting = false;  // nested canvases only
    float scaleFactor = 1.0f;      // used when no CanvasScaler is present
    float referencePixelsPerUnit = 100.0f;

    // A new root object (a layout rectangle with a canvas) in the scene being built.
    static Canvas* Create(std::string name = "Canvas", int sortingOrder = 0,
                          Transform* parent = nullptr);

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The outermost enabled canvas this one is nested in (itself when it is a root).
    Canvas* rootCanvas() const;
    // The root canvas's scale factor in use.
    float effectiveScaleFactor() const;
    // The sorting order this canvas draws and sorts with.
    int effectiveSortingOrder() const;
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }
    // Creation order among enabled canvases; breaks ties of sorting order (later on top).
    uint64_t registrationOrder_() const { return order_; }

    // The nearest enabled canvas at or above an object.
    static Canvas* FindFor(const GameObject* go);
    // Brings every root canvas in line with the screen and rebuilds layouts now.
    static void ForceUpdateCanvases();

    // Engine use: drives a root canvas's rectangle from the screen.
    void SyncWithScreen_();

    ~Canvas() override;

    uint32_t uiFlags_() const override { return kCanvas; }

protected:
    void InternalEnable() override;
    void InternalDisable() override;

private:
    UiSystem* system_ = nullptr;
    uint64_t order_ = 0;
    float appliedScale_ = 1.0f;
};

}  // namespace engine
