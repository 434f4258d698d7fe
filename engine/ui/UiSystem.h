#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectTransform;
class Selectable;

// The world's widget service: keeps canvases in line with the screen, rebuilds layouts, tints
// selectables, and answers "what is under this screen point" in draw order (later canvases by
// sorting order, then later siblings, on top). Refreshed at frame start (before pointer events)
// and after LateUpdate (before drawing); created by the first canvas or widget.
class UiSystem : public WorldSystem {
public:
    // The current world's system, created on first use; null without a world.
    static UiSystem* Get();

    // What the traversal knows at an object: the canvas groups above it and the clipping of the
    // masks above it.
    struct NodeState {
        CanvasGroup::State group;
        bool hasClip = false;
        Rect clip;  // screen rectangle; may be empty
        int sortingOrder = 0;
    };

    // The widget components of one object that the tree walks care about.
    struct NodeParts {
        Canvas* canvas = nullptr;          // enabled
        Graphic* graphic = nullptr;        // the object's graphic, enabled or not
        Selectable* selectable = nullptr;  // enabled
        bool group = false;                // an enabled canvas group
        bool mask = false;                 // an enabled mask
        bool showMaskGraphic = true;
    };
    static NodeParts ScanNode(const GameObject* go);

    // Visits the active objects of every screen canvas in draw order, bottom first:
    // visit(GameObject*, const NodeState&, const NodeParts&, Canvas* sortingRoot) returns
    // whether to descend. Nested canvases that override sorting are visited in their own place
    // in the order.
    template <class F>
    void ForEachNode(F&& visit);

    // Every raycast target under the point, top-most first. `out` is cleared first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // The top-most raycast target under the point, or an invalid result.
    RaycastResult Raycast(Vector2 screenPoint);

    // Every visible graphic, bottom first, with selectables' tints applied. `out` is cleared
    // first.
    void BuildDrawList(std::vector<UiDrawItem>& out);

    // Canvas sync with the screen and layout rebuild.
    void Refresh();
    // Layout groups and size fitters at and below `under` (everything when null).
    void RebuildLayouts(const RectTransform* under = nullptr);

    // Screen canvases that sort on their own, bottom first.
    const std::vector<Canvas*>& SortedRoots();
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    void OnFrameStart() override { Refresh(); }
    void OnLateUpdate() override { Refresh(); }

    // Engine use: registration of enabled components.
    uint64_t RegisterCanvas_(Canvas* c);
    void UnregisterCanvas_(Canvas* c);
    void RegisterLayoutGroup_(LayoutGroup* g);
    void UnregisterLayoutGroup_(LayoutGroup* g);
    void RegisterSizeFitter_(ContentSizeFitter* f);
    void UnregisterSizeFitter_(ContentSizeFitter* f);

private:
    NodeState InitialState_(const Canvas* root) const;
    static void ApplyMask_(const GameObject* go, NodeState& state);
    // Every graphic under the point that takes rays, in draw order (bottom first).
    template <class F>
    void ForEachHit_(Vector2 point, F&& hit);
    template <class F>
    void VisitNode_(GameObject* go, NodeState state, Canvas* root, F& visit, bool isRoot);

    struct LayoutJob {
        int depth;
        int kind;  // 0: size fitter, 1: group (fitters first at equal depth)
        void* component;
    };

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sortedRoots_;
    std::vector<LayoutGroup*> groups_;
    std::vector<ContentSizeFitter*> fitters_;
    std::vector<LayoutJob> jobs_;
    uint64_t nextCanvasOrder_ = 1;
};

template <class F>
void UiSystem::ForEachNode(F&& visit) {
    const std::vector<Canvas*>& roots = SortedRoots();
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        VisitNode_(c->gameObject(), InitialState_(c), c, visit, true);
    }
}

template <class F>
void UiSystem::VisitNode_(GameObject* go, NodeState state, Canvas* root, F& visit, bool isRoot) {
    if (!go->activeInHierarchy()) return;
    const NodeParts parts = ScanNode(go);
    if (!isRoot && parts.canvas != nullptr && parts.canvas->overrideSorting) return;
    if (parts.group) CanvasGroup::Apply(go, state.group);
    if (!visit(go, static_cast<const NodeState&>(state), parts, root)) return;
    if (parts.mask) ApplyMask_(go, state);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        VisitNode_(t->GetChild(i)->gameObject(), state, root, visit, false);
}

}  // namespace engine
